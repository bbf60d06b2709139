#include "tracking/background/list_file_text.h"

#include "core/text_file.h"
#include "tracking/background/background_list.h"

#include <windows.h>

#include <string>

namespace tracking {
namespace {

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw BackgroundListError(name + ": the list is written in UTF-16 and " + why +
                              "; save it as ANSI or UTF-8 text");
}

std::wstring Utf16Units(std::string_view bytes, bool bigEndian) {
    std::wstring units(bytes.size() / 2, L'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return units;
}

// The line (from 1) that holds the unit at `index`.
size_t LineOf(const std::wstring& units, size_t index) {
    size_t line = 1;
    for (size_t i = 0; i < index && i < units.size(); ++i)
        if (units[i] == L'\n') ++line;
    return line;
}

// Whether every surrogate is half of a pair; `bad` is the first that is not.
bool SurrogatesPaired(const std::wstring& units, size_t& bad) {
    for (size_t i = 0; i < units.size(); ++i) {
        const wchar_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            bad = i;
            return false;
        }
    }
    return true;
}

// The units in the process code page, one line at a time so that a character
// the code page lacks is named by its line. UTF-8 spells every character, and
// takes neither the best-fit flag nor the question of a lacking one.
std::string InCodePage(const std::wstring& units, const std::string& name) {
    const bool utf8 = ::GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    std::string text;
    size_t start = 0;
    while (start < units.size()) {
        size_t end = units.find(L'\n', start);
        end = end == std::wstring::npos ? units.size() : end + 1;
        const int count = static_cast<int>(end - start);
        BOOL lacking = FALSE;
        BOOL* asked = utf8 ? nullptr : &lacking;
        const int size = ::WideCharToMultiByte(CP_ACP, flags, units.data() + start, count, nullptr,
                                               0, nullptr, asked);
        std::string line(static_cast<size_t>(size > 0 ? size : 0), '\0');
        if (size <= 0 || lacking ||
            ::WideCharToMultiByte(CP_ACP, flags, units.data() + start, count, line.data(), size,
                                  nullptr, asked) != size) {
            Refuse(name, "line " + std::to_string(LineOf(units, start)) +
                             " holds a character this system's code page lacks");
        }
        text += line;
        start = end;
    }
    return text;
}

}  // namespace

ListEncoding DetectListEncoding(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") return ListEncoding::Utf16Le;
    if (bytes.substr(0, 2) == "\xFE\xFF") return ListEncoding::Utf16Be;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return ListEncoding::EightBit;
    // Without a mark: zero bytes only where UTF-16 puts the high half of ASCII
    // characters, the list's own words and paths being ASCII.
    size_t evenZeros = 0;
    size_t oddZeros = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 == 0 ? evenZeros : oddZeros);
    if (evenZeros + oddZeros == 0 || bytes.size() % 2 != 0) return ListEncoding::EightBit;
    if (evenZeros == 0 && oddZeros * 2 >= bytes.size() / 2) return ListEncoding::Utf16Le;
    if (oddZeros == 0 && evenZeros * 2 >= bytes.size() / 2) return ListEncoding::Utf16Be;
    return ListEncoding::EightBit;
}

std::string ListFileText(std::string_view bytes, const std::string& name) {
    const ListEncoding encoding = DetectListEncoding(bytes);
    if (encoding == ListEncoding::EightBit) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        if (bytes.find('\0') != std::string_view::npos) {
            throw BackgroundListError(name +
                                      ": the list holds zero bytes: it is not a text file, "
                                      "or not in a text encoding Sentrix reads (ANSI, UTF-8 "
                                      "or UTF-16)");
        }
        return std::string(bytes);
    }
    if (bytes.size() % 2 != 0) Refuse(name, "its last character is cut short");
    std::wstring units = Utf16Units(bytes, encoding == ListEncoding::Utf16Be);
    if (!units.empty() && units.front() == 0xFEFF) units.erase(0, 1);
    size_t bad = 0;
    if (!SurrogatesPaired(units, bad))
        Refuse(name, "line " + std::to_string(LineOf(units, bad)) + " holds a broken character");
    return InCodePage(units, name);
}

std::string ReadListFile(const std::string& path) {
    return ListFileText(core::ReadWholeFile(path), path);
}

}  // namespace tracking
