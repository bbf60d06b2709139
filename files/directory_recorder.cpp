#include "files/directory_recorder.h"

#include "core/abort.h"
#include "core/text_file.h"
#include "files/folder_entries.h"
#include "files/folder_listing.h"
#include "files/shorten_path.h"
#include "files/stamp.h"

#include <deque>

namespace files {
namespace {

constexpr const char* kRecordingCaption = "Recording directory:";
// Status lines for the watched folder and two levels below it only: every
// status line repaints the window.
constexpr int kDeepestStatusLevel = 3;
// The level byte is "0" + depth and must stay one byte.
constexpr int kDeepestLevel = 0xFF - '0';

class Recorder {
public:
    Recorder(core::TextWriter& out, const core::StatusProc& status)
        : out_(out), status_(status), localOffset_(LocalTimeOffset()) {}

    // Lists folder `path` (borrowed, left as it was) at `level` (1 for the
    // entries of a watched root), depth first.
    void ListFolder(std::string& path, int level) {
        if (level <= kDeepestStatusLevel) {
            core::ReportStatus(status_, kRecordingCaption, ShortenPath(path));
        }
        if (core::AbortRequested()) return;

        // One working list per depth, kept for the next folder at that depth.
        // A deque keeps this one in place while deeper levels are added.
        if (listings_.size() < static_cast<size_t>(level)) listings_.resize(level);
        FolderListing& listing = listings_[level - 1];
        listing.Clear();
        Gather(path, level, listing);
        listing.Sort();
        WriteAndDescend(path, level, listing);
        listing.Clear();
    }

private:
    void Gather(std::string& path, int level, FolderListing& listing) {
        FolderEntries entries(path);
        while (entries.Next()) {
            const WIN32_FIND_DATAA& entry = entries.Entry();
            if (entry.cFileName[0] == '.') continue;
            const bool folder = IsFolder(entry);
            const uint32_t size = folder ? 0 : entry.nFileSizeLow;
            const bool enter = folder && !IsLinkedFolder(entry) && level < kDeepestLevel;
            listing.Add(entry.cFileName, StampValue(entry.ftLastWriteTime, size, localOffset_),
                        folder, enter);
        }
    }

    void WriteAndDescend(std::string& path, int level, const FolderListing& listing) {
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
                ListFolder(path, level + 1);
                path.resize(keep);
            }
        }
    }

    core::TextWriter& out_;
    const core::StatusProc& status_;
    const int64_t localOffset_;
    std::deque<FolderListing> listings_;
    std::string line_;
};

}  // namespace

void RecordDirectories(const std::string& snapshotPath, core::WatchList watchList,
                       const core::StatusProc& status) {
    core::TextWriter out(snapshotPath);
    Recorder recorder(out, status);
    std::string path;
    for (const std::string& root : watchList) {
        if (core::AbortRequested()) break;
        out.WriteLine("0" + root);
        // A drive root (c:\) is listed as c:, so that entries read c:\NAME.
        path.assign(root, 0, root.size() == 3 ? 2 : root.size());
        recorder.ListFolder(path, 1);
    }
    out.Close();
}

}  // namespace files
