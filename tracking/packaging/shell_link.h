#pragma once
// The target of a shortcut (.lnk), read from the file's own binary layout
// (the Shell Link Binary File Format) so that the console program needs no
// COM and no shell DLL.

#include <optional>
#include <string>

namespace tracking::packaging {

// The full name of the file the shortcut at `path` starts: its LinkInfo's
// local base path (with the common path suffix), else its relative path taken
// from the shortcut's folder. Nothing when the file cannot be read, is no
// shortcut or names no local target.
std::optional<std::string> ShortcutTarget(const std::string& path);

}  // namespace tracking::packaging
