#pragma once
// The I/O error: raised when a work file or the report cannot be created,
// opened, read, written or closed. Its text names the cause.

#include <stdexcept>
#include <string>

namespace core {

class IoError : public std::runtime_error {
public:
    IoError(unsigned long code, std::string path);
    // With a text of its own where the cause is known better than the code
    // tells ("its folder does not exist").
    IoError(unsigned long code, std::string path, const std::string& text);

    unsigned long Code() const noexcept { return code_; }
    // The file the failure concerns; empty when unknown.
    const std::string& Path() const noexcept { return path_; }

private:
    unsigned long code_;
    std::string path_;
};

// "File not found", "Invalid filename", "Too many open files", "File access
// denied", "Read beyond end of file", "Disk full", "another program holds it
// open", "the name is too long", otherwise "I/O error N".
std::string IoErrorText(unsigned long code);

// Raises IoError for the calling thread's last error.
[[noreturn]] void RaiseLastIoError(const std::string& path);

}  // namespace core
