/*
 * Reads a snapshot forward, one entry at a time, and tells which of two entries comes first in a
 * merge. A line holds only its level and its own name, so ReadSnapshotEntry builds the full path
 * from the entry read before it, and the caller must pass the same entry back for each read of a
 * file. ComparePaths relies on the paths built this way.
 */
#include "registry/snapshot_entry.h"

#include "registry/snapshot_format.h"
#include "registry/snapshot_order.h"

namespace registry {
namespace {

constexpr int kEndLevel = -1;

int Sign(int comparison) {
    return comparison < 0 ? -1 : (comparison > 0 ? 1 : 0);
}

// The line holds a depth character and a kind character at least.
void RequireShape(const core::TextReader& file, bool ok) {
    if (!ok) throw CorruptSnapshot(file.Path());
}

}  // namespace

void ReadSnapshotEntry(core::TextReader& file, SnapshotEntry& entry) {
    std::string line;
    if (!file.ReadLine(line)) {
        // The empty path alone marks the end; kind and data keep what the last entry left.
        entry.path.clear();
        entry.level = kEndLevel;
        return;
    }
    RequireShape(file, line.size() >= 2);
    const char depth = line[0];
    entry.data.clear();
    if (depth == '0') {
        entry.path.assign(1, line.substr(2));
        entry.level = 0;
        entry.kind = kKeyKind;
        return;
    }

    // An entry lies at most one level below the key before it, and never below a value.
    const int level = LevelOf(depth);
    // `entry` still describes the previous entry here. After a key with three names the next level
    // may be 3; after a value with three names it may be 2. At the start the path is empty, so the
    // first line must be a root.
    const size_t deepestAllowed =
        entry.IsValue() && !entry.path.empty() ? entry.path.size() - 1 : entry.path.size();
    RequireShape(file, level > 0 && static_cast<size_t>(level) <= deepestAllowed);
    const char kind = line[1];
    RequireShape(file, kind == kKeyKind || kind == kValueNameKind || kind == kInexactValueKind ||
                           kind == kBlankedNameKind);
    // The check above means this can only shorten the path: after ROOT\A\B, a key C at level 1
    // keeps ROOT and gives ROOT\C.
    entry.path.resize(level);
    entry.path.push_back(line.substr(2));
    entry.level = level;
    entry.kind = kind;
    // A key leaves nameKind from an earlier value, so it counts only when IsValue() holds.
    if (kind == kKeyKind) return;
    entry.nameKind = kind;

    // A value-name line is followed at once by its value-data line.
    RequireShape(file, file.ReadLine(line) && line.size() >= 2 &&
                           line[0] == static_cast<char>(depth + 1) &&
                           static_cast<unsigned char>(line[1]) >= kFirstTypeCharacter);
    // The type character replaces the name line's kind and makes IsValue() true; '3' gives type
    // number 1.
    entry.kind = line[1];
    entry.data.assign(line, 2);
}

int ComparePaths(const SnapshotEntry& before, const SnapshotEntry& after) {
    const auto& b = before.path;
    const auto& a = after.path;
    if (b.empty() || a.empty()) return b.empty() == a.empty() ? 0 : (b.empty() ? 1 : -1);
    // The side with more names is still inside a subtree the other has left: ROOT\A\x goes before
    // ROOT\B, so A is finished first.
    if (b.size() != a.size()) return b.size() < a.size() ? 1 : -1;

    const size_t last = b.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        int names = i == 0 ? CompareRootNames(b[i], a[i]) : CompareKeyNames(b[i], a[i]);
        if (names != 0) return Sign(names);
    }
    if (last == 0) return Sign(CompareRootNames(b[0], a[0]));
    if (before.IsValue() != after.IsValue()) return before.IsValue() ? -1 : 1;
    return Sign(before.IsValue() ? CompareValueNames(b[last], a[last])
                                 : CompareKeyNames(b[last], a[last]));
}

namespace {

std::string JoinFirst(const std::vector<std::string>& path, size_t count) {
    std::string joined;
    for (size_t i = 0; i < count; ++i) {
        if (i != 0) joined += '\\';
        joined += path[i];
    }
    return joined;
}

}  // namespace

std::string JoinPath(const std::vector<std::string>& path) {
    return JoinFirst(path, path.size());
}

std::string JoinParentPath(const std::vector<std::string>& path) {
    return path.size() <= 1 ? std::string() : JoinFirst(path, path.size() - 1);
}

}  // namespace registry
