/*
 * Chooses the folder for the run's files by trying to create a file rather than by reading
 * permissions. WorkFolder turns to the per-user folder on a refusal, and goes back to the
 * program's folder when that one cannot be had.
 */
#include "tracking/model/work_folder.h"

#include "core/handles.h"
#include "core/long_path.h"
#include "core/text.h"
#include "core/work_files.h"

#include <windows.h>

namespace tracking {

bool FolderRefusesWriting(const std::string& folder) {
    // A file of this process's own, gone when its handle closes: the folder's
    // pictures never see it, and two programs probing at once do not meet.
    const std::string probe = core::WithTrailingBackslash(folder) + "Sentrix-" +
                              std::to_string(::GetCurrentProcessId()) + ".$$0";
    const core::FileHandle file(
        ::CreateFileW(core::LongPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (file) return false;
    const DWORD error = ::GetLastError();
    // Other errors, such as a missing folder or a probe name already in use, are no refusal, so
    // WorkFolder stays with the program's folder.
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

std::string PerUserWorkFolder() {
    char value[MAX_PATH * 2];
    const DWORD size = ::GetEnvironmentVariableA("LOCALAPPDATA", value, sizeof value);
    // A value too long for the buffer yields the size needed instead of the length, and is treated
    // like an unset variable.
    if (size == 0 || size >= sizeof value) return {};
    return core::WithTrailingBackslash(std::string(value, size)) + "Sentrix\\";
}

std::string WorkFolder(const std::string& programDir) {
    if (!FolderRefusesWriting(programDir)) return programDir;
    const std::string perUser = PerUserWorkFolder();
    if (perUser.empty()) return programDir;
    if (!::CreateDirectoryW(core::LongPath(perUser).c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return programDir;
    }
    return perUser;
}

const std::string& ProgramWorkFolder() {
    static const std::string folder = WorkFolder(core::ProgramDir());
    return folder;
}

}  // namespace tracking
