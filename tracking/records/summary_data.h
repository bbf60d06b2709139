#pragma once
// What the install summary shows of a registry value's data: the data
// itself, read from the full-data side file when the snapshot holds only a
// digest of it, or "digest only" when neither holds it.

#include "registry/full_data.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tracking {

inline constexpr std::string_view kDigestOnly = "digest only";

// The value's data: the side file's entry when `full` holds one for `path`,
// else the snapshot's type number and data text when they hold all of it;
// nothing for a digest.
std::optional<registry::FullValue> SummaryDataOf(const registry::FullValues& full,
                                                 const std::string& path, uint32_t typeNumber,
                                                 const std::string& dataText);

// The data as the summary shows it: a string without its closing NUL, each
// string of a multi-string on its own, a number as the snapshot writes it,
// other data as hex bytes.
std::vector<std::string> ShownData(const registry::FullValue& value);

// The strings of a value of a string type; nothing for other types.
std::optional<std::string> StringOf(const registry::FullValue& value);

}  // namespace tracking
