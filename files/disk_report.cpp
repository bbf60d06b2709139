#include "files/disk_report.h"

#include "core/report_section.h"

namespace files {

void WriteDiskBlock(core::TextWriter& out, int trackMode, const core::ResultList& list1,
                    const core::ResultList& list2, const core::ResultList& list3) {
    if (list1.empty() && list2.empty() && list3.empty()) {
        out.WriteLine("NO CHANGES IN TRACKED DISKS");
        out.WriteLine("");
        return;
    }
    if (trackMode == kFileTimeMode) {
        core::WriteSection(out, list1, "FILES AND DIRECTORIES ADDED OR CHANGED: ");
        return;
    }
    core::WriteSection(out, list1, "FILES AND DIRECTORIES ADDED: ");
    core::WriteSection(out, list2, "FILES AND DIRECTORIES DELETED: ");
    core::WriteSection(out, list3, "FILES CHANGED: ");
}

}  // namespace files
