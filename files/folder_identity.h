#pragma once
// Which folder a path leads to, by the file system's identity (volume serial
// and file index), not by its spelling: one folder under two drive letters,
// a mapped drive or a short name is one folder.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

struct FolderIdentity {
    DWORD volume = 0;
    uint64_t index = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// The identity of the folder at `longPath` (a LongFolderPath); nothing when
// it cannot be opened.
std::optional<FolderIdentity> IdentifyFolder(const std::wstring& longPath);
std::optional<FolderIdentity> IdentifyFolder(std::string_view path);

// True when both paths lead to one existing folder, however they spell it.
bool SameFolder(std::string_view a, std::string_view b);

// The watched roots by identity, for a walk that must not enter one root from
// inside another (the recorder and the file-time scan).
class RootSet {
public:
    explicit RootSet(const std::vector<std::string>& roots);

    // True when the folder at `longPath`, met inside any root, is a watched
    // root: the walk records it there as an entry and leaves its content to
    // that root. Asks the file system only when two roots share a volume.
    // Safe on several threads at once (the listing threads).
    bool IsWatchedRoot(const std::wstring& longPath) const;
    bool SharesAVolume() const { return volumeShared_; }

private:
    std::vector<std::optional<FolderIdentity>> roots_;
    bool volumeShared_ = false;  // two roots lie on one volume
};

// True when the folder `entry` of the folder at `longPath` is a watched root
// of `roots` (its long path is made only when two roots share a volume).
bool IsWatchedRootBelow(const std::wstring& longPath, const WIN32_FIND_DATAW& entry,
                        const RootSet& roots);

}  // namespace files
