#pragma once
// One entry of a registry snapshot as the comparer sees it, read strictly
// forward, and the order in which two entries are merged.

#include "core/corrupt_snapshot.h"
#include "core/text_file.h"

#include <string>
#include <vector>

namespace registry {

// A registry snapshot that does not have the shape the recorder writes.
class CorruptSnapshot : public core::CorruptSnapshot {
public:
    explicit CorruptSnapshot(std::string path = {})
        : core::CorruptSnapshot("Stored Registry data is corrupted", std::move(path)) {}
};

struct SnapshotEntry {
    // The root's name, the key names below it, and for a value its name last
    // ("@" for the default value). Empty once the file has ended.
    std::vector<std::string> path;
    // '0' for a key or root; the type character for a value.
    char kind = '0';
    // The data text of a value; empty for a key.
    std::string data;
    // The entry's level ('0' stands for level 0); -1 once the file has ended.
    int level = 0;
    // A value's name-line kind: whether its lines give it back exactly
    // (registry/snapshot_format.h).
    char nameKind = '1';

    bool IsValue() const { return static_cast<unsigned char>(kind) > '1'; }
    // The registry data type, raised by 16 when the data text is a fold.
    int TypeNumber() const { return static_cast<unsigned char>(kind) - '2'; }
};

// Reads the next entry (a value's name line and data line together). Raises
// CorruptSnapshot for a line the recorder cannot have written there, IoError
// when the file cannot be read.
void ReadSnapshotEntry(core::TextReader& file, SnapshotEntry& entry);

// -1 when `before` comes first in snapshot order, 1 when `after` does, 0 for
// the same entry. An ended side comes last; of two entries of different depth
// the deeper comes first (the merge never holds a key and an entry below it
// at once); within a key, values come before subkeys.
int ComparePaths(const SnapshotEntry& before, const SnapshotEntry& after);

// The names joined with single backslashes; empty for an empty list.
std::string JoinPath(const std::vector<std::string>& path);
// The same without the last name; empty for one name or none.
std::string JoinParentPath(const std::vector<std::string>& path);

}  // namespace registry
