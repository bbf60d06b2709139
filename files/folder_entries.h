#pragma once
// One folder's entries through find-first/find-next, with the tests every
// file-tracking walk makes of an entry.

#include "core/handles.h"

#include <windows.h>

#include <string>

namespace files {

// Enumerates folder + "\*.*": hidden, system, read-only and folder entries
// included, volume labels left out. Opening a folder that does not exist or
// cannot be read gives no entries and raises nothing.
class FolderEntries {
public:
    // `folder` is borrowed for the call only; it is left as it was.
    explicit FolderEntries(std::string& folder);

    // The next entry, or false when there is none left.
    bool Next();
    const WIN32_FIND_DATAA& Entry() const { return data_; }

private:
    core::FindHandle find_;
    WIN32_FIND_DATAA data_;
    bool pending_ = false;  // data_ holds the first entry, not yet handed out
};

inline bool IsFolder(const WIN32_FIND_DATAA& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A folder that is a junction, a symbolic link or a mount point. Walks list
// it but never enter it: a link can point back up the tree and loop until
// the path limit, and it shows the same files again under another path.
inline bool IsLinkedFolder(const WIN32_FIND_DATAA& entry) {
    return IsFolder(entry) && (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace files
