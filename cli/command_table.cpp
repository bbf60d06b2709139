#include "cli/command.h"

#include <vector>

namespace cli {

std::span<const Command> Commands() {
    static const std::vector<Command> kCommands = {
    };
    return kCommands;
}

}  // namespace cli
