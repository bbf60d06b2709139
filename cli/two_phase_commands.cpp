#include "cli/two_phase_commands.h"

#include "cli/console_output.h"
#include "cli/run_ending.h"
#include "cli/run_store.h"
#include "cli/track_options.h"
#include "core/abort.h"
#include "core/corrupt_snapshot.h"
#include "core/full_path.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "core/work_files.h"
#include "tracking/background_changes.h"
#include "tracking/platform.h"
#include "tracking/report_destination.h"
#include "tracking/report_name.h"
#include "tracking/report_writer.h"
#include "tracking/run.h"
#include "tracking/settings_load.h"
#include "tracking/stored_run.h"

#include <cstdio>

namespace cli {
namespace {

tracking::RunDescription BaseRun(uint8_t trackMode) {
    tracking::RunDescription run;
    run.trackMode = trackMode;
    run.programDir = core::ProgramDir();
    run.platformText = tracking::PlatformDescription();
    run.trackModeText = tracking::TrackModeText(trackMode);
    run.status = PrintStatus;
    return run;
}

// `after` takes new names for the run's outputs, and nothing else.
using AfterOptions = RunOutputs;

AfterOptions ParseAfterOptions(const Args& args) {
    AfterOptions options;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& arg = args[i];
        if (arg != "--report" && arg != "--json" && arg != "--html" && arg != "--redo-reg" &&
            arg != "--undo-reg" && arg != "--capture") {
            throw UsageError("unknown argument '" + arg + "'");
        }
        if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
        if (arg == "--report") {
            // An empty name would be taken for no name at all, and the stored one used.
            if (args[i + 1].empty())
                throw UsageError("--report needs a file name, not an empty name");
            options.report = core::FullPathName(args[i + 1]);
        } else if (arg == "--capture") {
            options.capture = CaptureFolderName(args[i + 1]);
        } else {
            std::string& name = arg == "--json"       ? options.json
                                : arg == "--html"     ? options.html
                                : arg == "--redo-reg" ? options.redoReg
                                                      : options.undoReg;
            name = CompanionReportName(arg, args[i + 1]);
        }
    }
    return options;
}

// The run as the window's resume gives it: the choices of the settings, the
// "Survival" values, and the report name (FILE, the stored one, or the next free).
tracking::RunDescription ResumedRun(const tracking::LoadedChoices& choices,
                                    const tracking::StoredRun& stored,
                                    const std::string& reportOption) {
    tracking::RunDescription run = BaseRun(choices.trackMode);
    // The roots of the before-pictures, whatever the drives are now; a run
    // stored without them watches its stored drive rows.
    run.watchList = stored.watchRoots ? *stored.watchRoots : tracking::BuildWatchList(choices.rows);
    run.iniFiles = choices.iniFiles;
    run.ignoreList = choices.ignoredBranches;
    run.exeType = stored.exeType;
    run.startTime = stored.startTime;
    run.description = stored.description;
    // The install program it stored, if any; its exit code was known only to
    // the start that waited for it.
    run.installProgram = stored.installProgram;
    run.reportName = reportOption.empty()
                         ? tracking::ChooseDefaultReportName(stored.reportName, run.programDir)
                         : core::FullPathName(reportOption);
    return run;
}

// The run is over (done or aborted): its stored state and work files go.
void ForgetRun(tracking::SettingsKey& key, const tracking::WorkFileSet& files) {
    tracking::EraseStoredRun(key);
    tracking::DeleteWorkFiles(files);
}

}  // namespace

int RunBefore(const Args& args) {
    TrackOptions options = ParseTrackOptions(args, /*withProgram=*/false);
    if (options.waitTree) throw UsageError("--wait-tree needs an install program to wait for");
    std::vector<tracking::DriveRow> rows = RowsWatching(options.watch, tracking::SystemDriveRows());

    const tracking::RunLock lock = TakeRunLock();
    if (!lock.Held() || StoredRunWaiting()) return kExitFailure;
    tracking::SettingsKey key;

    tracking::RunDescription run = BaseRun(options.trackMode);
    run.watchList = tracking::BuildWatchList(rows);
    run.iniFiles = StorableIniList(options.iniFiles);
    run.ignoreList = options.ignore;
    run.exeType = 0;  // no install program: INI files and registry are tracked
    run.reportName = options.report;
    run.description = options.description;
    // Kept with the stored run: the before-pictures keep the full data undo
    // needs, and 'after' writes the files unless it is given others.
    CarryRecordingChoices(options, run);
    tracking::WorkFileSet files = tracking::MakeWorkFileSet(run.programDir, run.iniFiles);

    try {
        if (tracking::RunBeforePhase(run, files) == tracking::PhaseEnd::Aborted) {
            tracking::DeleteWorkFiles(files);
            return AbortedRun();
        }
        StoreRun(key, run, rows, /*storeExeType=*/false);
    } catch (...) {
        tracking::DeleteWorkFiles(files);
        throw;
    }
    PrintStatus("Run your install program as usual.",
                "When the installation is complete, 'sentrix-cli after' writes the report.");
    return kExitOk;
}

int RunAfter(const Args& args) {
    const AfterOptions options = ParseAfterOptions(args);
    const tracking::RunLock lock = TakeRunLock();
    if (!lock.Held()) return kExitFailure;
    tracking::SettingsKey key;
    tracking::StoredRun stored = tracking::ReadStoredRun(key);
    if (stored.Kind() == tracking::ResumeKind::None) {
        PrintMessage("no stored run to finish");
        return kExitFailure;
    }

    tracking::LoadedChoices choices = tracking::LoadChoices(key, tracking::SystemDriveRows(),
                                                            core::WindowsDir(), /*runStored=*/true);
    if (!stored.watchRoots && !choices.drivesUnchanged) {
        // The window would watch its fresh rows instead, comparing other trees
        // with the stored pictures; the run waits until the drives are back.
        PrintMessage(
            "the drives have changed since the run was stored; its watched drives and folders "
            "are unknown, and the run stays stored");
        return kExitFailure;
    }

    tracking::RunDescription run = ResumedRun(choices, stored, options.report);
    run.jsonName = options.json;
    run.htmlName = options.html;
    run.redoRegName = options.redoReg.empty() ? stored.redoRegName : options.redoReg;
    run.undoRegName = options.undoReg.empty() ? stored.undoRegName : options.undoReg;
    run.captureFolder = options.capture.empty() ? stored.captureFolder : options.capture;
    tracking::WorkFileSet files = tracking::MakeWorkFileSet(run.programDir, run.iniFiles);
    if (std::string why = tracking::WhyStoredRunCannotResume(stored, run, files); !why.empty()) {
        PrintMessage("the stored run cannot be finished: " + why + "; it stays stored");
        return kExitFailure;
    }
    try {
        tracking::ChooseBackground(run, stored.quietLookSeconds, stored.backgroundList);
    } catch (const tracking::BackgroundListError& e) {
        PrintMessage(std::string(e.what()) + "; the run stays stored");
        return kExitFailure;
    }
    PrintStatus(std::string(tracking::kResumeCaption), tracking::ResumeDetail(stored.Kind()));

    // The report is checked before the after-pictures: a name that cannot
    // work leaves the run stored, untouched, for another try.
    ExistingOutputs existed;
    try {
        existed = CheckRunOutputs({run.reportName, run.jsonName, run.htmlName, run.redoRegName,
                                   run.undoRegName, run.captureFolder},
                                  files);
    } catch (const core::IoError& e) {
        PrintMessage(e.Path() + ": " + e.what());
        PrintMessage("the run stays stored; 'sentrix-cli after --report FILE' writes its report");
        return kExitFailure;
    }

    // Until its report is written the run stays stored: a failure here (a
    // picture that cannot be read, a full disk) leaves it for another try.
    tracking::PhaseEnd end;
    try {
        end = tracking::RunAfterPhase(run, files);
    } catch (const core::IoError& e) {
        if (!tracking::IsReportOutput(run, e.Path())) throw;
        tracking::DiscardPartialReport(run.reportName, existed.report);
        tracking::DiscardCompanionReports(run, existed.json, existed.html, existed.redoReg,
                                          existed.undoReg);
        PrintMessage(e.Path() + ": " + e.what());
        PrintMessage("the run stays stored; 'sentrix-cli after --report FILE' writes its report");
        return kExitFailure;
    } catch (const core::CorruptSnapshot& e) {
        // A damaged picture gives no report; the run stays as it is, to be looked into.
        tracking::DiscardPartialReport(run.reportName, existed.report);
        PrintMessage(e.Path() + ": " + e.what());
        PrintMessage("no report written; the run stays stored");
        return kExitFailure;
    }
    if (end == tracking::PhaseEnd::Aborted) return AbortedRun();
    ForgetRun(key, files);
    return ReportWritten(run.reportName);
}

}  // namespace cli
