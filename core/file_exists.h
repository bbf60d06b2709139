#pragma once
// Whether a name stands for an existing file or folder.

#include <string>

namespace core {

// True for an existing file; a folder does not count.
bool IsExistingFile(const std::string& path);

// True for an existing folder or drive root.
bool IsExistingFolder(const std::string& path);

// True when a file or a folder of that name exists.
bool IsExistingName(const std::string& path);

}  // namespace core
