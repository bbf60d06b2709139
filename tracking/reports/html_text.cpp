/*
 * Escapes text in one pass over its bytes, the markup characters here and the control characters
 * through core::AppendControlPicture.
 */
#include "tracking/reports/html_text.h"

#include "core/utf8.h"

namespace tracking {

std::string HtmlEscape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Going byte by byte cannot split a character: in UTF-8 the bytes of a multibyte sequence are
    // all 0x80 or above, so none matches a case below.
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '\'':
                out += "&#39;";
                continue;
            default:
                break;
        }
        if (!core::AppendControlPicture(out, c)) out += c;
    }
    return out;
}

}  // namespace tracking
