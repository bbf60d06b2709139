/*
 * Checks a snapshot line by line, in file order: section_ holds the last section line accepted,
 * and a key line must begin with it. Any other line throws.
 */
#include "ini/ini_snapshot_check.h"

#include "core/corrupt_snapshot.h"
#include "core/text.h"

namespace ini {
namespace {

constexpr const char* kCorruptText = "Stored INI data is corrupted";

bool IsSectionLine(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

}  // namespace

void IniSnapshotCheck::Check(std::string_view line) {
    const bool readable = line.find('\0') == std::string_view::npos && core::IsCodePageText(line);
    // A key line repeats its section's line, then holds the key, "=" and the value.
    const bool keyLine = !section_.empty() && line.size() > section_.size() &&
                         line.starts_with(section_) &&
                         line.find('=', section_.size()) != std::string_view::npos;
    // Key lines are tested first: "[Mail]a=[x]" also ends in "]" and would otherwise replace
    // section_.
    if (readable && keyLine) return;
    if (!readable || !IsSectionLine(line)) throw core::CorruptSnapshot(kCorruptText, path_);
    section_.assign(line);
}

}  // namespace ini
