#pragma once
// The registry snapshot recorder: every key and value below HKEY_USERS and
// HKEY_LOCAL_MACHINE, with a short text of each value's data, in one text file
// sorted as the comparer merges it.

#include "core/listing_ahead.h"
#include "core/status.h"

#include <string>
#include <string_view>
#include <vector>

namespace registry {

// Writes the snapshot file baseName + extension (the extension cut to four
// characters), leaving out the program's settings key and the branches of
// `ignoreList` (upper-case full key paths). Stops early, with a complete file,
// when the abort check says so. Raises IoError when the file cannot be
// created; any later failure leaves error lines in the file, shows the error
// message box and is raised again. With `fullDataPath`, the full data of
// every value whose data text does not hold it exactly goes to that side
// file too (registry/full_data.h). The keys are read ahead of the writing on
// the threads `ahead` gives; the files are the same with any number of them.
void RecordRegistry(const std::string& baseName, std::string_view extension,
                    const std::vector<std::string>& ignoreList, const core::StatusProc& status,
                    const std::string& fullDataPath = {},
                    core::ListingAhead ahead = core::MachineListingAhead());

}  // namespace registry
