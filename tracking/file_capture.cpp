#include "tracking/file_capture.h"

#include "core/file_exists.h"
#include "core/file_hash.h"
#include "core/io_error.h"
#include "core/long_path.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/utf8.h"
#include "tracking/report_destination.h"
#include "tracking/report_outputs.h"
#include "tracking/set_aside_report.h"

#include <windows.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace tracking {
namespace {

using nlohmann::json;

struct Copy {
    const core::ChangeRecord* record = nullptr;
    std::string copyPath;  // relative to the capture folder
    std::string error;     // why there is no copy; empty when there is one
    WIN32_FILE_ATTRIBUTE_DATA original{};
    uint64_t size = 0;
    std::string sha256;
};

// Creates `folder` and the folders on the way to it.
void CreateFolders(std::string folder) {
    folder = core::WithoutTrailingBackslash(std::move(folder));
    if (folder.empty() || core::IsExistingFolder(folder)) return;
    std::string parent(core::FolderPart(folder));
    if (!parent.empty() && parent.size() < folder.size()) CreateFolders(parent);
    if (!::CreateDirectoryW(core::LongPath(folder).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        core::RaiseLastIoError(folder);
    }
}

std::string UtcText(const FILETIME& time) {
    SYSTEMTIME utc;
    if (!::FileTimeToSystemTime(&time, &utc)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", unsigned{utc.wYear},
                  unsigned{utc.wMonth}, unsigned{utc.wDay}, unsigned{utc.wHour},
                  unsigned{utc.wMinute}, unsigned{utc.wSecond}, unsigned{utc.wMilliseconds});
    return text;
}

std::string ChangeText(core::Change change) {
    return change == core::Change::AddedOrChanged ? "added or changed"
                                                  : std::string(core::ChangeName(change));
}

// Copies one file and describes the copy; a failure is the entry's reason.
Copy CopyOne(const core::ChangeRecord& record, const std::string& folder,
             const std::string& relative) {
    Copy copy;
    copy.record = &record;
    copy.copyPath = relative;
    const std::string target = folder + "\\" + relative;
    try {
        if (!::GetFileAttributesExW(core::LongPath(record.path).c_str(), GetFileExInfoStandard,
                                    &copy.original)) {
            core::RaiseLastIoError(record.path);
        }
        CreateFolders(std::string(core::FolderPart(target)));
        if (!::CopyFileW(core::LongPath(record.path).c_str(), core::LongPath(target).c_str(),
                         FALSE)) {
            core::RaiseLastIoError(record.path);
        }
        WIN32_FILE_ATTRIBUTE_DATA copied{};
        if (!::GetFileAttributesExW(core::LongPath(target).c_str(), GetFileExInfoStandard,
                                    &copied)) {
            core::RaiseLastIoError(target);
        }
        copy.size = (uint64_t{copied.nFileSizeHigh} << 32) | copied.nFileSizeLow;
        copy.sha256 = core::FileSha256(target);
    } catch (const core::IoError& e) {
        copy.error = e.what();
        copy.copyPath.clear();
    }
    return copy;
}

json CopyJson(const Copy& copy) {
    json entry = {{"path", core::ToUtf8(copy.record->path)},
                  {"change", ChangeText(copy.record->change)}};
    if (!copy.error.empty()) {
        entry["error"] = copy.error;
        return entry;
    }
    entry["copy"] = core::ToUtf8(copy.copyPath);
    entry["size"] = copy.size;
    entry["created"] = UtcText(copy.original.ftCreationTime);
    entry["modified"] = UtcText(copy.original.ftLastWriteTime);
    entry["accessed"] = UtcText(copy.original.ftLastAccessTime);
    entry["attributes"] = copy.original.dwFileAttributes;
    entry["sha256"] = copy.sha256;
    return entry;
}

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

void WriteUndoScript(const std::string& path, std::vector<const core::ChangeRecord*> added,
                     const std::vector<const core::ChangeRecord*>& kept, size_t leftOut) {
    // Deepest first: a folder's files and subfolders go before the folder.
    std::stable_sort(added.begin(), added.end(),
                     [](const auto* a, const auto* b) { return Depth(a->path) > Depth(b->path); });
    std::vector<std::string> lines = {"@echo off",
                                      "rem Deletes the files and folders the install added."};
    if (leftOut != 0) lines.push_back("rem " + LeftOutNote(leftOut, "file", "this script"));
    for (const core::ChangeRecord* record : added) {
        // A folder goes only when it is empty: what was put in it since stays.
        lines.push_back((core::IsExistingFolder(record->path) ? "rd " : "del /f /q /a ") +
                        ScriptPath(record->path));
    }
    if (!kept.empty())
        lines.push_back("rem Changed and deleted files cannot be restored from here:");
    for (const core::ChangeRecord* record : kept) {
        lines.push_back("echo Not restored (" + ChangeText(record->change) +
                        "): " + EchoText(record->path));
    }
    core::TextWriter out(path);
    out.Write(ScriptBytes(lines));
    out.Close();
}

}  // namespace

std::vector<std::string> CaptureSubfolders(const core::WatchList& roots) {
    std::vector<std::string> names;
    std::set<std::string> used;
    for (const std::string& root : roots) {
        std::string name;
        for (char c : root) {
            if (c == ':') continue;
            name += c == '\\' ? '_' : c;
        }
        while (!name.empty() && name.front() == '_') name.erase(name.begin());
        while (!name.empty() && name.back() == '_') name.pop_back();
        if (name.empty()) name = "root";
        std::string unique = name;
        for (int n = 2; used.count(core::AsciiUpper(unique)); ++n) {
            unique = name + "~" + std::to_string(n);
        }
        used.insert(core::AsciiUpper(unique));
        names.push_back(unique);
    }
    return names;
}

void CaptureFiles(const std::string& folder, const core::WatchList& roots,
                  const core::ChangeRecords& diskRecords, size_t leftOut) {
    CreateFolders(folder);
    const std::vector<std::string> subfolders = CaptureSubfolders(roots);
    std::vector<Copy> copies;
    std::vector<const core::ChangeRecord*> added;
    std::vector<const core::ChangeRecord*> kept;
    for (const core::ChangeRecord& record : diskRecords) {
        if (record.change == core::Change::Added) added.push_back(&record);
        if (record.change != core::Change::Added) kept.push_back(&record);
        if (record.change == core::Change::Deleted || core::IsExistingFolder(record.path)) continue;
        auto root = std::find(roots.begin(), roots.end(), record.root);
        const std::string sub =
            root == roots.end() ? std::string("root") : subfolders[root - roots.begin()];
        const std::string prefix = core::WithTrailingBackslash(record.root);
        const std::string relative = record.path.rfind(prefix, 0) == 0
                                         ? record.path.substr(prefix.size())
                                         : std::string(core::FileNamePart(record.path));
        copies.push_back(CopyOne(record, folder, sub + "\\" + relative));
    }

    json manifest = {{"schemaVersion", 1},
                     {"roots", json::array()},
                     {"files", json::array()},
                     {"notRestorable", json::array()}};
    for (size_t i = 0; i < roots.size(); ++i) {
        manifest["roots"].push_back(
            {{"root", core::ToUtf8(roots[i])}, {"folder", core::ToUtf8(subfolders[i])}});
    }
    for (const Copy& copy : copies) manifest["files"].push_back(CopyJson(copy));
    for (const core::ChangeRecord* record : kept) {
        manifest["notRestorable"].push_back(
            {{"path", core::ToUtf8(record->path)}, {"change", ChangeText(record->change)}});
    }
    if (leftOut != 0) {
        manifest["setAside"] = {{"leftOut", leftOut},
                                {"note", LeftOutNote(leftOut, "file", "this capture")}};
    }
    core::TextWriter out(folder + "\\" + std::string(kCaptureManifestName));
    out.WriteLine(manifest.dump(1));
    out.Close();
    WriteUndoScript(folder + "\\" + std::string(kCaptureUndoScriptName), added, kept, leftOut);
}

namespace {

class CaptureOutput : public ReportOutput {
public:
    explicit CaptureOutput(std::string folder) : folder_(std::move(folder)) {}

    void Begin(const RunDescription& run, const ReportTime&) override { roots_ = run.watchList; }

    // The installer's files alone: the set-aside block is the report's.
    void Block(const ReportBlock& block, size_t) override {
        if (block.kind != BlockKind::Disk || block.setAside) return;
        CaptureFiles(folder_, roots_, block.records, block.leftOut);
    }

    void End(const InstallSummary&, bool) override {}

private:
    std::string folder_;
    core::WatchList roots_;
};

}  // namespace

std::unique_ptr<ReportOutput> MakeCaptureOutput(const std::string& folder) {
    return std::make_unique<CaptureOutput>(folder);
}

}  // namespace tracking
