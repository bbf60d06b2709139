#include "cli/command.h"
#include "cli/registry_commands.h"

#include <vector>

namespace cli {

std::span<const Command> Commands() {
    static const std::vector<Command> kCommands = {
        {"record-registry", "SNAPSHOT [--ignore BRANCH]...",
         "registry snapshot; branches upper-cased as the settings store does",
         RecordRegistryCommand},
        {"compare-registry", "BEFORE AFTER", "prints the registry block", CompareRegistryCommand},
    };
    return kCommands;
}

}  // namespace cli
