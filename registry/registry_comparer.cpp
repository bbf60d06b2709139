#include "registry/registry_comparer.h"

#include "core/abort.h"
#include "core/text_file.h"
#include "registry/snapshot_entry.h"
#include "registry/type_names.h"
#include "registry/value_data.h"

#include <windows.h>

#include <utility>

namespace registry {
namespace {

constexpr std::string_view kStatusCaption = "Comparing Registry keys:";
// Status lines for the roots, the two levels below them, and the end of the before file.
constexpr int kDeepestStatusLevel = 2;

// A key goes to the key list by its path; a value to the value list as path="data".
void ListEntry(const SnapshotEntry& entry, core::ResultList& keys, core::ResultList& values) {
    if (!entry.IsValue()) {
        keys.push_back(JoinPath(entry.path));
    } else {
        values.push_back(JoinPath(entry.path) + "=\"" + entry.data + "\"");
    }
}

// Chosen by the before entry's type: a folded text can only say that it changed.
std::string ChangeMessage(const SnapshotEntry& before, const SnapshotEntry& after) {
    const std::string head = "Value \"" + before.path.back() + "\": ";
    const int type = before.TypeNumber();
    if (type == int{kFoldedTypeOffset + REG_SZ} || type == int{kFoldedTypeOffset + REG_EXPAND_SZ}) {
        return head + "string data changed";
    }
    if (type >= int{kFoldedTypeOffset}) return head + "binary data changed";
    return head + "from \"" + before.data + "\" to \"" + after.data + "\"";
}

// The registry data type of a value entry. The recorder raises the number by
// 16 for a fold, whose text is always 16 hex pairs, and never folds a number;
// a number of 16 or more with any other text is a type of that number.
uint32_t RegistryType(const SnapshotEntry& value) {
    constexpr size_t kFoldTextLength = 3 * kFoldWidth - 1;
    const auto number = static_cast<uint32_t>(value.TypeNumber());
    if (number < kFoldedTypeOffset || value.data.size() != kFoldTextLength) return number;
    const uint32_t folded = number - kFoldedTypeOffset;
    return folded == REG_DWORD || folded == REG_DWORD_BIG_ENDIAN ? number : folded;
}

// The report line of a value whose data text is the same on both sides; empty
// when its type is the same too. A text that looks alike in two types (the
// string "42" and the number 42) still reads differently to every program.
std::string TypeChangeMessage(const SnapshotEntry& before, const SnapshotEntry& after) {
    const uint32_t from = RegistryType(before);
    const uint32_t to = RegistryType(after);
    if (!before.IsValue() || from == to) return {};
    return "Value \"" + before.path.back() + "\": type changed from " + TypeName(from) + " to " +
           TypeName(to);
}

}  // namespace

void CompareRegistry(const std::string& beforePath, const std::string& afterPath,
                     core::ResultList& keysAdded, core::ResultList& keysDeleted,
                     core::ResultList& valuesChanged, core::ResultList& valuesAdded,
                     core::ResultList& valuesDeleted, const core::StatusProc& status) {
    for (core::ResultList* list :
         {&keysAdded, &keysDeleted, &valuesChanged, &valuesAdded, &valuesDeleted}) {
        list->clear();
    }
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
            ListEntry(before, keysDeleted, valuesDeleted);
            ReadSnapshotEntry(beforeFile, before);
        } else if (order > 0) {
            ListEntry(after, keysAdded, valuesAdded);
            ReadSnapshotEntry(afterFile, after);
        } else {
            if (before.data != after.data) {
                valuesChanged.push_back(JoinParentPath(before.path));
                valuesChanged.push_back(ChangeMessage(before, after));
            } else if (std::string typeChange = TypeChangeMessage(before, after);
                       !typeChange.empty()) {
                valuesChanged.push_back(JoinParentPath(before.path));
                valuesChanged.push_back(std::move(typeChange));
            }
            ReadSnapshotEntry(beforeFile, before);
            ReadSnapshotEntry(afterFile, after);
        }
    }
}

}  // namespace registry
