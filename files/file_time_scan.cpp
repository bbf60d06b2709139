#include "files/file_time_scan.h"

#include "core/abort.h"
#include "core/text.h"
#include "files/folder_entries.h"
#include "files/folder_identity.h"
#include "files/shorten_path.h"

#include <memory>
#include <string>
#include <vector>

namespace files {
namespace {

constexpr const char* kScanningCaption = "Time-checking directory:";

bool IsZero(const FILETIME& time) {
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

// A copy keeps its old write time but gets a new creation time, so both count.
bool IsNewer(const WIN32_FIND_DATAW& entry, const FILETIME& startTime) {
    return (!IsZero(entry.ftCreationTime) &&
            ::CompareFileTime(&entry.ftCreationTime, &startTime) > 0) ||
           (!IsZero(entry.ftLastWriteTime) &&
            ::CompareFileTime(&entry.ftLastWriteTime, &startTime) > 0);
}

// One open folder of the walk, and where its path ends.
struct OpenFolder {
    OpenFolder(std::wstring& longPath, size_t pathSize)
        : entries(longPath), pathSize(pathSize), longPathSize(longPath.size()) {}
    FolderEntries entries;
    const size_t pathSize;
    const size_t longPathSize;
};

class Scanner {
public:
    Scanner(core::ResultList& result, FILETIME startTime, const core::StatusProc& status,
            const RootSet& roots)
        : result_(result), startTime_(startTime), status_(status), roots_(roots) {}

    // Scans the watched root shown as `root` and everything below it, down
    // to the recorder's deepest level. The folders being walked live on the
    // heap, one per level, so a deep tree costs no stack.
    void ScanRoot(const std::string& root, std::wstring longRoot) {
        path_ = root;
        longPath_ = std::move(longRoot);
        Enter();
        while (!open_.empty()) {
            OpenFolder& folder = *open_.back();
            if (!folder.entries.Next()) {
                open_.pop_back();
                continue;
            }
            const WIN32_FIND_DATAW& entry = folder.entries.Entry();
            const bool isFolder = IsFolder(entry);
            if (isFolder && entry.cFileName[0] == L'.') continue;
            path_.resize(folder.pathSize);
            longPath_.resize(folder.longPathSize);
            path_.append(1, '\\');
            AppendEntryName(path_, entry);
            if (IsNewer(entry, startTime_)) result_.push_back(path_);
            const int level = static_cast<int>(open_.size());
            if (isFolder && !IsLinkedFolder(entry) && level < kDeepestLevel) {
                longPath_.append(1, L'\\').append(entry.cFileName);
                // Another watched root under another name is scanned once, as that root.
                if (!roots_.IsOtherRoot(longPath_)) Enter();
            }
        }
    }

private:
    void Enter() {
        core::ReportStatus(status_, kScanningCaption, ShortenPath(path_));
        open_.push_back(std::make_unique<OpenFolder>(longPath_, path_.size()));
    }

    core::ResultList& result_;
    const FILETIME startTime_;
    const core::StatusProc& status_;
    const RootSet& roots_;
    std::string path_;       // shown and listed
    std::wstring longPath_;  // opened
    std::vector<std::unique_ptr<OpenFolder>> open_;
};

}  // namespace

void ScanFileTimes(core::ResultList& result, FILETIME startTime, core::WatchList watchList,
                   const core::StatusProc& status) {
    RootSet roots(watchList);
    Scanner scanner(result, startTime, status, roots);
    for (size_t i = 0; i < watchList.size(); ++i) {
        std::string& root = watchList[i];
        std::wstring longRoot = LongFolderPath(root);
        // A drive root (c:\) is scanned as c:, so that entries read c:\NAME.
        if (core::IsDriveRoot(root)) root.resize(2);
        roots.BeginRoot(i);
        scanner.ScanRoot(root, std::move(longRoot));
        if (core::AbortRequested()) break;
    }
}

}  // namespace files
