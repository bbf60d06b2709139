#pragma once
// The SHA-256 of a file by another route than the program's (the older
// CryptoAPI), so that a test of the program's hashes checks them against an
// independent answer.

#include <string>

namespace undotest {

// 64 lower-case hex digits; a failure of the test when the file or the
// provider cannot be used.
std::string OtherSha256(const std::string& path);

}  // namespace undotest
