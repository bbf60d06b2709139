#pragma once
// The short text form of a value's data in a registry snapshot.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace registry {

// What snapshots of earlier versions held for data of 32768 bytes or more,
// which they did not convert; such data is folded now like all long data.
inline constexpr std::string_view kOver32KText = "Binary data over 32K - changes not tracked";
// Strings up to this many bytes are written as text.
inline constexpr size_t kLongestTextString = 255;
// Longer data is folded to this many bytes.
inline constexpr size_t kFoldWidth = 16;
// A folded value's type number is raised by this much.
inline constexpr uint32_t kFoldedTypeOffset = 16;

// The hex text of one or more bytes of data: the XOR fold to 16 bytes from
// 17 bytes on (raising `type` by 16), else every byte.
std::string HexOfData(std::string_view data, uint32_t& type);

// The type character of a registry type, raised by 16 when the data is
// folded: '2' + the raised number, or the character for a type the
// character cannot hold (kOtherTypeCharacter) from 205 on.
char TypeCharacter(uint32_t type, bool folded);

// How a snapshot holds a value's data text, for readers of the reports.
enum class DataForm { Text, Number, Hex, Folded, Untracked };
// From the snapshot type number (raised by 16 for a fold) and the data text.
DataForm DataFormOf(uint32_t typeNumber, std::string_view dataText);

// The value-data line of one value: depth character, type character, data
// text. `data` holds all the value's bytes.
std::string ValueDataText(uint32_t type, std::string_view data, char depth);

}  // namespace registry
