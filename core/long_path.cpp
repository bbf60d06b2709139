#include "core/long_path.h"

#include "core/full_path.h"

#include <windows.h>

#include <climits>

namespace core {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongSharePrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool IsAscii(std::wstring_view text) {
    for (wchar_t c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

int Length(size_t size) {
    return static_cast<int>(std::min<size_t>(size, INT_MAX));
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

bool StartsWith(std::wstring_view text, std::wstring_view start) {
    return text.substr(0, start.size()) == start;
}

// The next part of `rest` up to a separator; `rest` keeps what follows it.
std::wstring_view TakePart(std::wstring_view& rest) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::wstring_view part = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    return part;
}

// Appends the parts of `rest` to `out`, which ends in its root ("\\?\C:" or
// "\\?\UNC\server\share"), each after one backslash. The long form is taken
// by the system name for name, so "." and ".." are resolved here, and never
// above the root. A root with no parts after it gets its backslash.
void AppendParts(std::wstring& out, std::wstring_view rest) {
    const size_t rootEnd = out.size();
    while (!rest.empty()) {
        const std::wstring_view part = TakePart(rest);
        if (part == L"..") {
            const size_t cut = out.find_last_of(L'\\');
            if (cut != std::wstring::npos && cut >= rootEnd) out.resize(cut);
        } else if (!part.empty() && part != L".") {
            out += L'\\';
            out += part;
        }
    }
    if (out.size() == rootEnd) out += L'\\';
}

// The long form of an absolute path (C:\... or \\server\share\...); empty
// for any other path.
std::wstring LongAbsolutePath(std::wstring_view path) {
    std::wstring out;
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
        out.append(kLongPrefix).append(path.substr(0, 2));
        AppendParts(out, path.substr(3));
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::wstring_view rest = path.substr(2);
        const std::wstring_view server = TakePart(rest);
        const std::wstring_view share = TakePart(rest);
        out.append(kLongSharePrefix).append(server).append(1, L'\\').append(share);
        AppendParts(out, rest);
    }
    return out;
}

}  // namespace

void AppendWide(std::wstring& out, std::string_view text) {
    if (IsAscii(text)) {
        out.append(text.begin(), text.end());
        return;
    }
    const size_t start = out.size();
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), Length(text.size()), nullptr, 0);
    out.resize(start + length);
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), Length(text.size()), out.data() + start, length);
}

std::wstring Wide(std::string_view text) {
    std::wstring out;
    AppendWide(out, text);
    return out;
}

void AppendNarrow(std::string& out, std::wstring_view text) {
    if (IsAscii(text)) {
        out.append(text.begin(), text.end());
        return;
    }
    const size_t start = out.size();
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text.data(), Length(text.size()), nullptr,
                                             0, nullptr, nullptr);
    out.resize(start + length);
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), Length(text.size()), out.data() + start, length,
                          nullptr, nullptr);
}

std::string Narrow(std::wstring_view text) {
    std::string out;
    AppendNarrow(out, text);
    return out;
}

std::wstring LongPath(std::string_view path) {
    const std::wstring wide = Wide(path);
    if (wide.empty() || StartsWith(wide, kLongPrefix) || StartsWith(wide, kDevicePrefix)) {
        return wide;
    }
    std::wstring absolute = LongAbsolutePath(wide);
    if (!absolute.empty()) return absolute;

    // Relative: only the folder it starts from is asked of the system, since
    // the system's own full-path rule drops a dot or blank at a name's end.
    std::wstring_view rest = wide;
    std::wstring anchor = L".";
    if (rest.size() >= 2 && IsDriveLetter(rest[0]) && rest[1] == L':') {
        anchor = rest.substr(0, 2);  // the current folder of that drive
        rest.remove_prefix(2);
    } else if (IsSeparator(rest[0])) {
        anchor = L"\\";  // the root of the current drive
        rest.remove_prefix(1);
    }
    const std::wstring base = FullPathName(anchor);
    absolute = LongAbsolutePath(base + L'\\' + std::wstring(rest));
    return absolute.empty() ? wide : absolute;
}

}  // namespace core
