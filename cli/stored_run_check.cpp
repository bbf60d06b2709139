/*
 * Rebuilds the run held in the settings key as a console run and says whether it can be finished.
 * The stored values and the loaded choices together give the resumed run, its work files and the
 * reason against it, if any; console settings and names from the command line are then laid over
 * it.
 */
#include "cli/stored_run_check.h"

#include "cli/console_output.h"
#include "core/work_files.h"
#include "tracking/model/drive_rows.h"
#include "tracking/platform/platform.h"
#include "tracking/settings/resumed_run.h"
#include "tracking/settings/stored_run_discard.h"
#include "tracking/model/work_folder.h"

namespace cli {

tracking::RunDescription ConsoleRun(uint8_t trackMode) {
    tracking::RunDescription run;
    run.trackMode = trackMode;
    run.programDir = tracking::ProgramWorkFolder();
    run.platformText = tracking::PlatformDescription();
    run.trackModeText = tracking::TrackModeText(trackMode);
    run.status = PrintStatus;
    return run;
}

StoredRunCheck CheckStoredRun(tracking::SettingsKey& key, const RunOutputs& given) {
    StoredRunCheck check;
    check.stored = tracking::ReadStoredRun(key);
    check.choices = tracking::LoadChoices(key, tracking::SystemDriveRows(), core::WindowsDir(),
                                          /*runStored=*/true);
    tracking::ResumedRun resumed =
        tracking::ResumeStoredRun(check.stored, check.choices, core::ProgramDir());
    check.run = std::move(resumed.run);
    check.files = std::move(resumed.files);
    check.whyNot = std::move(resumed.whyNot);
    // Read after the move above, because the tracking mode comes from the resumed run. Only the
    // platform text and the status output are taken over; the other fields stay as resumed.
    const tracking::RunDescription console = ConsoleRun(check.run.trackMode);
    check.run.platformText = console.platformText;
    check.run.status = console.status;
    // A name given to `after` takes the place of the run's own.
    auto take = [](const std::string& name, std::string& own) {
        // An empty name means the output was not given, so the stored one stays.
        if (!name.empty()) own = name;
    };
    take(given.report, check.run.reportName);
    take(given.json, check.run.jsonName);
    take(given.html, check.run.htmlName);
    take(given.redoReg, check.run.redoRegName);
    take(given.undoReg, check.run.undoRegName);
    take(given.capture, check.run.captureFolder);
    return check;
}

std::string DiscardHint() {
    return "'sentrix-cli after --discard' discards it; " + std::string(tracking::kDiscardedRunLoss);
}

}  // namespace cli
