#pragma once
// A snapshot (a work file of a run) that does not have the shape its recorder
// writes: overwritten, truncated inside a line, or from somewhere else. Each
// kind of snapshot says so in its own words; the file's name comes apart, for
// the callers that show it.

#include <stdexcept>
#include <string>

namespace core {

class CorruptSnapshot : public std::runtime_error {
public:
    CorruptSnapshot(const std::string& message, std::string path)
        : std::runtime_error(message), path_(std::move(path)) {}
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

}  // namespace core
