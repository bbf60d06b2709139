/*
 * Copies the added and changed files of a run into a capture folder and writes the manifest and
 * undo script that go with them. CaptureFiles sorts the disk records into files to copy, entries
 * the undo script deletes and entries it can't bring back; CopyOne then makes and describes a
 * copy, and CopyJson turns that into a manifest entry. The lists hold pointers into the caller's
 * records, which must stay in place until the undo script is written. An I/O failure on a single
 * file is kept in its entry and the run goes on, while one on the capture folder, manifest or
 * script ends the capture.
 */
#include "tracking/replay/file_capture.h"

#include "core/file_hash.h"
#include "core/io_error.h"
#include "core/long_path.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/utf8.h"
#include "tracking/background/left_out_note.h"
#include "tracking/replay/undo_script.h"

#include <windows.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace tracking {
namespace {

using nlohmann::json;

// The outcome of one copy attempt. The times and attributes in `original` are the source file's,
// while `size` and `sha256` are taken from the copy.
struct Copy {
    // Not owned; points into the records given to CaptureFiles.
    const core::ChangeRecord* record = nullptr;
    std::string copyPath;  // relative to the capture folder
    std::string error;     // why there is no copy; empty when there is one
    WIN32_FILE_ATTRIBUTE_DATA original{};
    uint64_t size = 0;
    std::string sha256;
};

bool IsFolder(const std::string& path) {
    DWORD attributes = ::GetFileAttributesW(core::LongPath(path).c_str());
    // The failure value has all bits set, the directory bit among them, so it must be ruled out
    // first. A missing path therefore counts as no folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates `folder` and the folders on the way to it.
void CreateFolders(std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    // Closing backslashes are gone by now, except in a path of three characters such as "c:\",
    // which needs its backslash to mean the drive's root.
    if (folder.empty() || IsFolder(folder)) return;
    std::string parent(core::FolderPart(folder));
    // The parent must be shorter than the folder, or the recursion would not end.
    if (!parent.empty() && parent.size() < folder.size()) CreateFolders(parent);
    // The folder may have appeared since the check above, which is as good as having created it.
    if (!::CreateDirectoryW(core::LongPath(folder).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        core::RaiseLastIoError(folder);
    }
}

// A FILETIME from the file system is in UTC, so the "Z" holds without a conversion. The text is 24
// characters for a four-digit year, and a time that can't be converted gives an empty text.
std::string UtcText(const FILETIME& time) {
    SYSTEMTIME utc;
    if (!::FileTimeToSystemTime(&time, &utc)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", unsigned{utc.wYear},
                  unsigned{utc.wMonth}, unsigned{utc.wDay}, unsigned{utc.wHour},
                  unsigned{utc.wMinute}, unsigned{utc.wSecond}, unsigned{utc.wMilliseconds});
    return text;
}

// Copies one file and describes the copy; a failure is the entry's reason.
Copy CopyOne(const core::ChangeRecord& record, const std::string& folder,
             const std::string& relative) {
    Copy copy;
    copy.record = &record;
    copy.copyPath = relative;
    const std::string target = folder + "\\" + relative;
    try {
        // Read before copying, because reading the source for the copy may move its last access
        // time.
        if (!::GetFileAttributesExW(core::LongPath(record.path).c_str(), GetFileExInfoStandard,
                                    &copy.original)) {
            core::RaiseLastIoError(record.path);
        }
        CreateFolders(std::string(core::FolderPart(target)));
        // FALSE lets the copy replace a file left at the target by an earlier capture.
        if (!::CopyFileW(core::LongPath(record.path).c_str(), core::LongPath(target).c_str(),
                         FALSE)) {
            core::RaiseLastIoError(record.path);
        }
        WIN32_FILE_ATTRIBUTE_DATA copied{};
        if (!::GetFileAttributesExW(core::LongPath(target).c_str(), GetFileExInfoStandard,
                                    &copied)) {
            core::RaiseLastIoError(target);
        }
        // The high half is widened before the shift, so sizes of 4 GB and more survive: high 1 and
        // low 0 give 4294967296. Size and hash both come from the copy, so they describe the
        // captured bytes even if the source changes afterwards.
        copy.size = (uint64_t{copied.nFileSizeHigh} << 32) | copied.nFileSizeLow;
        copy.sha256 = core::FileSha256(target);
    } catch (const core::IoError& e) {
        copy.error = e.what();
        // An entry has either a copy or an error, so the path of a failed copy is dropped.
        copy.copyPath.clear();
    }
    return copy;
}

json CopyJson(const Copy& copy) {
    json entry = {{"path", core::ToUtf8(copy.record->path)},
                  {"change", CaptureChangeText(copy.record->change)}};
    // A failed copy ends here with its reason; its size, times and hash may never have been filled
    // in.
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

}  // namespace

// The names line up with `roots` by index, which CaptureFiles relies on.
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
        // Left empty when the root held nothing but colons and backslashes.
        if (name.empty()) name = "root";
        std::string unique = name;
        // Compared in upper case because Windows file names ignore case. "c:\a\b" and "c:\A_B"
        // would share a folder, so the second becomes "c_A_B~2".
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
    std::vector<UndoEntry> added;
    std::vector<const core::ChangeRecord*> kept;
    for (const core::ChangeRecord& record : diskRecords) {
        // A deleted entry is not looked up on disk, so it counts as no folder here.
        const bool isFolder = record.change != core::Change::Deleted && IsFolder(record.path);
        if (record.change == core::Change::Added) added.push_back({&record, isFolder});
        // A changed file is listed here and copied as well: the copy holds its new content, and
        // the content from before the run is not in the capture.
        if (record.change != core::Change::Added) kept.push_back(&record);
        // Folders get no copy of their own; CopyOne creates those that a copied file needs.
        if (record.change == core::Change::Deleted || isFolder) continue;
        auto root = std::find(roots.begin(), roots.end(), record.root);
        // A record whose root is not in the list, compared exactly, goes to the plain "root"
        // subfolder.
        const std::string sub =
            root == roots.end() ? std::string("root") : subfolders[root - roots.begin()];
        const std::string prefix = core::WithTrailingBackslash(record.root);
        // Matched only at the start of the path, and with the closing backslash, so that "d:\App"
        // does not claim "d:\Apps\x.txt". For root "d:\Apps", the file "d:\Apps\Tools\a.txt" lands
        // in "d_Apps\Tools\a.txt". A path that does not start with its root keeps only its file
        // name.
        const std::string relative = record.path.rfind(prefix, 0) == 0
                                         ? record.path.substr(prefix.size())
                                         : std::string(core::FileNamePart(record.path));
        copies.push_back(CopyOne(record, folder, sub + "\\" + relative));
    }

    // The lists are set up as arrays at once, so one without entries is written as an empty array
    // and not left out.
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
            {{"path", core::ToUtf8(record->path)}, {"change", CaptureChangeText(record->change)}});
    }
    // The "setAside" entry is present only when something was left out.
    if (leftOut != 0) {
        manifest["setAside"] = {{"leftOut", leftOut},
                                {"note", LeftOutNote(leftOut, "file", "this capture")}};
    }
    core::TextWriter out(folder + "\\" + std::string(kCaptureManifestName));
    out.WriteLine(manifest.dump(1));
    // The manifest is closed before the script is begun, so a failure in the script leaves the
    // copies with their manifest.
    out.Close();
    WriteUndoScript(folder + "\\" + std::string(kCaptureUndoScriptName), added, kept, leftOut);
}

}  // namespace tracking
