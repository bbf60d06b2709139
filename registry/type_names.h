#pragma once
// The names of registry data types, as the report prints them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace registry {

// The name of a type given as "unknown" for a type the snapshot could not hold.
inline constexpr std::string_view kUnknownTypeName = "unknown";

// "REG_SZ", "REG_DWORD", ... for the types the system defines; "type N" for
// any other number; "unknown" for nothing.
std::string TypeName(std::optional<uint32_t> type);

// The registry data type of a value entry from its snapshot type number and
// data text. The recorder raises the number by 16 for a fold, whose text is
// always 16 hex pairs, and never folds a number; a number of 16 or more with
// any other text is a type of that number. Nothing for the mark of a type
// the type character could not hold (kOtherTypeCharacter): the snapshot
// does not know which it was.
std::optional<uint32_t> RegistryType(uint32_t typeNumber, std::string_view dataText);

}  // namespace registry
