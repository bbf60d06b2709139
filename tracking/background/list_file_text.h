#pragma once
// The text of a list file as the programs' names are spelled: in the process
// code page. A list saved as UTF-16 (Notepad's "Unicode") is converted, with
// or without its byte order mark; one that cannot be is refused by name.

#include <string>
#include <string_view>

namespace tracking {

enum class ListEncoding { EightBit, Utf16Le, Utf16Be };

// How the file's bytes are written: UTF-16 by its byte order mark, or, without
// one, by its zero bytes (8-bit text has none; UTF-16 text of ASCII
// characters has one in every other byte). Otherwise 8-bit, a UTF-8 mark
// included.
ListEncoding DetectListEncoding(std::string_view bytes);

// The file's text in the process code page, a UTF-8 or UTF-16 mark dropped.
// Raises BackgroundListError naming `name` for UTF-16 that is cut short or
// broken and for a character the code page lacks (with its line), and
// core::IoError when the file cannot be read.
std::string ReadListFile(const std::string& path);
// The same from the file's bytes.
std::string ListFileText(std::string_view bytes, const std::string& name);

}  // namespace tracking
