#pragma once
// The short text form of a value's data in a registry snapshot.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace registry {

inline constexpr std::string_view kOver32KText = "Binary data over 32K - changes not tracked";
// Data of this many bytes or more is not converted at all.
inline constexpr size_t kUntrackedSize = 32768;
// Strings up to this many bytes are written as text.
inline constexpr size_t kLongestTextString = 255;
// Longer data is folded to this many bytes.
inline constexpr size_t kFoldWidth = 16;
// A folded value's type number is raised by this much.
inline constexpr uint32_t kFoldedTypeOffset = 16;

// The hex text of one or more bytes of data: "Binary data over 32K - changes
// not tracked" from 32768 bytes on (only `size` is looked at then), the XOR
// fold to 16 bytes from 17 bytes on (raising `type` by 16), else every byte.
std::string HexOfData(std::string_view data, size_t size, uint32_t& type);

// The type character of a (possibly raised) type number: '2' + type, modulo
// 256. A number whose character would fall below '2' (and so could pass for a
// kind character or a line end) is written as REG_NONE, folded or not.
char TypeCharacter(uint32_t type, bool folded);

// How a snapshot holds a value's data text, for readers of the reports.
enum class DataForm { Text, Number, Hex, Folded, Untracked };
// From the snapshot type number (raised by 16 for a fold) and the data text.
DataForm DataFormOf(uint32_t typeNumber, std::string_view dataText);

// The value-data line of one value: depth character, type character, data
// text. `data` holds the value's bytes; when `size` is kUntrackedSize or more
// it may be empty, since such data is not converted.
std::string ValueDataText(uint32_t type, std::string_view data, size_t size, char depth);

}  // namespace registry
