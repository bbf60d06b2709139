#pragma once
// The full data of the values a registry snapshot does not hold exactly (a
// folded or untracked value, a string whose line breaks were made blanks,
// ...), kept in a side file beside the snapshot for the files that put
// values back: the snapshot stays as it is, and the side file is read only
// for the values that changed.

#include "core/text_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace registry {

// A value's type number and data bytes, as the 8-bit registry calls give them.
struct FullValue {
    uint32_t type = 0;
    std::string data;
};

// True when the snapshot's data text of a value gives back its type and
// every byte of its data (DataOfText), so the side file need not keep it.
// `data` is all of the value's data.
bool SnapshotHoldsExactly(uint32_t type, std::string_view data);

// The value that a snapshot's type number and data text stand for: a number
// as its four bytes, a string with its closing NUL, hex text as its bytes.
// Nothing for a folded or untracked text, whose data the text does not hold,
// and for a type the snapshot could not hold.
std::optional<FullValue> DataOfText(uint32_t typeNumber, std::string_view dataText);

// Writes the side file, one entry per value: the value's path as the
// comparer names it (key path, "\", value name), its type and its data.
class FullDataWriter {
public:
    // Creates the file, replacing an existing one. Raises IoError.
    explicit FullDataWriter(const std::string& path);
    void Add(std::string_view valuePath, uint32_t type, std::string_view data);
    void Close();  // raises IoError

private:
    core::TextWriter out_;
};

using FullValues = std::unordered_map<std::string, FullValue>;

// The entries of the side file at `path` whose paths are in `wanted`; the
// data of the others is skipped unread. Raises IoError when the file cannot
// be read, and CorruptSnapshot when it does not have the writer's shape.
FullValues ReadFullData(const std::string& path, const std::unordered_set<std::string>& wanted);

}  // namespace registry
