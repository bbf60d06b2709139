#pragma once
// One folder watched once, however many names the watch list gives it.

#include "core/lists.h"

#include <string>
#include <vector>

namespace tracking {

// The roots without those that are the same folder (by the file system's
// identity: another drive letter, a mapped drive, a short name) as an earlier
// one; each dropped root adds a note, "X is the same folder as Y and is
// watched once". Roots that cannot be opened are kept as they are.
core::WatchList WatchEachFolderOnce(const core::WatchList& roots,
                                    std::vector<std::string>* notes = nullptr);

}  // namespace tracking
