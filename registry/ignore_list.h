#pragma once
// Which branches the registry recorder leaves out: the program's own settings
// key in every user's branch, and the branches the user chose to ignore.

#include <string>
#include <string_view>
#include <vector>

namespace registry {

// Any key whose full path contains this text (letters as they are) is skipped.
inline constexpr std::string_view kOwnSettingsKey = "Software\\Kestrelworks\\Sentrix\\1";

// An ignore-list item as the settings store keeps it: the letters a to z in upper case.
std::string UpperCaseBranch(std::string_view branch);

// True when the key (root name followed by the path below it) lies in the
// program's own settings key.
bool IsOwnSettingsKey(std::string_view fullPath);

// True when the key's path, upper-cased, equals an item of the ignore list
// character for character (no prefix match, no wildcard).
bool IsIgnoredKey(std::string_view fullPath, const std::vector<std::string>& ignoreList);

}  // namespace registry
