#include "files/snapshot_cursor.h"

#include "files/entry_order.h"

#include <algorithm>

namespace files {
namespace {

constexpr size_t kStampBytes = 4;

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
        path_.assign(line_, 1);
        rootLength_ = path_.size();
        partStarts_.clear();
        level_ = 0;
        stampLength_ = 0;
        return;
    }
    // The snapshot is trusted to come from the recorder; a line that did not
    // (a level byte below "1", a short line) still gives a path and never
    // more names than levels, so the merge goes on and ends.
    const int level = line_.empty() ? 1 : std::max(1, static_cast<unsigned char>(line_[0]) - '0');
    stampLength_ = std::min(kStampBytes, line_.empty() ? 0 : line_.size() - 1);
    std::copy_n(line_.data() + 1, stampLength_, stamp_);
    const std::string_view name =
        std::string_view(line_).substr(std::min(line_.size(), 1 + kStampBytes));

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
