/*
 * Makes UTF-8 text fit for HTML content and quoted attributes: markup characters become entities,
 * and control characters become visible Unicode symbols.
 */
#include "tracking/html_text.h"

namespace tracking {

std::string HtmlEscape(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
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
        // The unsigned value matters here: where char is signed, the bytes of longer UTF-8
        // sequences would be negative and count as control characters. A line feed (0x0A) becomes
        // E2 90 8A.
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            // U+2400 + code is E2 90 80+code; U+2421 is E2 90 A1.
            out += "\xE2\x90";
            out += static_cast<char>(byte == 0x7F ? 0xA1 : 0x80 + byte);
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace tracking
