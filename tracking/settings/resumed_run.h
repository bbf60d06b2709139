#pragma once
// A stored run as it is resumed, by `sentrix-cli after` and by the window at
// start-up alike: its roots, its lists, its install program, its outputs and
// its background choice, and whether it can be finished at all.

#include "tracking/model/run_description.h"
#include "tracking/settings/settings_load.h"
#include "tracking/settings/stored_run.h"
#include "tracking/model/work_file_set.h"

#include <string>

namespace tracking {

struct ResumedRun {
    StoredRun stored;
    // The run as it is finished: the roots of its before-pictures (a run
    // stored without them watches the stored drive rows), the loaded INI and
    // ignore lists and tracking mode, the stored install type, start time,
    // description and install program, the report (the stored name, or the
    // next free one), the other outputs the run named, and, when it can be
    // finished, its own background choice. Its status routine and platform
    // text are the front end's.
    RunDescription run;
    WorkFileSet files;
    std::string whyNot;  // why it cannot be finished; empty when it can
};

// The run stored in "Survival" (`stored`, one must be), resumed over the
// choices the start loaded for it (LoadChoices with `runStored`) in the
// program's folder `programDir`. A run stored without its roots whose drive
// rows are no longer the machine's cannot be finished: its after-pictures
// would compare other trees.
ResumedRun ResumeStoredRun(const StoredRun& stored, const LoadedChoices& choices,
                           const std::string& programDir);

// Puts on `run` what belongs to the resumed run `resumed` whatever a front
// end's controls say now: the roots of its before-pictures, the program it
// started and its identity, and the files it writes beside the report. The
// report's name, the description and the choices stay the front end's.
void TakeResumedRunsOwn(const RunDescription& resumed, RunDescription& run);

}  // namespace tracking
