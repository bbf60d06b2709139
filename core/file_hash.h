#pragma once
// The SHA-256 of a file's contents, from the system's own cryptography
// provider.

#include <string>

namespace core {

// The SHA-256 of the file at `path` (any length; \\?\ is added as needed),
// as 64 lower-case hex digits. Raises IoError naming `path` when the file
// cannot be opened or read.
std::string FileSha256(const std::string& path);

}  // namespace core
