#pragma once
// Discarding a stored run that the user gives up: one that cannot be
// finished (a watched folder gone, a value missing), or any other. Both
// front ends call it and say the same loss in their own words around it.

#include "tracking/settings/settings_key.h"
#include "tracking/model/work_file_set.h"

#include <string_view>

namespace tracking {

// What is lost with a discarded run, said before the user chooses and after.
inline constexpr std::string_view kDiscardedRunLoss =
    "its before-pictures are lost, and the installation it watched can no longer be reported";

// Erases "Survival" from `key`, then deletes every work file of the run
// (`files`, named as its resume would name them): the pictures of both
// phases, the full data of its registry values and the record of its quiet
// look. Raises RegistryError when "Survival" cannot be erased; the work files
// are then kept, and the run stays stored as it was.
void DiscardStoredRun(SettingsKey& key, const WorkFileSet& files);

}  // namespace tracking
