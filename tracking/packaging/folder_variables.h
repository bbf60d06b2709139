#pragma once
// Full names written with the system's folder variables (%ProgramFiles%,
// %LocalAppData%, ...), as package managers and device management write
// install places that differ from machine to machine, and back.

#include <string>

namespace tracking::packaging {

// `path` with the longest folder variable that holds it put in its place (the
// variables' values are this machine's); `path` as it is when none does.
std::string WithFolderVariable(const std::string& path);

// `text` with its %VARIABLES% replaced by their values on this machine.
std::string Expanded(const std::string& text);

// Whether `path` is `folder` or lies inside it (letter case ignored).
bool IsInside(const std::string& path, const std::string& folder);

}  // namespace tracking::packaging
