/*
 * Holds the command set of sentrix-cli as data: each row ties the word typed on the command line
 * to its usage text and to the function that carries it out. main looks the typed name up here and
 * calls the row's function with the arguments after the name. The usage printers read the same
 * rows, so dispatch and help cannot disagree about which commands exist. The functions live in the
 * modules included here; a row only points at them. A function's return value becomes the exit
 * code of the process, and a UsageError it throws makes main print that same row's usage.
 */
#include "cli/command.h"
#include "cli/file_commands.h"
#include "cli/ini_commands.h"
#include "cli/packaging_commands.h"
#include "cli/registry_commands.h"
#include "cli/summary_command.h"
#include "cli/track_command.h"
#include "cli/two_phase_commands.h"

#include <vector>

namespace cli {

// Callers may keep a pointer to a row for as long as the program runs, as main's FindCommand does
// when it returns the address of an element. That search compares names exactly and takes the
// first match, so names have to be unique and are case-sensitive: "Track" is an unknown command,
// and a second row called "track" would show in the usage but never run. To add a command, include
// its header above and put a row where the usage should list it; main needs no change.
std::span<const Command> Commands() {
    // A row gives name, arguments, summary and function in the order of Command's members. The
    // three texts are string_views, so they must refer to text that outlives the table, as
    // literals do; a view of a temporary std::string would dangle. The usage printers put six
    // blanks before a summary and a line end after it, but neither wrap it nor indent its further
    // lines. A summary of several lines therefore carries its own line ends and blanks, six for
    // text and eight for an option. The compare-registry row prints as "  compare-registry BEFORE
    // AFTER" and, below it, "      prints the registry block".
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
        {"record-registry", "SNAPSHOT [--ignore BRANCH]... [--full-data FILE]",
         "registry snapshot; branches upper-cased as the settings store does; with\n"
         "      --full-data, the full data of the values it folds goes to FILE, as an\n"
         "      undo run keeps it",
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
         "        --json FILE          also write the report as JSON (docs/report.schema.json)\n"
         "        --html FILE          also write the report as one HTML page\n"
         "        --redo-reg FILE      a .reg file that replays the registry changes\n"
         "        --undo-reg FILE      a .reg file that takes the registry changes back\n"
         "        --capture FOLDER     copies of the added and changed files, with\n"
         "                             manifest.json and an undo.cmd that deletes the\n"
         "                             added ones (FOLDER is new or empty)\n"
         "        --quiet-look SECONDS after the before-pictures, start a harmless program,\n"
         "                             wait this long with nothing installing and take\n"
         "                             control pictures; what changed meanwhile is set\n"
         "                             aside at the end of the report, not counted as\n"
         "                             the installer's (with the shipped list below)\n"
         "        --background-list FILE|none\n"
         "                             set aside changes in the known background\n"
         "                             locations of FILE (default with --quiet-look:\n"
         "                             background-list.txt beside this program)\n"
         "      PROGRAM must be a program that can run (a quoted name is taken without\n"
         "      its quotes). While it waits, Enter on a console ends the wait, as the\n"
         "      window's Install Done does. A report that cannot be written at the end\n"
         "      leaves the run stored for 'after'.\n"
         "      Exit codes: 0 report written, 1 failure, 2 usage, 3 aborted (no report)",
         RunTrack},
        {"before", "[options]",
         "the first half of a run whose installer you start yourself: takes the\n"
         "      before-pictures and stores the run, as the window's two-phase mode does.\n"
         "      Options: track's, without --wait-tree and the program. A stored run\n"
         "      watches one root per drive; 'after' sets aside what its --quiet-look and\n"
         "      --background-list chose, and writes the files of its --redo-reg,\n"
         "      --undo-reg and --capture (the before-pictures keep the full data undo\n"
         "      needs). Fails while another run is stored ('after --discard' ends one\n"
         "      that cannot be finished).",
         RunBefore},
        {"after",
         "[--report FILE] [--json FILE] [--html FILE] [--redo-reg FILE] [--undo-reg FILE] "
         "[--capture FOLDER] | --discard",
         "finishes the stored run, begun by 'before' or by the window: after-pictures\n"
         "      and the report (to the stored name, or FILE), with its JSON and HTML\n"
         "      forms when asked, and the .reg files and capture named here or kept by\n"
         "      'before'; prints the report's full name. Exit 1 when no run is\n"
         "      stored; a report that cannot be written leaves the run stored, and so\n"
         "      does a run that cannot be finished (a watched folder gone, say).\n"
         "      --discard: deletes the stored run and its work files instead, whether\n"
         "      or not it can be finished; its before-pictures are lost, and the\n"
         "      installation it watched can no longer be reported (exit 1 when none\n"
         "      is stored).",
         RunAfter},
        {"summary", "REPORT.json",
         "prints what the install registered (Apps & features entries, services,\n"
         "      autostart entries, ...) from a JSON report",
         RunSummary},
        {"winget", "REPORT.json [--id Publisher.Package] [--url URL] [--entry KEY] [--out FILE]",
         "a winget installer manifest (YAML, ManifestVersion 1.10.0) of the tracked\n"
         "      install: its Apps & features entries, scope, switches, file types and\n"
         "      protocols, and its installed files with their SHA-256, read on this\n"
         "      machine (a file that is gone is left out, and said so). Without --id\n"
         "      or --url, marked placeholders stand in and standard error says so.\n"
         "      An install that wrote no entry has no manifest (exit 1); one that\n"
         "      wrote several needs --entry KEY, the key name of the package's own\n"
         "      entry (an MSI's is found by its product code), and lists them all.\n"
         "      To FILE, or standard output",
         RunWinget},
        {"detect", "REPORT.json [--entry KEY] [--out FILE] | --check RULES.json",
         "detection rules of the tracked install as JSON, in Microsoft Graph's\n"
         "      win32LobApp rule names: a product-code rule for an MSI, else a registry\n"
         "      rule on the entry's DisplayVersion, and a file rule on the program\n"
         "      that starts the application (its shortcut's target). Entries as for\n"
         "      winget. --check: evaluates the rules on this machine and prints each\n"
         "      one's result. Exit codes: 0 every rule holds, 1 one does not, 2 usage\n"
         "      or a rules file that cannot be read",
         RunDetect},
    };
    // The vector converts to a span, the address of its first element and its size (14 rows),
    // without copying a row. This works only because the vector is static: a span over an ordinary
    // local one would point at freed memory once the function returned. The vector is also const,
    // so no row can be added later and move the elements away from under pointers already handed
    // out. The language initialises a function-local static once, at the first call, even when
    // several threads arrive together, so no caller has to set the table up first.
    return kCommands;
}

}  // namespace cli
