#include "files/folder_identity.h"

#include "core/handles.h"
#include "files/folder_entries.h"

#include <algorithm>

namespace files {

std::optional<FolderIdentity> IdentifyFolder(const std::wstring& longPath) {
    // "\\?\c:" names the volume itself; its root folder is "\\?\c:\".
    if (!longPath.empty() && longPath.back() == L':') return IdentifyFolder(longPath + L'\\');
    // A folder opens as a handle only with the backup-semantics flag; no
    // access is asked, so a folder that cannot be listed still has an identity.
    core::FileHandle handle(
        ::CreateFileW(longPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || !::GetFileInformationByHandle(handle.Get(), &info)) return std::nullopt;
    return FolderIdentity{info.dwVolumeSerialNumber,
                          (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

std::optional<FolderIdentity> IdentifyFolder(std::string_view path) {
    return IdentifyFolder(LongFolderPath(path));
}

bool SameFolder(std::string_view a, std::string_view b) {
    const std::optional<FolderIdentity> first = IdentifyFolder(a);
    return first && first == IdentifyFolder(b);
}

RootSet::RootSet(const std::vector<std::string>& roots) {
    // A single root has no other root to meet.
    if (roots.size() < 2) return;
    for (const std::string& root : roots) roots_.push_back(IdentifyFolder(root));
    for (size_t i = 0; i < roots_.size(); ++i) {
        for (size_t j = i + 1; j < roots_.size(); ++j) {
            if (roots_[i] && roots_[j] && roots_[i]->volume == roots_[j]->volume)
                volumeShared_ = true;
        }
    }
}

bool RootSet::IsWatchedRoot(const std::wstring& longPath) const {
    if (!volumeShared_) return false;
    const std::optional<FolderIdentity> folder = IdentifyFolder(longPath);
    return folder && std::find(roots_.begin(), roots_.end(), folder) != roots_.end();
}

bool IsWatchedRootBelow(const std::wstring& longPath, const WIN32_FIND_DATAW& entry,
                        const RootSet& roots) {
    if (!roots.SharesAVolume()) return false;
    return roots.IsWatchedRoot(longPath + L'\\' + entry.cFileName);
}

}  // namespace files
