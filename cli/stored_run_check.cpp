#include "cli/stored_run_check.h"

#include "cli/console_output.h"
#include "core/full_path.h"
#include "core/work_files.h"
#include "tracking/background_changes.h"
#include "tracking/drive_rows.h"
#include "tracking/platform.h"
#include "tracking/report_name.h"
#include "tracking/stored_run_discard.h"
#include "tracking/work_folder.h"

namespace cli {
namespace {

// The run as the window's resume gives it: the choices of the settings, the
// "Survival" values, and the report name (FILE, the stored one, or the next free).
tracking::RunDescription ResumedRun(const tracking::LoadedChoices& choices,
                                    const tracking::StoredRun& stored,
                                    const std::string& reportOption) {
    tracking::RunDescription run = ConsoleRun(choices.trackMode);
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

}  // namespace

tracking::RunDescription ConsoleRun(uint8_t trackMode) {
    tracking::RunDescription run;
    run.trackMode = trackMode;
    run.programDir = tracking::ProgramWorkFolder();
    run.platformText = tracking::PlatformDescription();
    run.trackModeText = tracking::TrackModeText(trackMode);
    run.status = PrintStatus;
    return run;
}

StoredRunCheck CheckStoredRun(tracking::SettingsKey& key, const std::string& reportOption) {
    StoredRunCheck check;
    check.stored = tracking::ReadStoredRun(key);
    check.choices = tracking::LoadChoices(key, tracking::SystemDriveRows(), core::WindowsDir(),
                                          /*runStored=*/true);
    check.run = ResumedRun(check.choices, check.stored, reportOption);
    check.files = tracking::MakeWorkFileSet(check.run.programDir, check.run.iniFiles);
    if (!check.stored.watchRoots && !check.choices.drivesUnchanged) {
        // The window would watch its fresh rows instead, comparing other trees
        // with the stored pictures; the run waits until the drives are back.
        check.whyNot =
            "the drives have changed since the run was stored, so its watched drives and "
            "folders are unknown";
        return check;
    }
    check.whyNot = tracking::WhyStoredRunCannotResume(check.stored, check.run, check.files);
    if (!check.whyNot.empty()) return check;
    try {
        tracking::ChooseBackground(check.run, check.stored.quietLookSeconds,
                                   check.stored.backgroundList);
    } catch (const tracking::BackgroundListError& e) {
        check.whyNot = e.what();
    }
    return check;
}

std::string DiscardHint() {
    return "'sentrix-cli after --discard' discards it; " + std::string(tracking::kDiscardedRunLoss);
}

}  // namespace cli
