#include "files/folder_entries.h"

#include "core/long_path.h"
#include "core/text.h"

namespace files {
namespace {

// The volume-label attribute of the FAT directory entry; the find functions
// can report it for a drive root on old file systems.
constexpr DWORD kVolumeLabelAttribute = 0x8;

bool IsVolumeLabel(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & kVolumeLabelAttribute) != 0 && !IsFolder(entry);
}

}  // namespace

std::wstring LongFolderPath(std::string_view root) {
    std::wstring folder = core::LongPath(root);
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

FolderEntries::FolderEntries(std::wstring& folder) {
    const size_t keep = folder.size();
    folder += L"\\*.*";
    // Basic information: the short 8.3 name is not needed and costs time to make.
    find_.Reset(::FindFirstFileExW(folder.c_str(), FindExInfoBasic, &data_, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH));
    folder.resize(keep);
    pending_ = find_.Valid();
}

bool FolderEntries::Next() {
    for (;;) {
        if (pending_) {
            pending_ = false;
        } else if (!find_ || !::FindNextFileW(find_.Get(), &data_)) {
            find_.Reset();
            return false;
        }
        if (!IsVolumeLabel(data_)) return true;
    }
}

bool IsLinkedFolder(const WIN32_FIND_DATAW& entry) {
    if (!IsFolder(entry) || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return false;
    }
    // The find data carries the reparse tag. Only name surrogates (symbolic
    // links, junctions, mount points) show a tree that lives elsewhere and
    // can point back up this one; other reparse points, such as cloud-file
    // placeholders and deduplicated folders, are ordinary folders and are
    // entered. No reparse point has the tag 0, yet Wine gives 0 for a Linux
    // symbolic link: a folder whose tag is not told is taken for a link.
    const DWORD tag = entry.dwReserved0;
    return tag == 0 || IsReparseTagNameSurrogate(tag);
}

void AppendEntryName(std::string& out, const WIN32_FIND_DATAW& entry) {
    const size_t start = out.size();
    core::AppendNarrow(out, entry.cFileName);
    core::BlankLineBreaks(out, start);
}

}  // namespace files
