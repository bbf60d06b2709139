#pragma once
// A folder of the test's own under the system's temporary folder, removed
// with everything in it when the test ends.

#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Full path, no trailing backslash.
    const std::string& Path() const { return path_; }
    // Path() + "\" + relative
    std::string operator/(std::string_view relative) const;

private:
    std::string path_;
};

// Removes a folder and everything below it; links to folders are removed, not entered.
void RemoveTree(const std::string& path);

}  // namespace testsupport
