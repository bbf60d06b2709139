#include "tracking/settings/stored_run_discard.h"

#include "tracking/model/work_file_cleanup.h"
#include "tracking/settings/stored_run.h"

namespace tracking {

void DiscardStoredRun(SettingsKey& key, const WorkFileSet& files) {
    // The stored run goes first: work files without it are only left over,
    // a stored run without its work files could never be finished. The
    // delete itself says nothing when it may not: the section's look does.
    EraseStoredRun(key);
    if (key.SectionExists(kSurvivalSection))
        throw RegistryError("Failed to delete key " + key.Path() + "\\" +
                            std::string(kSurvivalSection));
    DeleteWorkFiles(files);
}

}  // namespace tracking
