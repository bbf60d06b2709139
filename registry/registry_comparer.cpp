#include "registry/registry_comparer.h"

#include "core/abort.h"
#include "core/report_section.h"
#include "core/text_file.h"
#include "registry/registry_report.h"
#include "registry/snapshot_entry.h"
#include "registry/snapshot_format.h"
#include "registry/type_names.h"

#include <utility>

namespace registry {
namespace {

constexpr std::string_view kStatusCaption = "Comparing Registry keys:";
// Status lines for the roots, the two levels below them, and the end of the before file.
constexpr int kDeepestStatusLevel = 2;

core::ChangeRecord EntryRecord(const SnapshotEntry& entry, core::Change change) {
    core::ChangeRecord record;
    record.kind = entry.IsValue() ? core::EntryKind::RegistryValue : core::EntryKind::RegistryKey;
    record.change = change;
    record.path = JoinPath(entry.path);
    record.root = entry.path.front();
    if (!entry.IsValue()) return record;
    record.name = entry.path.back();
    const bool after = change == core::Change::Added;
    (after ? record.newData : record.oldData) = entry.data;
    (after ? record.newType : record.oldType) = static_cast<uint32_t>(entry.TypeNumber());
    (after ? record.newDataInexact : record.oldDataInexact) = entry.nameKind != kValueNameKind;
    record.nameBlanked = entry.nameKind == kBlankedNameKind;
    return record;
}

// A value whose data text differs has changed; one whose text is the same
// in another type has too: a text that looks alike in two types (the string
// "42" and the number 42) still reads differently to every program.
bool ValueChanged(const SnapshotEntry& before, const SnapshotEntry& after, core::Change& change) {
    if (before.data != after.data) {
        change = core::Change::Changed;
        return true;
    }
    const auto from = static_cast<uint32_t>(before.TypeNumber());
    const auto to = static_cast<uint32_t>(after.TypeNumber());
    if (!before.IsValue() || RegistryType(from, before.data) == RegistryType(to, after.data)) {
        return false;
    }
    change = core::Change::TypeChanged;
    return true;
}

}  // namespace

void CompareRegistry(const std::string& beforePath, const std::string& afterPath,
                     core::ResultList& keysAdded, core::ResultList& keysDeleted,
                     core::ResultList& valuesChanged, core::ResultList& valuesAdded,
                     core::ResultList& valuesDeleted, const core::StatusProc& status) {
    core::ChangeRecords records;
    // The lists keep what was found before a failure, as the records do.
    auto fill = [&] {
        RegistryLists lists = RegistryListsOf(records);
        keysAdded = std::move(lists[0]);
        keysDeleted = std::move(lists[1]);
        valuesChanged = std::move(lists[2]);
        valuesAdded = std::move(lists[3]);
        valuesDeleted = std::move(lists[4]);
    };
    try {
        CompareRegistryRecords(beforePath, afterPath, records, status);
    } catch (...) {
        fill();
        throw;
    }
    fill();
}

void CompareRegistryRecords(const std::string& beforePath, const std::string& afterPath,
                            core::ChangeRecords& records, const core::StatusProc& status) {
    records.clear();
    core::TextReader beforeFile(beforePath);
    core::TextReader afterFile(afterPath);
    SnapshotEntry before;
    SnapshotEntry after;
    ReadSnapshotEntry(beforeFile, before);
    ReadSnapshotEntry(afterFile, after);

    // Three cases, as in any merge of two sorted lists:
    //   before comes first -> only in the before file: deleted;
    //   after comes first  -> only in the after file: added;
    //   the same entry     -> a value whose data text or type differs: changed.
    // A side that has ended compares as coming last.
    while (!before.path.empty() || !after.path.empty()) {
        if (core::AbortRequested()) return;
        if (status && before.level <= kDeepestStatusLevel) {
            status(std::string(kStatusCaption), JoinPath(before.path));
        }
        int order = ComparePaths(before, after);
        if (order < 0) {
            records.push_back(EntryRecord(before, core::Change::Deleted));
            ReadSnapshotEntry(beforeFile, before);
        } else if (order > 0) {
            records.push_back(EntryRecord(after, core::Change::Added));
            ReadSnapshotEntry(afterFile, after);
        } else {
            core::Change change{};
            if (ValueChanged(before, after, change)) {
                core::ChangeRecord& record = records.emplace_back(EntryRecord(before, change));
                record.newData = after.data;
                record.newType = static_cast<uint32_t>(after.TypeNumber());
                record.newDataInexact = after.nameKind != kValueNameKind;
                record.nameBlanked = record.nameBlanked || after.nameKind == kBlankedNameKind;
            }
            ReadSnapshotEntry(beforeFile, before);
            ReadSnapshotEntry(afterFile, after);
        }
    }
}

}  // namespace registry
