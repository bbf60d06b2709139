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

    // Starts the walk of roots[i]: only roots on its volume can lie inside it.
    void BeginRoot(size_t i);
    // True when the folder at `longPath`, met inside the current root, is
    // another watched root. Asks the file system only when some other root
    // shares the current root's volume.
    bool IsOtherRoot(const std::wstring& longPath) const;

private:
    std::vector<std::optional<FolderIdentity>> roots_;
    std::vector<FolderIdentity> candidates_;  // the other roots on the current root's volume
};

}  // namespace files
