#pragma once
// A whole file's bytes, as the JSON readers parse them.

#include <string>

namespace tracking::packaging {

// The contents of the file at `path` (any length; \\?\ added as needed).
// Raises IoError naming `path` when it cannot be opened or read.
std::string ReadWholeFile(const std::string& path);

}  // namespace tracking::packaging
