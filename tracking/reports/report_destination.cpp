/*
 * Tries out a run's destinations by really creating the file or folders and removing them again,
 * so that a missing folder or a refused right shows up as it would in the real write. A state the
 * caller may want to word or ask about, such as a file already there or a folder with something in
 * it, comes back as a return value, while a system failure is raised as IoError. Two further
 * checks look at the name alone: whether it is one of the run's work files, and whether its drive
 * exists.
 */
#include "tracking/reports/report_destination.h"

#include "core/handles.h"
#include "core/io_error.h"
#include "core/long_path.h"
#include "core/locale_compare.h"
#include "core/text.h"
#include "files/folder_identity.h"
#include "tracking/model/work_file_cleanup.h"

#include <windows.h>

#include <array>
#include <vector>

namespace tracking {
// The file name parts are compared first, so folders are looked up only for a likely match.
// Comparing folder identity then catches one folder spelled in two ways. Returns the work file's
// own name, or empty when none matches.
std::string WorkFileNamedBy(const std::string& path, const WorkFileSet& files) {
    for (const std::string& name : WorkFileNames(files)) {
        if (!core::LocaleEqual(core::FileNamePart(path), core::FileNamePart(name))) continue;
        if (core::LocaleEqual(path, name) ||
            files::SameFolder(std::string(core::FolderPart(path)),
                              std::string(core::FolderPart(name)))) {
            return name;
        }
    }
    return {};
}

// Gives "Z:" for "Z:\out\a.txt" when there is no drive Z. A path without a drive letter, such as a
// network share, gives empty.
std::string MissingDriveOf(const std::string& path) {
    const bool lettered =
        path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
    if (!lettered) return {};
    const std::string root = path.substr(0, 2) + "\\";
    return ::GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR ? path.substr(0, 2) : std::string();
}

namespace {

bool FolderExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(core::LongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The failure of a file or folder that could not be made: a folder on the
// way that is missing is said in words.
[[noreturn]] void RaiseNotMade(const std::string& path) {
    // Read before anything else, since FolderExists makes a system call that can replace the error
    // code.
    const DWORD error = ::GetLastError();
    const std::string folder(core::FolderPart(path));
    if (error == ERROR_PATH_NOT_FOUND && !folder.empty() && !FolderExists(folder))
        throw core::IoError(error, path, "its folder does not exist");
    throw core::IoError(error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE, path);
}

}  // namespace

bool ProbeReportDestination(const std::string& path) {
    const std::wstring longPath = core::LongPath(path);
    // CREATE_NEW succeeds only when nothing has that name, so the file deleted below is always the
    // probe's own.
    core::FileHandle created(::CreateFileW(longPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (created) {
        // The handle was opened without sharing, so it must be closed before the file can be
        // deleted by name.
        created.Reset();
        ::DeleteFileW(longPath.c_str());
        return false;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) RaiseNotMade(path);
    // Opened as the report writer opens it, so that a file another program
    // holds, or one without the right to write, is found out now.
    core::FileHandle existing(::CreateFileW(longPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!existing) core::RaiseLastIoError(path);
    return true;
}

// Returns empty when the folder can be used, otherwise the end of a sentence about it.
std::string ProbeCaptureFolder(const std::string& folder) {
    const DWORD attributes = ::GetFileAttributesW(core::LongPath(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // The capture makes the folders on the way; the probe makes them
        // too and takes away again what it made.
        std::vector<std::string> made;
        // Collects the missing folders from the innermost outwards. For "C:\a\b\c" with only
        // "C:\a" there, `made` holds "C:\a\b\c" and then "C:\a\b".
        for (std::string step = folder; !step.empty() && !FolderExists(step);) {
            made.push_back(step);
            const std::string parent(core::FolderPart(step));
            // A parent that is no shorter than its step would keep the loop from ending.
            if (parent.size() >= step.size()) break;
            step = parent;
            while (step.size() > 3 && step.back() == '\\') step.pop_back();
        }
        // Goes from the innermost folder outwards, because RemoveDirectoryW removes only empty
        // folders.
        auto removeMade = [&] {
            for (const std::string& name : made) ::RemoveDirectoryW(core::LongPath(name).c_str());
        };
        // Runs backwards, since CreateDirectoryW makes one level and needs the parent to be there.
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (!::CreateDirectoryW(core::LongPath(*it).c_str(), nullptr)) {
                // Saved across removeMade, whose calls can overwrite it, and set again because
                // RaiseNotMade reads the last error.
                const DWORD error = ::GetLastError();
                removeMade();
                ::SetLastError(error);
                RaiseNotMade(*it == folder ? folder : *it);
            }
        }
        removeMade();
        return {};
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return "is a file";
    WIN32_FIND_DATAW found;
    core::FindHandle find(
        ::FindFirstFileW(core::LongPath(core::WithTrailingBackslash(folder) + "*").c_str(), &found));
    if (!find) core::RaiseLastIoError(folder);
    do {
        const std::wstring_view name = found.cFileName;
        // Folder listings include these two entries even when the folder is empty.
        if (name != L"." && name != L"..") return "is not empty";
    } while (::FindNextFileW(find.Get(), &found));
    return {};
}

}  // namespace tracking
