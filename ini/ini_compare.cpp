#include "ini/ini_compare.h"

#include "core/locale_compare.h"
#include "core/text_file.h"
#include "ini/ini_order.h"
#include "ini/ini_records.h"
#include "ini/ini_snapshot_check.h"

#include <string_view>
#include <utility>

namespace ini {
namespace {

// The line one side of the merge looks at. A finished side holds the end
// mark, which sorts above every line, so the other side's lines come first.
struct IniCursor {
    explicit IniCursor(const std::string& path) : reader(path), check(path) {}

    core::TextReader reader;
    IniSnapshotCheck check;
    bool atEnd = false;
    std::string line;
    std::string key;    // empty for a section line and at the end
    std::string value;  // empty for a section line and at the end
};

void SplitKeyAndValue(IniCursor& side) {
    std::string_view tail = side.line;
    size_t close = tail.find(']');
    if (close != std::string_view::npos) tail.remove_prefix(close + 1);
    tail = tail.substr(0, kTailLength);
    size_t equals = tail.find('=');
    side.key = tail.substr(0, equals);
    side.value = equals == std::string_view::npos ? std::string_view() : tail.substr(equals + 1);
}

void ReadIniSnapshotLine(IniCursor& side) {
    if (side.atEnd) return;
    if (!side.reader.ReadLine(side.line)) {
        side.atEnd = true;
        side.key.clear();
        side.value.clear();
        return;
    }
    side.check.Check(side.line);
    SplitKeyAndValue(side);
}

int CompareCursors(const IniCursor& before, const IniCursor& after) {
    if (before.atEnd || after.atEnd) {
        return static_cast<int>(before.atEnd) - static_cast<int>(after.atEnd);
    }
    return CompareIniLines(before.line, after.line);
}

// Two different lines are one key changed when both have the same key name.
bool SameKey(const IniCursor& before, const IniCursor& after) {
    return !before.key.empty() && !after.key.empty() && core::LocaleEqual(before.key, after.key);
}

}  // namespace

void CompareIniFiles(const std::string& beforePath, const std::string& afterPath,
                     core::ResultList& keysAdded, core::ResultList& keysDeleted,
                     core::ResultList& keysChanged, core::ResultList& sectionsAdded,
                     core::ResultList& sectionsDeleted) {
    for (core::ResultList* list :
         {&keysAdded, &keysDeleted, &keysChanged, &sectionsAdded, &sectionsDeleted}) {
        list->clear();
    }
    core::ChangeRecords records;
    // The lists keep what was found before a failure, as the records do.
    auto fill = [&] {
        IniLists lists = IniListsOf(records);
        keysAdded = std::move(lists[0]);
        keysDeleted = std::move(lists[1]);
        keysChanged = std::move(lists[2]);
        sectionsAdded = std::move(lists[3]);
        sectionsDeleted = std::move(lists[4]);
    };
    try {
        CompareIniRecords(beforePath, afterPath, {}, records);
    } catch (...) {
        fill();
        throw;
    }
    fill();
}

void CompareIniRecords(const std::string& beforePath, const std::string& afterPath,
                       std::string_view item, core::ChangeRecords& records) {
    records.clear();
    IniCursor before(beforePath);
    IniCursor after(afterPath);
    ReadIniSnapshotLine(before);
    ReadIniSnapshotLine(after);

    // Three cases per step, in snapshot order:
    //   before below after: the before line is gone, unless the after line is
    //                       the same key with another value (changed);
    //   equal:              unchanged, both move on;
    //   before above after: the after line is new, unless it is the same key
    //                       as the before line with another value (changed).
    // Each step consumes at least one line.
    while (!before.atEnd || !after.atEnd) {
        int order = CompareCursors(before, after);
        if (order == 0) {
            ReadIniSnapshotLine(before);
            ReadIniSnapshotLine(after);
        } else if (SameKey(before, after)) {
            // The new value as far as the comparison reads it, as the report prints it.
            records.push_back(EntryRecord(before.line, core::Change::Changed, item));
            records.back().newData = after.value;
            ReadIniSnapshotLine(before);
            ReadIniSnapshotLine(after);
        } else if (order < 0) {
            records.push_back(EntryRecord(before.line, core::Change::Deleted, item));
            ReadIniSnapshotLine(before);
        } else {
            records.push_back(EntryRecord(after.line, core::Change::Added, item));
            ReadIniSnapshotLine(after);
        }
    }
}

}  // namespace ini
