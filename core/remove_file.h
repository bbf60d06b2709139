#pragma once
// Deleting a file the program wrote itself, whatever the length of its name.

#include <string>

namespace core {

// Deletes the file; returns whether it went. A file that is not there, or
// that cannot go, is left as it is: callers that clean up go on regardless.
bool RemoveFile(const std::string& path);

}  // namespace core
