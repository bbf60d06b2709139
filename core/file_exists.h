#pragma once
// Whether a name stands for an existing file.

#include <string>

namespace core {

// True for an existing file; a folder does not count.
bool IsExistingFile(const std::string& path);

}  // namespace core
