/*
 * Builds the I/O exception: the system code becomes the cause text that what() returns, while code
 * and path are kept apart, so a caller wanting the file's name in a message adds it from Path().
 */
#include "core/io_error.h"

#include <windows.h>

namespace core {

IoError::IoError(unsigned long code, std::string path)
    : std::runtime_error(IoErrorText(code)), code_(code), path_(std::move(path)) {}

IoError::IoError(unsigned long code, std::string path, const std::string& text)
    : std::runtime_error(text), code_(code), path_(std::move(path)) {}

std::string IoErrorText(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return "File not found";
    case ERROR_PATH_NOT_FOUND:  // a folder on the way does not exist
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
        // Several codes share this text, so a caller that must tell them apart needs Code().
        return "Invalid filename";
    case ERROR_TOO_MANY_OPEN_FILES:
        return "Too many open files";
    case ERROR_ACCESS_DENIED:
        return "File access denied";
    case ERROR_HANDLE_EOF:
        return "Read beyond end of file";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "Disk full";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "another program holds it open";
    case ERROR_FILENAME_EXCED_RANGE:
        return "the name is too long";
    default:
        return "I/O error " + std::to_string(code);
    }
}

void RaiseLastIoError(const std::string& path) {
    // Read before anything else, since building the exception may overwrite the last error; for
    // the same reason callers must come here straight after the failing call.
    DWORD code = ::GetLastError();
    // A failing call that left no code still is a failure, never a success.
    throw IoError(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE, path);
}

}  // namespace core
