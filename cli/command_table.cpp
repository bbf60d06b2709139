#include "cli/command.h"
#include "cli/file_commands.h"

#include <vector>

namespace cli {

std::span<const Command> Commands() {
    static const std::vector<Command> kCommands = {
        {"record-dirs", "SNAPSHOT ROOT...", "directory snapshot of the roots, as given",
         RecordDirsCommand},
        {"compare-dirs", "BEFORE AFTER",
         "prints the disk block of a disk-contents report (system files taken out of the "
         "added and changed lists)",
         CompareDirsCommand},
        {"scan-times", "START ROOT...",
         "prints the disk block of a file-time report; START is a FILETIME in decimal (100 ns "
         "since 1601, UTC)",
         ScanTimesCommand},
    };
    return kCommands;
}

}  // namespace cli
