#include "files/directory_comparer.h"

#include "core/abort.h"
#include "core/text.h"
#include "core/text_file.h"
#include "files/shorten_path.h"
#include "files/snapshot_cursor.h"

namespace files {
namespace {

constexpr const char* kComparingCaption = "Comparing directory:";
// Status lines for root lines and the two levels below them only.
constexpr int kDeepestStatusLevel = 2;

enum class Side { Before, After, Both };

// Which cursor holds the entry that comes first. A deeper entry comes before
// a shallower one: it is content of a folder that the other side has already
// passed. An exhausted side holds the end mark, below every level, so the
// other side's remaining entries come first.
Side First(const SnapshotCursor& before, const SnapshotCursor& after) {
    if (before.Level() < after.Level()) return Side::After;
    if (before.Level() > after.Level()) return Side::Before;
    const int order = CompareAtSameLevel(before, after);
    if (order < 0) return Side::Before;
    if (order > 0) return Side::After;
    return Side::Both;
}

}  // namespace

void CompareDirectories(const std::string& beforePath, const std::string& afterPath,
                        core::ResultList& added, core::ResultList& deleted,
                        core::ResultList& changed, const core::StatusProc& status) {
    added.clear();
    deleted.clear();
    changed.clear();
    core::TextReader beforeFile(beforePath);
    core::TextReader afterFile(afterPath);
    SnapshotCursor before(beforeFile);
    SnapshotCursor after(afterFile);

    // Each step takes the entry that comes first:
    //   before first: only in the before snapshot -> deleted, advance before
    //   after first:  only in the after snapshot  -> added, advance after
    //   same entry:   stamps differ -> changed; advance both
    // Both cursors start in the same start state, which the first step takes
    // as one entry and so reads the first line of each file.
    while (before.Level() != SnapshotCursor::kEndMark ||
           after.Level() != SnapshotCursor::kEndMark) {
        if (status && before.Level() <= kDeepestStatusLevel) {
            status(kComparingCaption, ShortenPath(before.Path()));
        }
        if (core::AbortRequested()) return;
        switch (First(before, after)) {
            case Side::Before:
                deleted.push_back(before.Path());
                before.Advance();
                break;
            case Side::After:
                added.push_back(after.Path());
                after.Advance();
                break;
            case Side::Both:
                if (before.Stamp() != after.Stamp()) changed.push_back(before.Path());
                before.Advance();
                after.Advance();
                break;
        }
    }
}

void RemoveSystemFiles(core::ResultList& list) {
    static constexpr std::string_view kSystemFiles[] = {
        "386SPART.PAR", "WIN386.SWP", "PAGEFILE.SYS", "USER.DAT",
        "USER.DA0",     "SYSTEM.DAT", "SYSTEM.DA0",
    };
    std::erase_if(list, [](const std::string& line) {
        const std::string_view name = core::FileNamePart(line);
        for (std::string_view systemFile : kSystemFiles) {
            if (name == systemFile) return true;
        }
        return false;
    });
}

}  // namespace files
