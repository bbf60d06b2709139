#include "ini/ini_snapshot.h"

#include "core/abort.h"
#include "core/file_exists.h"
#include "core/locale_compare.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/work_files.h"
#include "ini/ini_order.h"
#include "ini/profile_reader.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

namespace ini {
namespace {

constexpr size_t kSuffixLength = 4;

struct LocaleLessNames {
    bool operator()(const std::string& a, const std::string& b) const {
        return core::LocaleLess(a, b);
    }
};

// The section's key + "=" + value texts. A key listed again (in any letter
// case) keeps its first place and the service's value, under its latest
// spelling; a key whose value is empty is not recorded.
std::vector<std::string> SectionEntries(const std::string& iniPath, const std::string& section) {
    std::vector<std::string> entries;
    std::map<std::string, size_t, LocaleLessNames> placeOf;
    for (const std::string& key : ProfileKeyNames(iniPath, section)) {
        std::string value = ProfileValue(iniPath, section, key);
        auto known = placeOf.find(key);
        if (value.empty()) {
            if (known != placeOf.end()) {
                entries[known->second].clear();
                placeOf.erase(known);
            }
        } else if (known != placeOf.end()) {
            entries[known->second] = key + "=" + value;
        } else {
            placeOf.emplace(key, entries.size());
            entries.push_back(key + "=" + value);
        }
    }
    std::erase_if(entries, [](const std::string& entry) { return entry.empty(); });
    return entries;
}

// The service lists a section header that occurs twice (in any letter case)
// twice, yet answers both with the keys of the first; one block is recorded.
std::vector<std::string> DistinctSectionNames(const std::string& iniPath) {
    std::vector<std::string> sections = ProfileSectionNames(iniPath);
    core::LocaleSort(sections);
    sections.erase(std::unique(sections.begin(), sections.end(), core::LocaleEqual),
                   sections.end());
    return sections;
}

std::vector<std::string> SnapshotLines(const std::string& iniPath) {
    std::vector<std::string> lines;
    for (const std::string& section : DistinctSectionNames(iniPath)) {
        lines.push_back(SectionLine(section));
        for (const std::string& entry : SectionEntries(iniPath, section)) {
            lines.push_back(KeyLine(section, entry));
        }
    }
    std::stable_sort(lines.begin(), lines.end(), IniLineLess);
    return lines;
}

}  // namespace

std::string IniSnapshotName(std::string_view workDir, std::string_view iniName,
                            std::string_view suffix) {
    std::string_view name = core::FileNamePart(iniName);
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(workDir).append(name).append(suffix.substr(0, kSuffixLength));
}

std::string IniFullPath(std::string_view iniName) {
    if (!core::FolderPart(iniName).empty()) return std::string(iniName);
    return core::WindowsDir().append(iniName);
}

void RecordIniFile(const std::string& iniName, const std::string& workDir, std::string_view suffix,
                   const core::StatusProc& status) {
    RecordIniFileTo(iniName, IniSnapshotName(workDir, iniName, suffix), status);
}

void RecordIniFileTo(const std::string& iniName, const std::string& snapshotPath,
                     const core::StatusProc& status) {
    core::ReportStatus(status, "Recording INI file:", std::string(core::FileNamePart(iniName)));
    if (core::AbortRequested()) return;
    std::string fullPath = IniFullPath(iniName);
    // A watched file that is missing in this phase has no snapshot; the
    // comparison then reports the missing snapshot.
    if (!core::IsExistingFile(fullPath)) return;
    WriteIniSnapshot(fullPath, snapshotPath);
}

void WriteIniSnapshot(const std::string& iniPath, const std::string& snapshotPath) {
    core::TextWriter out(snapshotPath);
    for (const std::string& line : SnapshotLines(iniPath)) out.WriteLine(line);
    out.Close();
}

}  // namespace ini
