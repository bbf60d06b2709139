#include "cli/track_command.h"

#include "cli/console_output.h"
#include "cli/install_wait.h"
#include "cli/run_ending.h"
#include "cli/run_store.h"
#include "cli/track_options.h"
#include "core/abort.h"
#include "core/corrupt_snapshot.h"
#include "core/file_exists.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "core/work_files.h"
#include "tracking/platform/install_job.h"
#include "tracking/platform/launcher.h"
#include "tracking/platform/platform.h"
#include "tracking/platform/proc_done_thread.h"
#include "tracking/control/quiet_look.h"
#include "tracking/control/after_outcome.h"
#include "tracking/control/run_phases.h"
#include "tracking/model/work_file_cleanup.h"
#include "tracking/model/work_folder.h"

#include <windows.h>

#include <memory>

namespace cli {
namespace {

tracking::RunDescription DescribeRun(const TrackOptions& options) {
    tracking::RunDescription run;
    run.watchList = options.watch;
    run.iniFiles = options.iniFiles;
    run.ignoreList = options.ignore;
    run.exeType = options.exeType;
    run.trackMode = options.trackMode;
    run.programDir = tracking::ProgramWorkFolder();
    run.reportName = options.report;
    run.description = options.description;
    run.platformText = tracking::PlatformDescription();
    run.trackModeText = tracking::TrackModeText(options.trackMode);
    run.status = PrintStatus;
    run.installProgram = tracking::InstallProgramLine(options.program, options.parameters);
    run.jsonName = options.json;
    run.htmlName = options.html;
    CarryRecordingChoices(options, run);
    run.consoleInstaller = tracking::IsConsoleInstaller(options.program, options.exeType);
    return run;
}

// Deletes the run's work files however the command ends, unless the run is kept.
class WorkFileCleanup {
public:
    explicit WorkFileCleanup(const tracking::WorkFileSet& files) : files_(files) {}
    ~WorkFileCleanup() {
        if (!kept_) tracking::DeleteWorkFiles(files_);
    }
    WorkFileCleanup(const WorkFileCleanup&) = delete;
    WorkFileCleanup& operator=(const WorkFileCleanup&) = delete;

    void Keep() { kept_ = true; }

private:
    const tracking::WorkFileSet& files_;
    bool kept_ = false;
};

// The report could not be written although both pictures were taken: the
// snapshots stay where they are, so the run is not lost, and standard error
// says where they are. (The next run in this folder replaces them.)
void KeepRun(WorkFileCleanup& cleanup, const tracking::WorkFileSet& files) {
    cleanup.Keep();
    std::string kept;
    for (const std::string& name : tracking::WorkFileNames(files)) {
        if (!core::IsExistingFile(name)) continue;
        kept += "\n    " + name;
    }
    PrintMessage("no report written; the snapshots of the run are kept:" + kept);
}

}  // namespace

int RunTrack(const Args& args) {
    TrackOptions options = ParseTrackOptions(args, /*wantsProgram=*/true);
    const tracking::RunLock lock = TakeRunLock();
    if (!lock.Held() || StoredRunWaiting()) return kExitFailure;
    tracking::RunDescription run = DescribeRun(options);
    tracking::WorkFileSet files = tracking::MakeWorkFileSet(run.programDir, run.iniFiles);
    WorkFileCleanup cleanup(files);

    // Both before the first picture: what they start must not show as the
    // installer's doing, nor outlive it inside its job.
    tracking::PrepareInstallFinishedSound();
    tracking::EnsureDesktopRunning();
    EnsureSettingsKey();
    if (tracking::RunBeforePhase(run, files) == tracking::PhaseEnd::Aborted) return AbortedRun();

    std::unique_ptr<tracking::InstallJob> job;
    if (options.waitTree) job = std::make_unique<tracking::InstallJob>();
    tracking::FinishSignal finished;
    if (!tracking::LaunchInstaller(options.program, options.parameters, finished.Notice(),
                                   job.get())) {
        unsigned long code = ::GetLastError();
        PrintStatus("ERROR. ", tracking::FailedLaunchText(code, options.program));
        EndStatusLine();
        return kExitFailure;
    }
    PrintStatus("Installation in progress.", "");
    if (WaitForInstall(finished, job.get(), options.timeoutSeconds) == WaitEnd::Aborted) {
        return AbortedRun();
    }

    run.installExitCode = finished.ExitCode();
    tracking::AfterOutcome outcome;
    try {
        outcome = tracking::FinishAfterPhase(run, files);
    } catch (const core::CorruptSnapshot& e) {
        // A picture damaged while the installer ran: no report from it, and
        // the pictures stay for a look at what happened to them.
        PrintMessage(e.Path() + ": " + e.what());
        KeepRun(cleanup, files);
        return kExitFailure;
    }
    if (outcome.end == tracking::AfterOutcome::End::Aborted) return AbortedRun();
    if (outcome.KeepsPictures()) {
        if (KeepRunForAfter(run, files, *outcome.failure)) {
            cleanup.Keep();
        } else {
            KeepRun(cleanup, files);
        }
        return kExitFailure;
    }
    EndStatusLine();
    WarnIniFilesMissingThroughout(options);
    return ReportWritten(run, outcome);
}

}  // namespace cli
