#pragma once
// The stored run as `after` would resume it, and whether it can be: what
// `after` finishes, what `track` and `before` say when they refuse to start
// over it, and what `after --discard` deletes.

#include "cli/track_options.h"
#include "tracking/model/run_description.h"
#include "tracking/settings/settings_key.h"
#include "tracking/settings/settings_load.h"
#include "tracking/settings/stored_run.h"
#include "tracking/model/work_file_set.h"

#include <string>

namespace cli {

// A run of the console: the program's folder, the platform, the tracking
// mode and its text, statuses to standard error.
tracking::RunDescription ConsoleRun(uint8_t trackMode);

struct StoredRunCheck {
    tracking::StoredRun stored;
    tracking::LoadedChoices choices;
    // The run as it is resumed (tracking::ResumeStoredRun), with the names
    // `after` was given in place of the run's own.
    tracking::RunDescription run;
    tracking::WorkFileSet files;
    std::string whyNot;  // why it cannot be finished; empty when it can
};

// The run stored in `key` (one must be) as `after` resumes it, each output
// named in `given` in place of the run's own.
StoredRunCheck CheckStoredRun(tracking::SettingsKey& key, const RunOutputs& given = {});

// Said where a stored run cannot be finished: how to discard it, and what
// that loses.
std::string DiscardHint();

}  // namespace cli
