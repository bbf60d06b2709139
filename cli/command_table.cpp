#include "cli/command.h"
#include "cli/ini_commands.h"

#include <vector>

namespace cli {

std::span<const Command> Commands() {
    static const std::vector<Command> kCommands = {
        {"record-ini", "INI WORKDIR SUFFIX", "INI snapshot as a run writes it", RunRecordIni},
        {"record-devices", "INI SNAPSHOT", "SYSTEM.INI device snapshot", RunRecordDevices},
        {"compare-ini", "ITEM BEFORE AFTER [DEVBEFORE DEVAFTER]",
         "prints the report block of one watched INI file", RunCompareIni},
    };
    return kCommands;
}

}  // namespace cli
