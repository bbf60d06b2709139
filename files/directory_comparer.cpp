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

std::string StampHex(std::string_view stamp) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string hex;
    for (char byte : stamp) {
        hex += kHexDigits[static_cast<unsigned char>(byte) >> 4];
        hex += kHexDigits[static_cast<unsigned char>(byte) & 15];
    }
    return hex;
}

void AddRecord(core::ChangeRecords& records, core::Change change, const SnapshotCursor& entry) {
    core::ChangeRecord& record = records.emplace_back();
    record.kind = core::EntryKind::FileOrFolder;
    record.change = change;
    record.path = entry.Path();
    record.root = entry.Root();
}

bool IsSystemFile(std::string_view path) {
    static constexpr std::string_view kSystemFiles[] = {
        "386SPART.PAR", "WIN386.SWP", "PAGEFILE.SYS", "USER.DAT",
        "USER.DA0",     "SYSTEM.DAT", "SYSTEM.DA0",
    };
    const std::string_view name = core::FileNamePart(path);
    for (std::string_view systemFile : kSystemFiles) {
        if (name == systemFile) return true;
    }
    return false;
}

}  // namespace

void CompareDirectories(const std::string& beforePath, const std::string& afterPath,
                        core::ResultList& added, core::ResultList& deleted,
                        core::ResultList& changed, const core::StatusProc& status) {
    added.clear();
    deleted.clear();
    changed.clear();
    core::ChangeRecords records;
    // The lists keep what was found before a failure, as the records do.
    auto fill = [&] {
        for (const core::ChangeRecord& record : records) {
            core::ResultList& list = record.change == core::Change::Added     ? added
                                     : record.change == core::Change::Deleted ? deleted
                                                                              : changed;
            list.push_back(record.path);
        }
    };
    try {
        CompareDirectoryRecords(beforePath, afterPath, records, status);
    } catch (...) {
        fill();
        throw;
    }
    fill();
}

void CompareDirectoryRecords(const std::string& beforePath, const std::string& afterPath,
                             core::ChangeRecords& records, const core::StatusProc& status) {
    records.clear();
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
                AddRecord(records, core::Change::Deleted, before);
                records.back().oldData = StampHex(before.Stamp());
                before.Advance();
                break;
            case Side::After:
                AddRecord(records, core::Change::Added, after);
                records.back().newData = StampHex(after.Stamp());
                after.Advance();
                break;
            case Side::Both:
                if (before.Stamp() != after.Stamp()) {
                    AddRecord(records, core::Change::Changed, before);
                    records.back().oldData = StampHex(before.Stamp());
                    records.back().newData = StampHex(after.Stamp());
                }
                before.Advance();
                after.Advance();
                break;
        }
    }
}

void RemoveSystemFiles(core::ResultList& list) {
    std::erase_if(list, [](const std::string& line) { return IsSystemFile(line); });
}

void RemoveSystemFiles(core::ChangeRecords& records) {
    std::erase_if(records, [](const core::ChangeRecord& record) {
        return record.change != core::Change::Deleted && IsSystemFile(record.path);
    });
}

}  // namespace files
