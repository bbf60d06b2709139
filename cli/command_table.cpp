#include "cli/command.h"
#include "cli/file_commands.h"
#include "cli/ini_commands.h"
#include "cli/registry_commands.h"
#include "cli/track_command.h"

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
        {"record-ini", "INI WORKDIR SUFFIX", "INI snapshot as a run writes it", RunRecordIni},
        {"record-devices", "INI SNAPSHOT", "SYSTEM.INI device snapshot", RunRecordDevices},
        {"compare-ini", "ITEM BEFORE AFTER [DEVBEFORE DEVAFTER]",
         "prints the report block of one watched INI file", RunCompareIni},
        {"record-registry", "SNAPSHOT [--ignore BRANCH]...",
         "registry snapshot; branches upper-cased as the settings store does",
         RecordRegistryCommand},
        {"compare-registry", "BEFORE AFTER", "prints the registry block", CompareRegistryCommand},
        {"track", "[options] -- PROGRAM [ARGS...]",
         "a whole run, unattended: before-pictures, start the installer, wait for it,\n"
         "      after-pictures, report; prints the report's full name. Options:\n"
         "        --mode disk|time     disk contents (default) or file time comparison\n"
         "        --watch ROOT         a watched drive or folder that exists (repeatable;\n"
         "                             default the drive of the Windows folder); a root\n"
         "                             inside another is watched as part of it\n"
         "        --ini FILE           a watched INI file (repeatable; a bare name is the\n"
         "                             file in the Windows folder; default WIN.INI and\n"
         "                             SYSTEM.INI of the Windows folder)\n"
         "        --no-ini             watch no INI file\n"
         "        --ignore BRANCH      a registry branch to ignore (repeatable; default\n"
         "                             HKEY_LOCAL_MACHINE\\ENUM\\ROOT)\n"
         "        --description TEXT   the report's description (one line)\n"
         "        --report FILE        the report file (default the next free NNNN.RPT\n"
         "                             in the program's folder); checked before the run\n"
         "        --wait-tree          wait for every process the installer started\n"
         "        --timeout SECONDS    stop waiting after this long and write the report\n"
         "      PROGRAM must be a program that can run (a quoted name is taken without\n"
         "      its quotes). While it waits, Enter on a console ends the wait, as the\n"
         "      window's Install Done does. Should the report fail at the end, the\n"
         "      snapshots are kept and their names printed.\n"
         "      Exit codes: 0 report written, 1 failure, 2 usage, 3 aborted (no report)",
         RunTrack},
    };
    return kCommands;
}

}  // namespace cli
