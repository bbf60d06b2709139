#pragma once
// A run's outputs written under temporary names beside their destinations
// and put in place together once every one of them is complete: a failure
// or an abort leaves no half-written output, and every file that was there
// before stays as it was.

#include "core/io_error.h"

#include <string>
#include <utility>
#include <vector>

namespace tracking {

// The temporary name of an output file or capture folder: beside it, with
// ".new" added; empty for an empty name.
std::string StagingName(const std::string& destination);

class OutputStaging {
public:
    OutputStaging() = default;
    // Removes every temporary not put in place, ignoring failures.
    ~OutputStaging();
    OutputStaging(const OutputStaging&) = delete;
    OutputStaging& operator=(const OutputStaging&) = delete;

    // The name to write the file `destination` under until Commit.
    std::string File(const std::string& destination);
    // The name of the folder to fill in place of the capture folder
    // `destination` (absent or empty) until Commit.
    std::string Folder(const std::string& destination);
    // A further file the output `destination` is written through, removed
    // by its writer: a failure there is told of `destination` too.
    void WrittenThrough(const std::string& destination, const std::string& part);
    // Gives an output up: its temporary goes, its destination stays as it was.
    void Drop(const std::string& destination);
    // Puts every temporary in place: the capture folder first (it must
    // still be empty, and its temporary takes its place), then the files
    // that are new, then those that replace a file of their name (the old
    // file kept aside until every output is in place). Raises IoError naming
    // the destination that failed, after taking back what was put in place
    // before it, replaced files included.
    void Commit();
    // The failure of a temporary (or of a file in the temporary folder) told
    // of its destination, which is what the user named; others as they are.
    core::IoError AboutDestination(const core::IoError& failure) const;

private:
    struct Staged {
        std::string destination, temporary;
        bool folder = false;
        bool existed = false;  // the destination was there when Commit began
        std::string backup;    // the file it replaced, kept until Commit ends
    };
    std::vector<Staged> staged_;
    std::vector<std::pair<std::string, std::string>> parts_;  // destination, part
};

}  // namespace tracking
