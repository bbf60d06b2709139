#pragma once
// The display form of a path for the detail line of the status page.

#include <string>
#include <string_view>

namespace files {

inline constexpr size_t kShortPathLength = 30;

// At most 30 bytes: the path itself when shorter than that; otherwise its
// leading folders and its last part joined by "\..\" (or "c:..\" after a
// drive root), cut to 27 bytes plus "..." when still too long. Never cuts a
// UTF-8 character in two. Display only: nothing is opened by this form.
std::string ShortenPath(std::string_view path);

}  // namespace files
