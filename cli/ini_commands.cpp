/*
 * Exposes the INI engine as three commands: two record a snapshot, of an INI file or of the
 * SYSTEM.INI devices, and the third compares snapshots and prints the report block on standard
 * output. Wrong argument counts raise UsageError before any engine call.
 */
#include "cli/ini_commands.h"

#include "cli/console_output.h"
#include "core/abort.h"
#include "core/file_exists.h"
#include "core/io_error.h"
#include "core/text.h"
#include "core/text_file.h"
#include "ini/devices.h"
#include "ini/ini_compare.h"
#include "ini/ini_report.h"
#include "ini/ini_snapshot.h"

#include <windows.h>

namespace cli {

int RunRecordIni(const Args& args) {
    if (args.size() != 3) throw UsageError("expects INI WORKDIR SUFFIX");
    ini::RecordIniFile(args[0], core::WithTrailingBackslash(args[1]), args[2], {});
    if (core::AbortFlag() == -1) return kExitAborted;
    // A missing INI file is no failure, as in a run, but the user hears of it.
    const std::string full = ini::IniFullPath(args[0]);
    // Checked only after recording, and the exit code stays 0 either way, so a script has to read
    // standard error to learn that the file was missing.
    if (!core::IsExistingFile(full)) {
        PrintMessage(full + ": " + core::IoErrorText(ERROR_FILE_NOT_FOUND) +
                     "; no snapshot written");
    }
    return kExitOk;
}

int RunRecordDevices(const Args& args) {
    if (args.size() != 2) throw UsageError("expects INI SNAPSHOT");
    ini::RecordDevices(args[0], args[1]);
    return kExitOk;
}

int RunCompareIni(const Args& args) {
    // Device snapshots come as a pair, so four arguments are refused like any other count.
    if (args.size() != 3 && args.size() != 5) {
        throw UsageError("expects ITEM BEFORE AFTER [DEVBEFORE DEVAFTER]");
    }
    core::ResultList keysAdded, keysDeleted, keysChanged, sectionsAdded, sectionsDeleted;
    ini::CompareIniFiles(args[1], args[2], keysAdded, keysDeleted, keysChanged, sectionsAdded,
                         sectionsDeleted);
    // Device differences go into the same three key lists, so they share one block with the key
    // changes; devices have no section lists.
    if (args.size() == 5)
        ini::CompareDevices(args[3], args[4], keysAdded, keysDeleted, keysChanged);
    core::TextWriter out = core::TextWriter::StandardOutput();
    ini::WriteIniBlock(out, args[0], keysAdded, keysDeleted, keysChanged, sectionsAdded,
                       sectionsDeleted);
    out.Close();
    return kExitOk;
}

}  // namespace cli
