#include "cli/track_command.h"

#include "cli/run_store.h"
#include "cli/track_options.h"
#include "core/abort.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "core/work_files.h"
#include "tracking/exe_type.h"
#include "tracking/install_job.h"
#include "tracking/launcher.h"
#include "tracking/platform.h"
#include "tracking/proc_done_thread.h"
#include "tracking/run.h"
#include "tracking/run_state.h"

#include <windows.h>

#include <cstdio>
#include <memory>

namespace cli {
namespace {

constexpr unsigned long kPollMs = 200;

// Status lines go to standard error, one per call: caption, then detail.
void PrintStatus(const std::string& caption, const std::string& detail) {
    std::string line = caption;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!detail.empty()) line += " " + detail;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::string RefusalReason(tracking::ExeType type) {
    std::string name = tracking::ExeTypeName(type);
    return name.empty() ? "Incomplete program name" : name;
}

tracking::RunDescription DescribeRun(const TrackOptions& options, tracking::ExeType exeType) {
    tracking::RunDescription run;
    run.watchList = options.watch;
    run.iniFiles = options.iniFiles;
    run.ignoreList = options.ignore;
    run.exeType = exeType;
    run.trackMode = options.trackMode;
    run.programDir = core::ProgramDir();
    run.reportName = options.report;
    run.description = options.description;
    run.platformText = tracking::PlatformDescription();
    run.trackModeText = options.trackMode == tracking::kTrackFileTime ? "File time comparison"
                                                                      : "Disk contents comparison";
    run.status = PrintStatus;
    return run;
}

// Deletes the run's work files however the command ends.
class WorkFileCleanup {
public:
    explicit WorkFileCleanup(const tracking::WorkFileSet& files) : files_(files) {}
    ~WorkFileCleanup() {
        if (!kept_) tracking::DeleteWorkFiles(files_);
    }
    // The work files stay: a stored run needs them.
    void Keep() { kept_ = true; }
    WorkFileCleanup(const WorkFileCleanup&) = delete;
    WorkFileCleanup& operator=(const WorkFileCleanup&) = delete;

private:
    const tracking::WorkFileSet& files_;
    bool kept_ = false;
};

enum class WaitEnd { Finished, Aborted };

// Waits for the install program (and, with a job, for every process it
// started), giving the completion notice when the program itself ends.
WaitEnd WaitForInstall(const tracking::FinishSignal& finished, const tracking::InstallJob* job) {
    tracking::RunState state = tracking::RunState::InstallStarted;
    while (!finished.Wait(kPollMs)) {
        if (core::AbortFlag() == -1) return WaitEnd::Aborted;
    }
    tracking::InstallFinished(state, PrintStatus);
    while (job && !job->WaitUntilEmpty(kPollMs)) {
        if (core::AbortFlag() == -1) return WaitEnd::Aborted;
    }
    return WaitEnd::Finished;
}

}  // namespace

int RunTrack(const Args& args) {
    TrackOptions options = ParseTrackOptions(args);
    tracking::ExeType exeType = tracking::GetExeType(options.program, tracking::PlatformId());
    if (exeType < 0) {
        std::fprintf(stderr, "sentrix-cli: %s: %s\n", options.program.c_str(),
                     RefusalReason(exeType).c_str());
        return kExitFailure;
    }

    tracking::RunDescription run = DescribeRun(options, exeType);
    tracking::WorkFileSet files = tracking::MakeWorkFileSet(run.programDir, run.iniFiles);
    WorkFileCleanup cleanup(files);

    tracking::PrepareInstallFinishedSound();
    EnsureSettingsKey();
    if (tracking::RunBeforePhase(run, files) == tracking::PhaseEnd::Aborted) return kExitAborted;

    std::unique_ptr<tracking::InstallJob> job;
    if (options.waitTree) job = std::make_unique<tracking::InstallJob>();
    tracking::FinishSignal finished;
    if (!tracking::LaunchInstaller(options.program, options.parameters, finished.Notice(),
                                   job.get())) {
        unsigned long code = ::GetLastError();
        PrintStatus("ERROR. ", tracking::FailedLaunchMessage(code, options.program));
        return kExitFailure;
    }
    PrintStatus("Installation in progress.", "");
    if (WaitForInstall(finished, job.get()) == WaitEnd::Aborted) return kExitAborted;

    tracking::PhaseEnd end;
    try {
        end = tracking::RunAfterPhase(run, files);
    } catch (const core::IoError& e) {
        // A report that cannot be written loses no run: it is stored for `after`.
        if (e.Path() != run.reportName) throw;
        if (KeepRunForAfter(run, files, e)) cleanup.Keep();
        return kExitFailure;
    }
    if (end == tracking::PhaseEnd::Aborted) return kExitAborted;
    if (core::AbortFlag() == -1) {
        // Ctrl+C while the report was written stops only the registry
        // comparison; the report is complete but for that, and must not pass
        // for a whole one.
        std::fprintf(stderr,
                     "sentrix-cli: aborted while comparing the registry; %s lacks the rest of "
                     "the registry changes\n",
                     run.reportName.c_str());
        return kExitAborted;
    }

    core::TextWriter out = core::TextWriter::StandardOutput();
    out.WriteLine(run.reportName);
    out.Close();
    return kExitOk;
}

}  // namespace cli
