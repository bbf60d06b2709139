#include "files/folder_entries.h"

namespace files {
namespace {

// The volume-label attribute of the FAT directory entry; the find functions
// can report it for a drive root on old file systems.
constexpr DWORD kVolumeLabelAttribute = 0x8;

bool IsVolumeLabel(const WIN32_FIND_DATAA& entry) {
    return (entry.dwFileAttributes & kVolumeLabelAttribute) != 0 && !IsFolder(entry);
}

}  // namespace

FolderEntries::FolderEntries(std::string& folder) {
    const size_t keep = folder.size();
    folder += "\\*.*";
    // Basic information: the short 8.3 name is not needed and costs time to make.
    find_.Reset(::FindFirstFileExA(folder.c_str(), FindExInfoBasic, &data_, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH));
    folder.resize(keep);
    pending_ = find_.Valid();
}

bool FolderEntries::Next() {
    for (;;) {
        if (pending_) {
            pending_ = false;
        } else if (!find_ || !::FindNextFileA(find_.Get(), &data_)) {
            find_.Reset();
            return false;
        }
        if (!IsVolumeLabel(data_)) return true;
    }
}

}  // namespace files
