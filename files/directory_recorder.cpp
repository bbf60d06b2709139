#include "files/directory_recorder.h"

#include "core/abort.h"
#include "core/text.h"
#include "core/text_file.h"
#include "files/folder_entries.h"
#include "files/folder_identity.h"
#include "files/folder_listing.h"
#include "files/folders_ahead.h"
#include "files/shorten_path.h"
#include "files/stamp.h"

namespace files {
namespace {

constexpr const char* kRecordingCaption = "Recording directory:";
// Status lines for the watched folder and two levels below it only: every
// status line repaints the window.
constexpr int kDeepestStatusLevel = 3;

// One folder's entries in snapshot order. Runs on the listing threads, so it
// keeps its working text in a local.
// A folder that is another watched root under another name (C:\ seen again
// inside Z:\) is not entered: it is recorded once, as that root.
void GatherSorted(std::wstring& longPath, int level, const RootSet& roots,
                  FolderListing& listing) {
    FolderEntries entries(longPath);
    std::string name;
    while (entries.Next()) {
        const WIN32_FIND_DATAW& entry = entries.Entry();
        if (entry.cFileName[0] == L'.') continue;
        const bool folder = IsFolder(entry);
        const uint64_t size =
            folder ? 0 : (static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        const bool enter = folder && !IsLinkedFolder(entry) && level < kDeepestLevel &&
                           !IsWatchedRootBelow(longPath, entry, roots);
        name.clear();
        AppendEntryName(name, entry);
        listing.Add(name, entry.cFileName, StampValue(entry.ftLastWriteTime, size),
                    folder, enter);
    }
    listing.Sort();
}

// Writes the snapshot in its order; the folders it reaches are listed by
// FoldersAhead, on other threads when there are any.
class Recorder {
public:
    Recorder(core::TextWriter& out, FoldersAhead& ahead, const core::StatusProc& status)
        : out_(out), ahead_(ahead), status_(status) {}

    // Writes the content of `folder`, shown as `path` (borrowed, left as it
    // was), at `level` (1 for the entries of a watched root), depth first.
    void ListFolder(std::string& path, const FoldersAhead::FolderPtr& folder, int level) {
        if (level <= kDeepestStatusLevel) {
            core::ReportStatus(status_, kRecordingCaption, ShortenPath(path));
        }
        if (core::AbortRequested()) return;
        WriteAndDescend(path, folder, level, ahead_.Take(folder));
    }

private:
    void WriteAndDescend(std::string& path, const FoldersAhead::FolderPtr& folder, int level,
                         const FolderListing& listing) {
        size_t entered = 0;
        for (const ListedEntry& entry : listing.Entries()) {
            const std::string_view name = listing.Name(entry);
            line_.assign(1, static_cast<char>('0' + level));
            char stamp[4];
            EncodeStamp(entry.stamp, stamp);
            line_.append(stamp, 4).append(name).append("\r\n");
            out_.Write(line_);
            if (entry.enter) {
                const size_t keep = path.size();
                path.append(1, '\\').append(name);
                FoldersAhead::FolderPtr child = ahead_.Child(folder, entered++);
                ListFolder(path, child, level + 1);
                ahead_.Release(std::move(child));
                path.resize(keep);
            }
        }
    }

    core::TextWriter& out_;
    FoldersAhead& ahead_;
    const core::StatusProc& status_;
    std::string line_;
};

}  // namespace

void RecordDirectories(const std::string& snapshotPath, core::WatchList watchList,
                       const core::StatusProc& status, ListingAhead listingAhead) {
    core::TextWriter out(snapshotPath);
    const RootSet roots(watchList);
    FoldersAhead ahead(
        [&roots](std::wstring& longPath, int level, FolderListing& listing) {
            GatherSorted(longPath, level, roots, listing);
        },
        listingAhead);
    Recorder recorder(out, ahead, status);
    std::string path;
    for (const std::string& root : watchList) {
        if (core::AbortRequested()) break;
        out.WriteLine("0" + root);
        // A drive root (c:\) is listed as c:, so that entries read c:\NAME.
        path.assign(root, 0, core::IsDriveRoot(root) ? 2 : root.size());
        FoldersAhead::FolderPtr folder = ahead.Root(LongFolderPath(root));
        recorder.ListFolder(path, folder, 1);
        ahead.Release(std::move(folder));
    }
    out.Close();
}

}  // namespace files
