#include "files/file_time_scan.h"

#include "core/abort.h"
#include "core/text.h"
#include "files/folder_entries.h"
#include "files/folder_identity.h"
#include "files/folder_listing.h"
#include "files/folders_ahead.h"
#include "files/shorten_path.h"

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

// One folder's entries in the order the file system gives them, each marked
// new (stamp 1) or not. Runs on the listing threads.
void GatherTimes(std::wstring& longPath, int level, FILETIME startTime, const RootSet& roots,
                 FolderListing& listing) {
    FolderEntries entries(longPath);
    std::string name;
    while (entries.Next()) {
        const WIN32_FIND_DATAW& entry = entries.Entry();
        const bool isFolder = IsFolder(entry);
        if (isFolder && entry.cFileName[0] == L'.') continue;
        // Another watched root under another name is scanned once, as that root.
        const bool enter = isFolder && !IsLinkedFolder(entry) && level < kDeepestLevel &&
                           !IsWatchedRootBelow(longPath, entry, roots);
        name.clear();
        AppendEntryName(name, entry);
        listing.Add(name, entry.cFileName, IsNewer(entry, startTime) ? 1 : 0, isFolder, enter);
    }
}

// One open folder of the walk: its listing, the next entry, where its path ends.
struct OpenFolder {
    FoldersAhead::FolderPtr folder;
    const FolderListing* listing;
    size_t next;
    size_t entered;
    size_t pathSize;
};

class Scanner {
public:
    Scanner(core::ChangeRecords& records, FoldersAhead& ahead, const core::StatusProc& status)
        : records_(records), ahead_(ahead), status_(status) {}

    // Scans the watched root shown as `root` and everything below it, down
    // to the recorder's deepest level. The folders being walked live on the
    // heap, one per level, so a deep tree costs no stack.
    void ScanRoot(const std::string& root, const std::string& watchedRoot, std::wstring longRoot) {
        path_ = root;
        watchedRoot_ = watchedRoot;
        Enter(ahead_.Root(std::move(longRoot)));
        while (!open_.empty()) {
            OpenFolder& open = open_.back();
            const std::vector<ListedEntry>& entries = open.listing->Entries();
            if (open.next == entries.size()) {
                ahead_.Release(std::move(open.folder));
                open_.pop_back();
                continue;
            }
            const ListedEntry& entry = entries[open.next++];
            path_.resize(open.pathSize);
            path_.append(1, '\\').append(open.listing->Name(entry));
            if (entry.stamp != 0) AddRecord();
            if (entry.enter) Enter(ahead_.Child(open.folder, open.entered++));
        }
    }

private:
    void AddRecord() {
        core::ChangeRecord& record = records_.emplace_back();
        record.change = core::Change::AddedOrChanged;
        record.path = path_;
        record.root = watchedRoot_;
    }

    void Enter(FoldersAhead::FolderPtr folder) {
        core::ReportStatus(status_, kScanningCaption, ShortenPath(path_));
        const FolderListing& listing = ahead_.Take(folder);
        open_.push_back({std::move(folder), &listing, 0, 0, path_.size()});
    }

    core::ChangeRecords& records_;
    FoldersAhead& ahead_;
    const core::StatusProc& status_;
    std::string watchedRoot_;
    std::string path_;  // shown and listed
    std::vector<OpenFolder> open_;
};

}  // namespace

void ScanFileTimes(core::ResultList& result, FILETIME startTime, core::WatchList watchList,
                   const core::StatusProc& status, ListingAhead listingAhead) {
    core::ChangeRecords records;
    ScanFileTimeRecords(records, startTime, std::move(watchList), status, listingAhead);
    for (core::ChangeRecord& record : records) result.push_back(std::move(record.path));
}

void ScanFileTimeRecords(core::ChangeRecords& records, FILETIME startTime,
                         core::WatchList watchList, const core::StatusProc& status,
                         ListingAhead listingAhead) {
    const RootSet roots(watchList);
    FoldersAhead ahead(
        [startTime, &roots](std::wstring& longPath, int level, FolderListing& listing) {
            GatherTimes(longPath, level, startTime, roots, listing);
        },
        listingAhead);
    Scanner scanner(records, ahead, status);
    for (const std::string& root : watchList) {
        std::wstring longRoot = LongFolderPath(root);
        // A drive root (c:\) is scanned as c:, so that entries read c:\NAME.
        const std::string shown = core::IsDriveRoot(root) ? root.substr(0, 2) : root;
        scanner.ScanRoot(shown, root, std::move(longRoot));
        if (core::AbortRequested()) break;
    }
}

}  // namespace files
