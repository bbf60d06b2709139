#pragma once
// Names in the process code page as UTF-8, for the reports that programs and
// browsers read.

#include <string>
#include <string_view>

namespace core {

// The text as valid UTF-8. Names are in the process code page: when that is
// UTF-8 the text is checked, otherwise it is converted from it. A byte that
// does not begin a valid character there (a stray continuation byte, a
// sequence cut short, an overlong or surrogate form, a byte the code page
// does not define) becomes U+FFFD, one per byte, and the rest goes on.
std::string ToUtf8(std::string_view text);

// The same for text already meant as UTF-8, whatever the code page.
std::string ValidUtf8(std::string_view text);

// UTF-8 text with each control character (below U+0020 but the tab, and
// U+007F) shown as its visible picture (U+2400 + code, U+2421 for DEL):
// a name holding an escape sequence or a line break shows where it is and
// cannot act on the console or the page.
std::string WithControlPictures(std::string_view utf8);
// The picture of one control byte, appended to `out`; false for any other byte.
bool AppendControlPicture(std::string& out, char c);

}  // namespace core
