#pragma once
// One folder's entries through find-first/find-next, with the tests every
// file-tracking walk makes of an entry.

#include "core/handles.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace files {

// The deepest level a walk lists: the level byte of a snapshot line is
// "0" + depth and must stay one byte. Folders at this level are listed but
// not entered.
inline constexpr int kDeepestLevel = 0xFF - '0';

// The long form of a watched root to walk (core::LongPath without a trailing
// backslash), to which a walk appends "\" + name for each folder it enters.
std::wstring LongFolderPath(std::string_view root);

// Enumerates folder + "\*.*" through the wide calls, so that no path length
// or trailing dot stops it: hidden, system, read-only and folder entries
// included, volume labels left out. Opening a folder that does not exist or
// cannot be read gives no entries and raises nothing.
class FolderEntries {
public:
    // `folder` is a long path (LongFolderPath), borrowed for the call only;
    // it is left as it was.
    explicit FolderEntries(std::wstring& folder);

    // The next entry, or false when there is none left.
    bool Next();
    const WIN32_FIND_DATAW& Entry() const { return data_; }

private:
    core::FindHandle find_;
    WIN32_FIND_DATAW data_;
    bool pending_ = false;  // data_ holds the first entry, not yet handed out
};

inline bool IsFolder(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A folder that stands for another place: a junction, a symbolic link or a
// mount point. Walks list it but never enter it.
bool IsLinkedFolder(const WIN32_FIND_DATAW& entry);

// The entry's name in the process code page, appended to `out`, with CR and
// LF made blanks so that it fits on one line of a snapshot or a report.
void AppendEntryName(std::string& out, const WIN32_FIND_DATAW& entry);

}  // namespace files
