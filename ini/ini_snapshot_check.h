#pragma once
// The shape of an INI snapshot, checked line by line as the comparer reads it.

#include <string>
#include <string_view>

namespace ini {

class IniSnapshotCheck {
public:
    // `path` names the snapshot in the failure.
    explicit IniSnapshotCheck(std::string path) : path_(std::move(path)) {}

    // Takes the next line of the snapshot. Raises core::CorruptSnapshot
    // ("Stored INI data is corrupted") for a line the recorder cannot have
    // written there: neither a section line "[S]" nor a key line "[S]K=V" of
    // the section line before it, or one holding a NUL or a broken character.
    void Check(std::string_view line);

private:
    std::string path_;
    std::string section_;  // the last section line, brackets included
};

}  // namespace ini
