/*
 * Makes a separately named folder for each TempDir and deletes it with its contents in the
 * destructor. RemoveTree converts the path to its long wide form, and RemoveLongTree then walks it
 * depth first, because a folder must be empty before it can be removed. Deletions that fail are
 * not reported.
 */
#include "tests/support/temp_dir.h"

#include "core/handles.h"
#include "core/long_path.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    // The process id separates programs running at once, the atomic counter the folders within one
    // process.
    static std::atomic<unsigned> counter{0};
    char base[MAX_PATH + 1];
    DWORD length = ::GetTempPathA(sizeof base, base);
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
    for (;;) {
        std::string candidate = std::string(base, length) + "sentrix-test-" +
                                std::to_string(::GetCurrentProcessId()) + "-" +
                                std::to_string(counter++);
        if (::CreateDirectoryA(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
        // A name that is already taken leads to the next number; another error would only repeat,
        // so it ends the loop.
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot create " + candidate);
    }
}

TempDir::~TempDir() {
    RemoveTree(path_);
}

std::string TempDir::operator/(std::string_view relative) const {
    return path_ + "\\" + std::string(relative);
}

namespace {

// The whole recursion shares one path buffer: each level appends an entry's name and cuts back to
// its own length afterwards, so the caller finds its path unchanged.
void RemoveLongTree(std::wstring& path) {
    const size_t keep = path.size();
    WIN32_FIND_DATAW data;
    core::FindHandle find(::FindFirstFileW((path + L"\\*").c_str(), &data));
    if (find) {
        do {
            const std::wstring_view name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            path.append(1, L'\\').append(name);
            // DeleteFileW refuses a read-only file, so the attribute goes first.
            if (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
                ::SetFileAttributesW(path.c_str(),
                                     data.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            }
            const bool folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
            const bool link = data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
            // Recursing into a link would delete files outside the tree.
            if (folder && !link) {
                RemoveLongTree(path);
            } else if (folder) {
                ::RemoveDirectoryW(path.c_str());
            } else {
                ::DeleteFileW(path.c_str());
            }
            path.resize(keep);
        } while (::FindNextFileW(find.Get(), &data));
        // An open search handle can keep the folder from being removed.
        find.Reset();
    }
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::RemoveDirectoryW(path.c_str());
}

}  // namespace

void RemoveTree(const std::string& path) {
    // The wide calls on the long form reach every depth and take names that
    // end in a dot or a blank as they are.
    std::wstring longPath = core::LongPath(path);
    if (!longPath.empty() && longPath.back() == L'\\') longPath.pop_back();
    RemoveLongTree(longPath);
}

}  // namespace testsupport
