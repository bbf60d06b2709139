#include "tracking/replay/undo_script.h"

#include "core/long_path.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/utf8.h"
#include "tracking/model/device_name.h"
#include "tracking/background/left_out_note.h"

#include <windows.h>

#include <algorithm>

namespace tracking {

std::string CaptureChangeText(core::Change change) {
    return change == core::Change::AddedOrChanged ? "added or changed"
                                                  : std::string(core::ChangeName(change));
}

namespace {

size_t Depth(const std::string& path) {
    return static_cast<size_t>(std::count(path.begin(), path.end(), '\\'));
}

// Whether a name part would be altered by the usual path rules, which drop
// trailing blanks and dots and read a device name (CON, NUL.txt, COM1) as
// the device: "data " would become "data", the file beside it.
bool AlteredByUsualForm(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    return part.back() == ' ' || part.back() == '.' || IsDeviceName(std::string(part));
}

bool NeedsLiteralForm(const std::string& path) {
    if (path.size() >= MAX_PATH) return true;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        if (AlteredByUsualForm(std::string_view(path).substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// A path as a batch line quotes it: "%" doubled, since the script would
// read it as the start of a variable; in the literal form (\\?\, or
// \\?\UNC\ for a share), which del and rd take as it stands, from 260
// characters on and wherever the usual form would name another file.
std::string ScriptPath(const std::string& path) {
    std::string quoted = "\"";
    std::string_view rest = path;
    if (NeedsLiteralForm(path) && !path.starts_with("\\\\?\\")) {
        if (path.starts_with("\\\\")) {
            quoted += "\\\\?\\UNC\\";
            rest.remove_prefix(2);
        } else {
            quoted += "\\\\?\\";
        }
    }
    for (char c : rest) {
        quoted += c;
        if (c == '%') quoted += '%';
    }
    return quoted + "\"";
}

// The text after "echo": the characters cmd reads as operators escaped.
std::string EchoText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '%') {
            escaped += "%%";
            continue;
        }
        if (std::string_view("^&|<>()").find(c) != std::string_view::npos) escaped += '^';
        escaped += c;
    }
    return escaped;
}

// The system's OEM code page. A program whose manifest asks for UTF-8 is
// told 65001 by GetOEMCP, while cmd, without that manifest, reads its
// console in the system locale's own page.
UINT SystemOemCodePage() {
    DWORD page = 0;
    if (::GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTCODEPAGE | LOCALE_RETURN_NUMBER,
                         reinterpret_cast<LPWSTR>(&page), sizeof page / sizeof(wchar_t)) != 0 &&
        page != 0 && page != CP_UTF8 && ::IsValidCodePage(page)) {
        return page;
    }
    return ::GetOEMCP();
}

// The script's text in the code page cmd reads it in: the console's, which
// is the OEM code page unless changed. A name that page cannot hold makes
// the script UTF-8, switched to by its second line (cmd reads each line in
// the code page of the moment).
std::string ScriptBytes(const std::vector<std::string>& lines) {
    std::wstring text;
    for (const std::string& line : lines) {
        core::AppendWide(text, line);
        text += L"\r\n";
    }
    const UINT oem = SystemOemCodePage();
    BOOL lost = FALSE;
    const int length = static_cast<int>(text.size());
    int size = ::WideCharToMultiByte(oem, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0,
                                     nullptr, &lost);
    if (!lost && size > 0) {
        std::string bytes(size, '\0');
        ::WideCharToMultiByte(oem, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), size,
                              nullptr, nullptr);
        return bytes;
    }
    std::wstring switched = text.substr(0, text.find(L'\n') + 1) + L"chcp 65001 >nul\r\n" +
                            text.substr(text.find(L'\n') + 1);
    size = ::WideCharToMultiByte(CP_UTF8, 0, switched.data(), static_cast<int>(switched.size()),
                                 nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, switched.data(), static_cast<int>(switched.size()),
                          bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

void WriteUndoScript(const std::string& path, std::vector<UndoEntry> added,
                     const std::vector<const core::ChangeRecord*>& kept, size_t leftOut) {
    // Deepest first: a folder's files and subfolders go before the folder.
    std::stable_sort(added.begin(), added.end(),
                     [](const UndoEntry& a, const UndoEntry& b) {
                         return Depth(a.record->path) > Depth(b.record->path);
                     });
    std::vector<std::string> lines = {"@echo off",
                                      "rem Deletes the files and folders the install added."};
    if (leftOut != 0) lines.push_back("rem " + LeftOutNote(leftOut, "file", "this script"));
    for (const UndoEntry& entry : added) {
        // A folder goes only when it is empty: what was put in it since stays.
        lines.push_back((entry.folder ? "rd " : "del /f /q /a ") + ScriptPath(entry.record->path));
    }
    if (!kept.empty())
        lines.push_back("rem Changed and deleted files cannot be restored from here:");
    for (const core::ChangeRecord* record : kept) {
        lines.push_back("echo Not restored (" + CaptureChangeText(record->change) +
                        "): " + EchoText(record->path));
    }
    core::TextWriter out(path);
    out.Write(ScriptBytes(lines));
    out.Close();
}

}  // namespace tracking
