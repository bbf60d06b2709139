/*
 * Prints one INI file's block of the report. The overloads that take records render them into five
 * lists and end in the overload that takes lists, so both kinds of input get the same layout.
 */
#include "ini/ini_report.h"

#include "core/report_section.h"
#include "ini/ini_records.h"

#include <string>

namespace ini {

void WriteIniBlock(core::TextWriter& out, std::string_view item, const core::ResultList& list1,
                   const core::ResultList& list2, const core::ResultList& list3,
                   const core::ResultList& list4, const core::ResultList& list5) {
    const std::string name(item);
    if (list1.empty() && list2.empty() && list3.empty() && list4.empty() && list5.empty()) {
        out.WriteLine("NO CHANGES MADE TO " + name + "...");
        out.WriteLine("");
        return;
    }
    out.WriteLine("CHANGES MADE TO " + name + "...");
    // Sections are printed before keys although their lists come last in the parameters, so the
    // calls run 4, 5, 1, 2, 3.
    core::WriteSection(out, list4, "SECTIONS ADDED TO " + name + ": ");
    core::WriteSection(out, list5, "SECTIONS DELETED FROM " + name + ": ");
    core::WriteSection(out, list1, "KEYS ADDED TO " + name + ": ");
    core::WriteSection(out, list2, "KEYS DELETED FROM " + name + ": ");
    core::WriteSection(out, list3, "KEYS CHANGED IN " + name + ": ");
}

void WriteIniBlock(core::TextWriter& out, std::string_view item,
                   const core::ChangeRecords& records) {
    WriteIniBlock(out, item, records, IniLines);
}

void WriteIniBlock(core::TextWriter& out, std::string_view item, const core::ChangeRecords& records,
                   const core::RecordLines& lines) {
    const IniLists lists = IniListsOf(records, lines);
    // The positions match the order IniListsOf returns; swapping two would print entries under the
    // wrong heading.
    WriteIniBlock(out, item, lists[0], lists[1], lists[2], lists[3], lists[4]);
}

}  // namespace ini
