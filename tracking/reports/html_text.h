#pragma once
// Text for an HTML page.

#include <string>
#include <string_view>

namespace tracking {

// UTF-8 text as HTML character data or an attribute value: & < > " ' as
// entities, and each control character (below U+0020 but the tab, and
// U+007F) as its visible picture (U+2400 + code, U+2421 for DEL), so that
// a name holding one shows where it is.
std::string HtmlEscape(std::string_view utf8);

}  // namespace tracking
