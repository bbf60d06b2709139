#include "files/snapshot_cursor.h"

#include "core/corrupt_snapshot.h"
#include "core/text.h"
#include "files/entry_order.h"

#include <algorithm>

namespace files {
namespace {

constexpr size_t kStampBytes = 4;
constexpr const char* kCorruptText = "Stored directory data is corrupted";

// The bytes the recorder raises out of a stamp (a line reader would trip on them).
bool IsStampByte(unsigned char c) {
    return c != 0x00 && c != 0x08 && c != 0x09 && c != 0x0A && c != 0x0D && c != 0x1A;
}

// A name as the file system lists it: no control bytes, no separators, and
// whole characters of the code page the recorder wrote it in.
bool IsEntryName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '/') return false;
    }
    return core::IsCodePageText(name);
}

}  // namespace

SnapshotCursor::SnapshotCursor(core::TextReader& reader) : reader_(reader) {}

void SnapshotCursor::Advance() {
    if (!reader_.ReadLine(line_)) {
        path_.clear();
        rootLength_ = 0;
        partStarts_.clear();
        level_ = kEndMark;
        return;
    }
    if (!line_.empty() && line_[0] == '0') {
        if (line_.size() < 2) throw core::CorruptSnapshot(kCorruptText, reader_.Path());
        path_.assign(line_, 1);
        rootLength_ = path_.size();
        partStarts_.clear();
        level_ = 0;
        stampLength_ = 0;
        return;
    }
    CheckEntryLine();
    const int level = static_cast<unsigned char>(line_[0]) - '0';
    stampLength_ = kStampBytes;
    std::copy_n(line_.data() + 1, stampLength_, stamp_);
    const std::string_view name = std::string_view(line_).substr(1 + kStampBytes);

    // A sibling or an entry further up: cut the path back to its parent.
    if (level_ >= level && !partStarts_.empty()) {
        const size_t drop = std::min(partStarts_.size(), static_cast<size_t>(1 + level_ - level));
        const size_t keep = partStarts_.size() - drop;
        path_.resize(partStarts_[keep]);
        partStarts_.resize(keep);
    }
    if (path_.empty() || path_.back() != '\\') path_ += '\\';
    partStarts_.push_back(path_.size());
    path_.append(name);
    level_ = level;
}

void SnapshotCursor::CheckEntryLine() const {
    // An entry line lies inside a root, at most one level below the line
    // before it, with a whole stamp and a name: random bytes, a file from
    // elsewhere or a line cut short fail here instead of reaching the report.
    const int level = line_.empty() ? 0 : static_cast<unsigned char>(line_[0]) - '0';
    const bool ok =
        line_.size() > 1 + kStampBytes && !path_.empty() && level >= 1 && level <= level_ + 1 &&
        std::all_of(line_.begin() + 1, line_.begin() + 1 + kStampBytes,
                    [](char c) { return IsStampByte(static_cast<unsigned char>(c)); }) &&
        IsEntryName(std::string_view(line_).substr(1 + kStampBytes));
    if (!ok) throw core::CorruptSnapshot(kCorruptText, reader_.Path());
}

std::string_view SnapshotCursor::Part(size_t index) const {
    const size_t start = partStarts_[index];
    const size_t end = index + 1 < partStarts_.size() ? partStarts_[index + 1] - 1 : path_.size();
    return std::string_view(path_).substr(start, end - start);
}

int CompareAtSameLevel(const SnapshotCursor& a, const SnapshotCursor& b) {
    int order = CompareNames(std::string_view(a.path_).substr(0, a.rootLength_),
                             std::string_view(b.path_).substr(0, b.rootLength_));
    const size_t common = std::min(a.partStarts_.size(), b.partStarts_.size());
    for (size_t i = 0; order == 0 && i < common; ++i) order = CompareNames(a.Part(i), b.Part(i));
    if (order != 0) return order;
    if (a.partStarts_.size() != b.partStarts_.size()) {
        return a.partStarts_.size() < b.partStarts_.size() ? -1 : 1;
    }
    return 0;
}

}  // namespace files
