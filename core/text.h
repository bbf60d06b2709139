#pragma once
// Small text helpers shared by the engines.

#include <string>
#include <string_view>

namespace core {

// Upper case for the letters a to z only; every other byte unchanged.
std::string AsciiUpper(std::string_view text);

// Upper case by the system's own case table (not a language's rules), as
// names in the file system and the registry compare. From kernel32, so that
// no console run has to load user32 for it. In the process code page, a
// capital that the code page cannot write leaves its letter as it was.
std::string UpperCase(std::string_view text);
std::wstring UpperCase(std::wstring_view text);

// Case-insensitive equality for the letters a to z only.
bool AsciiEqualNoCase(std::string_view a, std::string_view b);

// Whether `name` matches `pattern`, in which "*" stands for any run of
// characters and "?" for one; ASCII case ignored. For one name of a path:
// the caller splits at the backslashes.
bool GlobMatchNoCase(std::string_view pattern, std::string_view name);

// The part of a path after its last "\" or ":" (the whole path when neither).
std::string_view FileNamePart(std::string_view path);

// The part of a path up to and including its last "\" or ":" (empty when neither).
std::string_view FolderPart(std::string_view path);

// A folder path with a backslash at its end (unchanged when it has one or is empty).
std::string WithTrailingBackslash(std::string path);

// A path without the backslashes (or slashes) at its end; a drive root
// ("c:\") keeps its own.
std::string WithoutTrailingBackslash(std::string path);

// Text without the blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// A drive root of the form X:\ (three characters, the letter in either case).
bool IsDriveRoot(std::string_view path);

// Turns every CR and LF of text[from...] into a blank, so that a name read
// from the system cannot end a line of a snapshot or a report early.
void BlankLineBreaks(std::string& text, size_t from = 0);

// A name without the double quotes around it, as a shortcut or a dropped
// file passes it ("C:\Program Files\x\setup.exe"); unchanged otherwise.
std::string WithoutQuotes(std::string_view name);

// Whether text is a sequence of whole characters of the process code page,
// as every name the system's "A" functions give is (ASCII text always is).
bool IsCodePageText(std::string_view text);

}  // namespace core
