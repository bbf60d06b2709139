#include "cli/two_phase_commands.h"

#include "cli/console_output.h"
#include "cli/run_ending.h"
#include "cli/run_store.h"
#include "cli/stored_run_check.h"
#include "cli/track_options.h"
#include "core/abort.h"
#include "core/corrupt_snapshot.h"
#include "core/full_path.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "tracking/control/after_outcome.h"
#include "tracking/control/run_phases.h"
#include "tracking/model/work_file_cleanup.h"
#include "tracking/settings/stored_run.h"
#include "tracking/settings/stored_run_discard.h"

#include <algorithm>
#include <cstdio>

namespace cli {
namespace {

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

// `after --discard`: the stored run goes, whether or not it could be finished.
int RunDiscard() {
    const tracking::RunLock lock = TakeRunLock();
    if (!lock.Held()) return kExitFailure;
    tracking::SettingsKey key;
    if (tracking::ReadStoredRun(key).Kind() == tracking::ResumeKind::None) {
        PrintMessage("no stored run to discard");
        return kExitFailure;
    }
    // Its work files as its resume would name them.
    const StoredRunCheck check = CheckStoredRun(key);
    tracking::DiscardStoredRun(key, check.files);
    std::string what = "the stored run";
    if (!check.stored.description.empty()) what += " \"" + check.stored.description + "\"";
    if (!check.stored.reportName.empty()) what += " (report " + check.stored.reportName + ")";
    PrintMessage(what + " is discarded; " + std::string(tracking::kDiscardedRunLoss));
    return kExitOk;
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

    tracking::RunDescription run = ConsoleRun(options.trackMode);
    run.watchList = tracking::BuildWatchList(rows);
    run.iniFiles = StorableIniList(options.iniFiles);
    run.ignoreList = options.ignore;
    run.exeType = tracking::kExeTypeNone;  // no install program: INI files and registry are tracked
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
    if (std::find(args.begin(), args.end(), "--discard") != args.end()) {
        if (args.size() > 1) throw UsageError("--discard takes no other argument");
        return RunDiscard();
    }
    const AfterOptions options = ParseAfterOptions(args);
    const tracking::RunLock lock = TakeRunLock();
    if (!lock.Held()) return kExitFailure;
    tracking::SettingsKey key;
    if (tracking::ReadStoredRun(key).Kind() == tracking::ResumeKind::None) {
        PrintMessage("no stored run to finish");
        return kExitFailure;
    }

    StoredRunCheck check = CheckStoredRun(key, options);
    if (!check.whyNot.empty()) {
        PrintMessage("the stored run cannot be finished: " + check.whyNot + "; it stays stored; " +
                     DiscardHint());
        return kExitFailure;
    }
    const tracking::StoredRun& stored = check.stored;
    tracking::RunDescription& run = check.run;
    const tracking::WorkFileSet& files = check.files;
    PrintStatus(std::string(tracking::kResumeCaption), tracking::ResumeDetail(stored.Kind()));

    // The report is checked before the after-pictures: a name that cannot
    // work leaves the run stored, untouched, for another try.
    try {
        CheckRunOutputs({run.reportName, run.jsonName, run.htmlName, run.redoRegName,
                         run.undoRegName, run.captureFolder},
                        files);
    } catch (const core::IoError& e) {
        PrintMessage(e.Path() + ": " + e.what());
        PrintMessage("the run stays stored; " + AfterHint(run, e.Path()));
        return kExitFailure;
    }

    // Until its report is written the run stays stored: a failure here (a
    // picture that cannot be read, a full disk) leaves it for another try.
    tracking::AfterOutcome outcome;
    try {
        outcome = tracking::FinishAfterPhase(run, files);
    } catch (const core::CorruptSnapshot& e) {
        // A damaged picture gives no report; the run stays as it is, to be looked into.
        PrintMessage(e.Path() + ": " + e.what());
        PrintMessage("no report written; the run stays stored; " + DiscardHint());
        return kExitFailure;
    }
    if (outcome.end == tracking::AfterOutcome::End::OutputFailed) {
        const core::IoError& e = *outcome.failure;
        PrintMessage(e.Path() + ": " + e.what());
        PrintMessage("the run stays stored; " + AfterHint(run, e.Path()));
        return kExitFailure;
    }
    if (outcome.end == tracking::AfterOutcome::End::Aborted) return AbortedRun();
    ForgetRun(key, files);
    return ReportWritten(run, outcome);
}

}  // namespace cli
