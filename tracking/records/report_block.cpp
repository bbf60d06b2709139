/*
 * Decides what a report shows for a block of disk, INI or registry changes. The functions share no
 * state; each switches on the block kind. A section holds no records, only a title and a test, so
 * a record belongs to a section when that test accepts it, and the order of the list is the order
 * of printing. The wording of a record's lines is left to the disk, INI and registry modules,
 * which hand them back through a sink.
 */
#include "tracking/records/report_block.h"

#include "files/disk_report.h"
#include "ini/ini_records.h"
#include "registry/registry_report.h"

namespace tracking {

std::vector<BlockSection> SectionsOf(const ReportBlock& block) {
    using core::Change;
    using core::EntryKind;
    using core::KindAndChange;
    switch (block.kind) {
        case BlockKind::Disk:
            // File-time mode has a single section for the combined change, so it offers no place
            // for deleted entries.
            if (block.fileTime) {
                return {{"Files and folders added or changed",
                         KindAndChange(EntryKind::FileOrFolder, Change::AddedOrChanged)}};
            }
            return {
                {"Files and folders added", KindAndChange(EntryKind::FileOrFolder, Change::Added)},
                {"Files and folders deleted",
                 KindAndChange(EntryKind::FileOrFolder, Change::Deleted)},
                {"Files changed", KindAndChange(EntryKind::FileOrFolder, Change::Changed)}};
        case BlockKind::Ini:
            return {{"Sections added", KindAndChange(EntryKind::IniSection, Change::Added)},
                    {"Sections deleted", KindAndChange(EntryKind::IniSection, Change::Deleted)},
                    {"Keys added", KindAndChange(EntryKind::IniKey, Change::Added)},
                    {"Keys deleted", KindAndChange(EntryKind::IniKey, Change::Deleted)},
                    {"Keys changed", KindAndChange(EntryKind::IniKey, Change::Changed)}};
        case BlockKind::Registry:
            return {{"Keys added", KindAndChange(EntryKind::RegistryKey, Change::Added)},
                    {"Keys deleted", KindAndChange(EntryKind::RegistryKey, Change::Deleted)},
                    {"Values changed",
                     [](const core::ChangeRecord& record) {
                         // A value whose type changed is listed with those whose data changed. The
                         // test looks at the change alone and not at the entry kind, unlike the
                         // sections beside it.
                         return record.change == Change::Changed ||
                                record.change == Change::TypeChanged;
                     }},
                    {"Values added", KindAndChange(EntryKind::RegistryValue, Change::Added)},
                    {"Values deleted", KindAndChange(EntryKind::RegistryValue, Change::Deleted)}};
    }
    // Reached only by a kind outside the enumerators; such a block has no sections.
    return {};
}

std::string_view BlockName(BlockKind kind) {
    switch (kind) {
        case BlockKind::Disk:
            return "disk";
        case BlockKind::Ini:
            return "ini";
        case BlockKind::Registry:
            return "registry";
    }
    return "disk";
}

std::vector<std::string> ReportLinesOf(BlockKind kind, const core::ChangeRecord& record) {
    std::vector<std::string> lines;
    // The sink refers to the local list, so it is valid only during this call. A formatter may
    // call it several times for one record, and the lines keep the order of the calls.
    const core::LineSink add = [&lines](const std::string& line) { lines.push_back(line); };
    switch (kind) {
        case BlockKind::Disk:
            files::DiskLines(record, add);
            break;
        case BlockKind::Ini:
            ini::IniLines(record, add);
            break;
        case BlockKind::Registry:
            registry::RegistryLines(record, add);
            break;
    }
    return lines;
}

}  // namespace tracking
