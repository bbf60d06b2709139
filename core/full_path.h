#pragma once
// A name made absolute the way the system resolves it.

#include <string>

namespace core {

// The full path of `path` relative to the current folder; `path` itself when
// the system cannot resolve it. Names past 260 characters are resolved too.
std::string FullPathName(const std::string& path);

// The same in UTF-16; empty when the system cannot resolve it.
std::wstring FullPathName(const std::wstring& path);

}  // namespace core
