#include "core/utf8.h"

#include <windows.h>

namespace core {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 character at the start of `text`, or 0.
size_t ValidCharacterLength(std::string_view text) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80;   // bounds of the second byte: no overlong form,
    unsigned char high = 0xBF;  // no surrogate, nothing above U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

void AppendWideAsUtf8(std::string& out, const wchar_t* wide, int length) {
    if (length <= 0) return;
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    const size_t start = out.size();
    out.resize(start + size);
    ::WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data() + start, size, nullptr, nullptr);
}

// Converts a run of code-page text; false when the code page rejects it.
bool AppendConverted(std::string& out, std::string_view text) {
    if (text.empty()) return true;
    const int length = static_cast<int>(text.size());
    const int wideLength =
        ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (wideLength <= 0) return false;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(),
                          wideLength);
    AppendWideAsUtf8(out, wide.data(), wideLength);
    return true;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = ValidCharacterLength(text);
        if (length == 0) {
            out += kReplacement;
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

std::string ToUtf8(std::string_view text) {
    if (::GetACP() == CP_UTF8) return ValidUtf8(text);
    std::string out;
    if (AppendConverted(out, text)) return out;
    // Byte by byte, so that one undefined byte costs only itself; a double-
    // byte code page's pairs are tried as pairs first.
    out.clear();
    while (!text.empty()) {
        const size_t pair = ::IsDBCSLeadByte(static_cast<BYTE>(text[0])) && text.size() > 1 ? 2 : 1;
        if (AppendConverted(out, text.substr(0, pair))) {
            text.remove_prefix(pair);
        } else {
            out += kReplacement;
            text.remove_prefix(1);
        }
    }
    return out;
}

bool AppendControlPicture(std::string& out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 0x20 || c == '\t') && byte != 0x7F) return false;
    // U+2400 + code is E2 90 80+code; U+2421 is E2 90 A1.
    out += "\xE2\x90";
    out += static_cast<char>(byte == 0x7F ? 0xA1 : 0x80 + byte);
    return true;
}

std::string WithControlPictures(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        if (!AppendControlPicture(out, c)) out += c;
    }
    return out;
}

}  // namespace core
