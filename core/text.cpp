/*
 * Helpers for letter case, path parts, quotes, blanks and name patterns. Case is handled in two
 * strengths: byte by byte for a to z, and through UTF-16 and the system's table for other text.
 * FileNamePart, FolderPart and TrimBlanks return views into the caller's text, which must outlive
 * them.
 */
#include "core/text.h"

#include "core/long_path.h"

#include <windows.h>

#include <algorithm>

namespace core {
namespace {

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Index just past the last backslash or colon, so folder and name part join back to the whole
// path: "c:\a\b.txt" is cut at 5, "c:x" at 2. A forward slash does not cut.
size_t FolderEnd(std::string_view path) {
    size_t cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? 0 : cut + 1;
}

}  // namespace

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAscii(c);
    return upper;
}

std::wstring UpperCase(std::wstring_view text) {
    std::wstring upper(text);
    const int length = static_cast<int>(text.size());
    // The result must have as many units as the source, which lets the narrow overload compare
    // both texts index by index. An empty text skips the call, which rejects length 0.
    if (length > 0 && ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), length,
                                      upper.data(), length, nullptr, nullptr, 0) != length) {
        upper = text;
    }
    return upper;
}

std::string UpperCase(std::string_view text) {
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return AsciiUpper(text);
    }
    const std::wstring wide = Wide(text);
    std::wstring upper = UpperCase(std::wstring_view(wide));
    // Narrow would turn a capital missing from the code page into a lookalike or a default
    // character, so each changed unit is tried alone first. UTF-8 can write them all, and the call
    // refuses the `lossy` argument for it.
    if (::GetACP() != CP_UTF8) {
        for (size_t i = 0; i < upper.size(); ++i) {
            if (upper[i] == wide[i]) continue;
            char bytes[8];
            BOOL lossy = FALSE;
            if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &upper[i], 1, bytes,
                                      sizeof bytes, nullptr, &lossy) <= 0 ||
                lossy) {
                upper[i] = wide[i];
            }
        }
    }
    return Narrow(upper);
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    }
    return true;
}

std::string_view FileNamePart(std::string_view path) {
    return path.substr(FolderEnd(path));
}

std::string_view FolderPart(std::string_view path) {
    return path.substr(0, FolderEnd(path));
}

std::string WithTrailingBackslash(std::string path) {
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

// Stops at three characters: "c:\\" loses one backslash and stays "c:\".
std::string WithoutTrailingBackslash(std::string path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsDriveRoot(std::string_view path) {
    return path.size() == 3 &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
           path[1] == ':' && path[2] == '\\';
}

void BlankLineBreaks(std::string& text, size_t from) {
    std::replace_if(
        text.begin() + std::min(from, text.size()), text.end(),
        [](char c) { return c == '\r' || c == '\n'; }, ' ');
}

std::string WithoutQuotes(std::string_view name) {
    // A lone quote is both front and back; the size check keeps size() - 2 from wrapping.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        name = name.substr(1, name.size() - 2);
    }
    return std::string(name);
}

bool IsCodePageText(std::string_view text) {
    // Most names are plain ASCII: no need to ask the system.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return true;
    }
    // With MB_ERR_INVALID_CHARS a broken sequence makes the call return 0 instead of a substitute
    // character.
    return ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(),
                                 static_cast<int>(text.size()), nullptr, 0) > 0;
}

bool GlobMatchNoCase(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) return name.empty();
    if (pattern.front() == '*') {
        // Tries each run length from empty to the whole name. For "*c" on "bc", skip 0 fails on
        // 'b' and skip 1 matches "c".
        for (size_t skip = 0; skip <= name.size(); ++skip) {
            if (GlobMatchNoCase(pattern.substr(1), name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    if (pattern.front() != '?' && !AsciiEqualNoCase(pattern.substr(0, 1), name.substr(0, 1)))
        return false;
    return GlobMatchNoCase(pattern.substr(1), name.substr(1));
}

}  // namespace core
