/*
 * Writes the disk changes of a run as titled text sections. The overload taking lists turns its
 * paths into change records, and the one without a renderer supplies DiskLines, so both end in the
 * overload that picks the sections by track mode.
 */
#include "files/disk_report.h"

#include "core/report_section.h"

namespace files {
namespace {

// Appends to what is already there, so several lists can share one vector; fields other than
// change and path keep their defaults.
void AddRecords(core::ChangeRecords& records, const core::ResultList& paths, core::Change change) {
    for (const std::string& path : paths) {
        core::ChangeRecord& record = records.emplace_back();
        record.change = change;
        record.path = path;
    }
}

}  // namespace

void DiskLines(const core::ChangeRecord& record, const core::LineSink& sink) {
    sink(record.path);
}

void WriteDiskBlock(core::TextWriter& out, int trackMode, const core::ChangeRecords& records) {
    WriteDiskBlock(out, trackMode, records, DiskLines);
}

void WriteDiskBlock(core::TextWriter& out, int trackMode, const core::ChangeRecords& records,
                    const core::RecordLines& lines) {
    // Tested before the mode, so an empty run reads the same in both.
    if (records.empty()) {
        out.WriteLine("NO CHANGES IN TRACKED DISKS");
        out.WriteLine("");
        return;
    }
    using core::Change;
    using core::EntryKind;
    // Any other value, not just kDiskContentsMode, gets the three separate sections.
    if (trackMode == kFileTimeMode) {
        core::WriteSection(out, records,
                           core::KindAndChange(EntryKind::FileOrFolder, Change::AddedOrChanged),
                           "FILES AND DIRECTORIES ADDED OR CHANGED: ", lines);
        return;
    }
    core::WriteSection(out, records, core::KindAndChange(EntryKind::FileOrFolder, Change::Added),
                       "FILES AND DIRECTORIES ADDED: ", lines);
    core::WriteSection(out, records, core::KindAndChange(EntryKind::FileOrFolder, Change::Deleted),
                       "FILES AND DIRECTORIES DELETED: ", lines);
    core::WriteSection(out, records, core::KindAndChange(EntryKind::FileOrFolder, Change::Changed),
                       "FILES CHANGED: ", lines);
}

void WriteDiskBlock(core::TextWriter& out, int trackMode, const core::ResultList& list1,
                    const core::ResultList& list2, const core::ResultList& list3) {
    core::ChangeRecords records;
    const bool fileTime = trackMode == kFileTimeMode;
    // The tag follows the section the mode asks for: a path in list1 becomes AddedOrChanged in
    // mode 0, Added in mode 1.
    AddRecords(records, list1, fileTime ? core::Change::AddedOrChanged : core::Change::Added);
    AddRecords(records, list2, core::Change::Deleted);
    AddRecords(records, list3, core::Change::Changed);
    WriteDiskBlock(out, trackMode, records);
}

}  // namespace files
