#pragma once
// The one place where paths cross to the wide file calls: text in the process
// code page (UTF-8 under the manifest) to UTF-16 and back, and the \\?\ form
// that lifts the 260-character limit.

#include <string>
#include <string_view>

namespace core {

// Process code page to UTF-16, appended to `out`.
void AppendWide(std::wstring& out, std::string_view text);
std::wstring Wide(std::string_view text);

// UTF-16 to the process code page, appended to `out`.
void AppendNarrow(std::string& out, std::wstring_view text);
std::string Narrow(std::wstring_view text);

// The path as the wide file calls take it beyond 260 characters: absolute,
// "\\?\" before a drive path and "\\?\UNC\" before a share, "/" read as "\",
// "." and ".." parts resolved, doubled backslashes made one. A relative path
// is taken from the current folder (of its drive, when it names one). Names
// ending in a dot or a blank are kept as they are. A path that already
// begins with "\\?\" or "\\.\" is only converted; an empty one stays empty.
std::wstring LongPath(std::string_view path);

}  // namespace core
