#pragma once
// A name made absolute the way the system resolves it.

#include <string>

namespace core {

// The full path of `path` relative to the current folder; `path` itself when
// the system cannot resolve it.
std::string FullPathName(const std::string& path);

}  // namespace core
