#include "files/file_time_scan.h"

#include "core/abort.h"
#include "files/folder_entries.h"
#include "files/shorten_path.h"

#include <string>

namespace files {
namespace {

constexpr const char* kScanningCaption = "Time-checking directory:";

bool IsZero(const FILETIME& time) {
    return time.dwLowDateTime == 0 && time.dwHighDateTime == 0;
}

// A copy keeps its old write time but gets a new creation time, so both count.
bool IsNewer(const WIN32_FIND_DATAA& entry, const FILETIME& startTime) {
    return (!IsZero(entry.ftCreationTime) &&
            ::CompareFileTime(&entry.ftCreationTime, &startTime) > 0) ||
           (!IsZero(entry.ftLastWriteTime) &&
            ::CompareFileTime(&entry.ftLastWriteTime, &startTime) > 0);
}

class Scanner {
public:
    Scanner(core::ResultList& result, FILETIME startTime, const core::StatusProc& status)
        : result_(result), startTime_(startTime), status_(status) {}

    // Scans folder `path` (borrowed, left as it was) and everything below it.
    void ScanFolder(std::string& path) {
        core::ReportStatus(status_, kScanningCaption, ShortenPath(path));
        FolderEntries entries(path);
        while (entries.Next()) {
            const WIN32_FIND_DATAA& entry = entries.Entry();
            const bool folder = IsFolder(entry);
            if (folder && entry.cFileName[0] == '.') continue;
            const size_t keep = path.size();
            path.append(1, '\\').append(entry.cFileName);
            if (IsNewer(entry, startTime_)) result_.push_back(path);
            if (folder && !IsLinkedFolder(entry)) ScanFolder(path);
            path.resize(keep);
        }
    }

private:
    core::ResultList& result_;
    const FILETIME startTime_;
    const core::StatusProc& status_;
};

}  // namespace

void ScanFileTimes(core::ResultList& result, FILETIME startTime, core::WatchList watchList,
                   const core::StatusProc& status) {
    Scanner scanner(result, startTime, status);
    for (std::string& root : watchList) {
        // A drive root (c:\) is scanned as c:, so that entries read c:\NAME.
        if (root.size() == 3) root.resize(2);
        scanner.ScanFolder(root);
        if (core::AbortRequested()) break;
    }
}

}  // namespace files
