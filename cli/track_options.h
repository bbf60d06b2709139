#pragma once
// The options of `sentrix-cli track`, parsed, completed with their defaults
// and checked, so that a run that cannot succeed is refused before anything
// is recorded. Commands that record a run without starting a program parse
// the same options with `wantsProgram` false.

#include "cli/command.h"
#include "tracking/platform/exe_type.h"
#include "tracking/reports/output_clash.h"
#include "tracking/model/run_description.h"
#include "tracking/model/work_file_set.h"

#include "tracking/background/background_list.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cli {

// Which of a run's outputs had a file of its name before the run.
struct ExistingOutputs {
    bool report = false;
    bool json = false;
    bool html = false;
    bool redoReg = false;
    bool undoReg = false;
};

struct TrackOptions {
    uint8_t trackMode = 1;  // --mode disk (1) | time (0)
    std::vector<std::string> watch;
    std::vector<std::string> iniFiles;
    std::vector<std::string> ignore;
    std::string description;
    std::string report;
    std::string json;     // --json FILE: the JSON report beside the text report
    std::string html;     // --html FILE: the HTML report beside it
    std::string redoReg;  // --redo-reg FILE: a .reg file that replays the registry changes
    std::string undoReg;  // --undo-reg FILE: a .reg file that takes them back
    std::string capture;  // --capture FOLDER: copies of the added and changed files
    bool waitTree = false;
    std::optional<unsigned long> timeoutSeconds;  // --timeout: end the wait after this long
    std::string program;            // full path, without the quotes it may have been given in
    std::string parameters;         // the arguments after PROGRAM, joined as a command line
    tracking::ExeType exeType = tracking::kExeTypeNone;  // the program's type code; 0 without a program
    // Background changes: --quiet-look SECONDS (0: none) and the list of
    // background locations (--background-list FILE; the shipped list with
    // --quiet-look alone; empty for none), loaded by the checks.
    unsigned long quietLookSeconds = 0;
    std::string backgroundList;
    std::shared_ptr<const tracking::BackgroundList> loadedBackgroundList;

    // Found by the checks:
    ExistingOutputs existed;                     // which outputs' names held a file already
    std::vector<std::string> iniMissingAtStart;  // watched INI files that did not exist
};

// Parses the options (and, when `wantsProgram`, "-- PROGRAM [ARGS...]"),
// fills in the defaults (the drive of the Windows folder, WIN.INI and
// SYSTEM.INI of the Windows folder unless --no-ini, the ENUM\ROOT branch, the
// next free numbered report in the program's folder) and runs
// ValidateTrackOptions. Raises UsageError for wrong options.
TrackOptions ParseTrackOptions(const Args& args, bool wantsProgram);

// Every check of the completed options, made before anything is recorded:
// - the description is one line (no CR or LF);
// - the report is not a device (nul.rpt, CON, COM1.txt, ...), not one of the
//   run's work files and not a folder, and it can be created there (an
//   existing file is left as it is);
// - the install program can run: its type code is 0 or more (no program
//   when `wantsProgram` is false);
// - every watched root is a folder that exists; a root equal to or inside
//   another is dropped with a note on standard error;
// - watched INI files that do not exist now are remembered, so the run can
//   warn about those still missing at its end;
// - the list of background locations can be read and every line of it is
//   right, and the harmless program of a quiet look is there.
// Raises UsageError for a refused option, IoError (naming the report) when
// the report cannot be created.
void ValidateTrackOptions(TrackOptions& options, bool wantsProgram);

// The choices that `track` and `before` alike carry into the run: the .reg
// files and the capture, the quiet look and the list of background locations.
void CarryRecordingChoices(const TrackOptions& options, tracking::RunDescription& run);

// The full name of a --json or --html report; raises UsageError for an empty
// name or a device.
std::string CompanionReportName(const std::string& option, const std::string& name);

// The report's checks, for any command that writes one: not a device, not
// one of the run's work files, not a folder, and creatable there (an existing
// file is left as it is). Returns whether a file of that name existed.
// Raises UsageError for a refused name, IoError (naming it) when it cannot be
// created.
bool CheckReportDestination(const std::string& report, const tracking::WorkFileSet& files);
// The same checks for the file of another report option (--json, --html).
bool CheckOutputDestination(const std::string& option, const std::string& path,
                            const tracking::WorkFileSet& files);

// The names a run writes to, empty for an output not asked for.
struct RunOutputs {
    std::string report;
    std::string json;
    std::string html;
    std::string redoReg;
    std::string undoReg;
    std::string capture;
};

// Every check of a run's outputs, made before anything is recorded: each file
// gets the report's checks; neither .reg file names the report or another
// output of the run; the --capture folder is not a file, is empty if it
// exists, can be made, and holds neither the report, another output nor a
// work file. Raises UsageError or IoError as the report's checks do.
ExistingOutputs CheckRunOutputs(const RunOutputs& outputs, const tracking::WorkFileSet& files);

// The option that names an output of a run ("--report", "--json", ...).
std::string OptionOf(const tracking::RunOutput& output);

// What `after` is given to finish a run whose output `failedPath` could not
// be written: the option that named it, with another name.
std::string AfterHint(const tracking::RunDescription& run, const std::string& failedPath);

// The full name of a --capture folder, without a trailing backslash; raises
// UsageError for an empty name or a device.
std::string CaptureFolderName(const std::string& name);

// The watched INI files that are missing now and were missing at the start:
// a warning on standard error for each.
void WarnIniFilesMissingThroughout(const TrackOptions& options);

// A watched root as the run lists it: a drive root as "c:\" (lower-case
// letter), a folder as its full path without a trailing backslash.
std::string NormalizeWatchRoot(const std::string& root);

}  // namespace cli
