#include "tracking/reports/output_staging.h"

#include "core/file_exists.h"
#include "core/handles.h"
#include "core/long_path.h"
#include "core/text.h"

#include <windows.h>

#include <algorithm>

namespace tracking {
namespace {

// Removes a folder of ours with everything in it, ignoring failures.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    {
        core::FindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
        if (find) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring path = folder + L"\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path);
                } else {
                    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    ::DeleteFileW(path.c_str());
                }
            } while (::FindNextFileW(find.Get(), &found));
        }
    }
    ::RemoveDirectoryW(folder.c_str());
}

void Remove(const std::string& temporary, bool folder) {
    if (folder) {
        RemoveTree(core::LongPath(temporary));
    } else {
        ::DeleteFileW(core::LongPath(temporary).c_str());
    }
}

bool NamesOrHolds(const std::string& temporary, const std::string& path) {
    if (core::AsciiEqualNoCase(path, temporary)) return true;
    return path.size() > temporary.size() && path[temporary.size()] == '\\' &&
           core::AsciiEqualNoCase(path.substr(0, temporary.size()), temporary);
}

}  // namespace

std::string StagingName(const std::string& destination) {
    if (destination.empty()) return {};
    std::string name = destination;
    // A folder named with its backslash: the temporary lies beside it, not in it.
    while (name.size() > 3 && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    return name + ".new";
}

OutputStaging::~OutputStaging() {
    for (const Staged& staged : staged_) Remove(staged.temporary, staged.folder);
}

std::string OutputStaging::File(const std::string& destination) {
    staged_.push_back({destination, StagingName(destination), false});
    return staged_.back().temporary;
}

std::string OutputStaging::Folder(const std::string& destination) {
    staged_.push_back({destination, StagingName(destination), true});
    return staged_.back().temporary;
}

void OutputStaging::WrittenThrough(const std::string& destination, const std::string& part) {
    parts_.emplace_back(destination, part);
}

void OutputStaging::Drop(const std::string& destination) {
    auto found = std::find_if(staged_.begin(), staged_.end(), [&](const Staged& staged) {
        return staged.destination == destination;
    });
    if (found == staged_.end()) return;
    Remove(found->temporary, found->folder);
    staged_.erase(found);
}

namespace {

// A name of its own in `destination`'s folder, for the file it replaces
// while the other outputs are put in place: made unique by the system, as an
// empty file the move then replaces.
std::string BackupName(const std::string& destination) {
    const std::string folder(core::FolderPart(destination));
    wchar_t name[MAX_PATH + 1] = {};
    if (!::GetTempFileNameW(core::LongPath(folder.empty() ? "." : folder).c_str(), L"stx", 0,
                            name)) {
        core::RaiseLastIoError(destination);
    }
    return core::Narrow(name);
}

// Puts one temporary in place; a file it replaces is kept under `backup`
// until the run's outputs are all in place. Raises IoError naming the
// destination.
void Place(const std::string& temporary, const std::string& destination, bool folder,
           bool existed, std::string& backup) {
    const std::wstring from = core::LongPath(temporary);
    const std::wstring to = core::LongPath(destination);
    if (!folder) {
        if (existed) {
            backup = BackupName(destination);
            if (!::MoveFileExW(to.c_str(), core::LongPath(backup).c_str(),
                               MOVEFILE_REPLACE_EXISTING)) {
                const unsigned long code = ::GetLastError();
                ::DeleteFileW(core::LongPath(backup).c_str());
                backup.clear();
                throw core::IoError(code, destination);
            }
        }
        if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            const unsigned long code = ::GetLastError();
            if (!backup.empty()) {
                ::MoveFileExW(core::LongPath(backup).c_str(), to.c_str(), 0);
                backup.clear();
            }
            throw core::IoError(code, destination);
        }
        return;
    }
    // An empty folder goes and the filled one takes its name; one that is
    // not empty now stays, and the run's copies go.
    if (existed && !::RemoveDirectoryW(to.c_str())) {
        const unsigned long code = ::GetLastError();
        if (code == ERROR_DIR_NOT_EMPTY)
            throw core::IoError(code, destination, "the capture folder is not empty");
        throw core::IoError(code, destination);
    }
    if (!::MoveFileExW(from.c_str(), to.c_str(), 0)) {
        const unsigned long code = ::GetLastError();
        if (existed) ::CreateDirectoryW(to.c_str(), nullptr);
        throw core::IoError(code, destination);
    }
}

// Takes a placed temporary back to its name, and what it replaced (a file
// kept under `backup`, an empty folder) back to where it was.
void TakeBack(const std::string& temporary, const std::string& destination, bool folder,
              bool existed, const std::string& backup) {
    ::MoveFileExW(core::LongPath(destination).c_str(), core::LongPath(temporary).c_str(), 0);
    if (!backup.empty()) {
        ::MoveFileExW(core::LongPath(backup).c_str(), core::LongPath(destination).c_str(), 0);
    }
    if (folder && existed) ::CreateDirectoryW(core::LongPath(destination).c_str(), nullptr);
}

}  // namespace

void OutputStaging::Commit() {
    for (Staged& staged : staged_) {
        staged.existed = staged.folder ? core::IsExistingFolder(staged.destination)
                                       : core::IsExistingFile(staged.destination);
    }
    // The capture folder first: it is the one that can have changed under
    // the run (a file put there).
    auto rank = [](const Staged& staged) { return staged.folder ? 0 : staged.existed ? 2 : 1; };
    std::stable_sort(staged_.begin(), staged_.end(),
                     [&](const Staged& a, const Staged& b) { return rank(a) < rank(b); });
    size_t placed = 0;
    try {
        for (; placed < staged_.size(); ++placed) {
            Staged& staged = staged_[placed];
            Place(staged.temporary, staged.destination, staged.folder, staged.existed,
                  staged.backup);
        }
    } catch (const core::IoError&) {
        while (placed-- > 0) {
            const Staged& staged = staged_[placed];
            TakeBack(staged.temporary, staged.destination, staged.folder, staged.existed,
                     staged.backup);
        }
        throw;
    }
    for (const Staged& staged : staged_) {
        if (!staged.backup.empty()) ::DeleteFileW(core::LongPath(staged.backup).c_str());
    }
    staged_.clear();
}

core::IoError OutputStaging::AboutDestination(const core::IoError& failure) const {
    for (const Staged& staged : staged_) {
        if (NamesOrHolds(staged.temporary, failure.Path()))
            return core::IoError(failure.Code(), staged.destination, failure.what());
    }
    for (const auto& [destination, part] : parts_) {
        if (core::AsciiEqualNoCase(part, failure.Path()))
            return core::IoError(failure.Code(), destination, failure.what());
    }
    return failure;
}

}  // namespace tracking
