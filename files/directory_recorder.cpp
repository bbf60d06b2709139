#include "files/directory_recorder.h"

#include "core/abort.h"
#include "core/text.h"
#include "core/text_file.h"
#include "files/folder_entries.h"
#include "files/folder_identity.h"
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

class Recorder {
public:
    Recorder(core::TextWriter& out, const core::StatusProc& status, const RootSet& roots)
        : out_(out), status_(status), roots_(roots), localOffset_(LocalTimeOffset()) {}

    // Lists the folder shown as `path` and opened as `longPath` (both
    // borrowed, left as they were) at `level` (1 for the entries of a
    // watched root), depth first.
    void ListFolder(std::string& path, std::wstring& longPath, int level) {
        if (level <= kDeepestStatusLevel) {
            core::ReportStatus(status_, kRecordingCaption, ShortenPath(path));
        }
        if (core::AbortRequested()) return;

        // One working list per depth, kept for the next folder at that depth.
        // A deque keeps this one in place while deeper levels are added.
        if (listings_.size() < static_cast<size_t>(level)) listings_.resize(level);
        FolderListing& listing = listings_[level - 1];
        listing.Clear();
        Gather(longPath, level, listing);
        listing.Sort();
        WriteAndDescend(path, longPath, level, listing);
        listing.Clear();
    }

private:
    void Gather(std::wstring& longPath, int level, FolderListing& listing) {
        FolderEntries entries(longPath);
        while (entries.Next()) {
            const WIN32_FIND_DATAW& entry = entries.Entry();
            if (entry.cFileName[0] == L'.') continue;
            const bool folder = IsFolder(entry);
            const uint32_t size = folder ? 0 : entry.nFileSizeLow;
            const bool enter = folder && !IsLinkedFolder(entry) && level < kDeepestLevel;
            name_.clear();
            AppendEntryName(name_, entry);
            listing.Add(name_, entry.cFileName,
                        StampValue(entry.ftLastWriteTime, size, localOffset_), folder, enter);
        }
    }

    void WriteAndDescend(std::string& path, std::wstring& longPath, int level,
                         const FolderListing& listing) {
        for (const ListedEntry& entry : listing.Entries()) {
            const std::string_view name = listing.Name(entry);
            line_.assign(1, static_cast<char>('0' + level));
            char stamp[4];
            EncodeStamp(entry.stamp, stamp);
            line_.append(stamp, 4).append(name).append("\r\n");
            out_.Write(line_);
            if (entry.enter) {
                const size_t keep = path.size();
                const size_t keepLong = longPath.size();
                path.append(1, '\\').append(name);
                longPath.append(1, L'\\').append(listing.WideName(entry));
                // Another watched root under another name (C:\ seen again
                // inside Z:\) is recorded once, as that root.
                if (!roots_.IsOtherRoot(longPath)) ListFolder(path, longPath, level + 1);
                path.resize(keep);
                longPath.resize(keepLong);
            }
        }
    }

    core::TextWriter& out_;
    const core::StatusProc& status_;
    const RootSet& roots_;
    const int64_t localOffset_;
    std::deque<FolderListing> listings_;
    std::string name_;
    std::string line_;
};

}  // namespace

void RecordDirectories(const std::string& snapshotPath, core::WatchList watchList,
                       const core::StatusProc& status) {
    core::TextWriter out(snapshotPath);
    RootSet roots(watchList);
    Recorder recorder(out, status, roots);
    std::string path;
    for (size_t i = 0; i < watchList.size(); ++i) {
        const std::string& root = watchList[i];
        if (core::AbortRequested()) break;
        roots.BeginRoot(i);
        out.WriteLine("0" + root);
        // A drive root (c:\) is listed as c:, so that entries read c:\NAME.
        path.assign(root, 0, core::IsDriveRoot(root) ? 2 : root.size());
        std::wstring longPath = LongFolderPath(root);
        recorder.ListFolder(path, longPath, 1);
    }
    out.Close();
}

}  // namespace files
