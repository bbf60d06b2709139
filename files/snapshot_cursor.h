#pragma once
// Reads a directory snapshot forward, one entry at a time, rebuilding each
// entry's full path from its root line and its ancestors' names.

#include "core/text_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace files {

class SnapshotCursor {
public:
    static constexpr int kEndMark = -1;  // below every real level

    // Starts before the first line: empty path, level 0, stamp of four blanks.
    explicit SnapshotCursor(core::TextReader& reader);

    // Reads the next line; at the end of the file the level becomes kEndMark
    // and the path empty. Raises core::IoError when the file cannot be read,
    // core::CorruptSnapshot ("Stored directory data is corrupted") for a line
    // the recorder cannot have written there.
    void Advance();

    int Level() const { return level_; }  // 0 for a root line
    const std::string& Path() const { return path_; }
    // The root line's text the entry lies below (the whole path on a root line).
    std::string_view Root() const { return std::string_view(path_).substr(0, rootLength_); }
    std::string_view Stamp() const { return std::string_view(stamp_, stampLength_); }

    // The order of two entries of equal level: their roots, then their names
    // one by one, each by the order the recorder sorts a folder in.
    friend int CompareAtSameLevel(const SnapshotCursor& a, const SnapshotCursor& b);

private:
    void CheckEntryLine() const;
    std::string_view Part(size_t index) const;

    core::TextReader& reader_;
    std::string line_;
    std::string path_;
    size_t rootLength_ = 0;
    std::vector<size_t> partStarts_;  // where each name below the root begins in path_
    int level_ = 0;
    char stamp_[4] = {' ', ' ', ' ', ' '};
    size_t stampLength_ = 4;
};

}  // namespace files
