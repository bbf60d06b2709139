/*
 * Rebuilds a stored run so that its after-phase can be carried out. What belongs to the run
 * itself, such as its outputs and start time, comes from the store, while the track mode, INI
 * files and ignore list come from the choices loaded now. A run that cannot be finished is still
 * returned, partly filled, so whyNot has to be tested before the run is used.
 */
#include "tracking/settings/resumed_run.h"

#include "tracking/background/background_choice.h"
#include "tracking/model/drive_rows.h"
#include "tracking/model/report_name.h"

namespace tracking {

ResumedRun ResumeStoredRun(const StoredRun& stored, const LoadedChoices& choices,
                           const std::string& programDir) {
    ResumedRun resumed;
    resumed.stored = stored;
    RunDescription& run = resumed.run;
    run.trackMode = choices.trackMode;
    run.trackModeText = TrackModeText(choices.trackMode);
    run.programDir = programDir;
    run.watchList = stored.watchRoots ? *stored.watchRoots : BuildWatchList(choices.rows);
    run.iniFiles = choices.iniFiles;
    run.ignoreList = choices.ignoredBranches;
    run.exeType = stored.exeType;
    run.startTime = stored.startTime;
    run.description = stored.description;
    // Its exit code was known only to the start that waited for it.
    run.installProgram = stored.installProgram;
    run.installer = stored.installer;
    run.reportName = ChooseDefaultReportName(stored.reportName, programDir);
    // The outputs are the run's, whichever front end finishes it: the
    // before-pictures kept the full data its undo file needs.
    run.jsonName = stored.jsonName;
    run.htmlName = stored.htmlName;
    run.redoRegName = stored.redoRegName;
    run.undoRegName = stored.undoRegName;
    run.captureFolder = stored.captureFolder;
    resumed.files = MakeWorkFileSet(programDir, run.iniFiles);

    // The loaded rows stand in for the roots only when none were stored, so only then does a
    // change of drives stop the run.
    if (!stored.watchRoots && !choices.drivesUnchanged) {
        resumed.whyNot =
            "the drives have changed since it was stored, so its watched drives and folders "
            "are unknown";
        return resumed;
    }
    // The check is given the run and its work file names, so both must be filled in before this
    // call.
    resumed.whyNot = WhyStoredRunCannotResume(stored, run, resumed.files);
    if (!resumed.whyNot.empty()) return resumed;
    try {
        // The run's own choice, whatever the settings say now.
        SetBackground(run, ChooseBackground(stored.quietLookSeconds, stored.backgroundList));
    } catch (const BackgroundListError& failure) {
        // A background list that cannot be used stops the resume with its own message instead of
        // raising to the caller.
        resumed.whyNot = failure.what();
    }
    return resumed;
}

void TakeResumedRunsOwn(const RunDescription& resumed, RunDescription& run) {
    run.watchList = resumed.watchList;
    run.installProgram = resumed.installProgram;
    run.installer = resumed.installer;
    run.jsonName = resumed.jsonName;
    run.htmlName = resumed.htmlName;
    run.redoRegName = resumed.redoRegName;
    run.undoRegName = resumed.undoRegName;
    run.captureFolder = resumed.captureFolder;
}

}  // namespace tracking
