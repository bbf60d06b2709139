/*
 * Writes the text report's closing block of set-aside background changes and builds the phrase
 * that says what set them aside. The block reuses the disk, INI and registry writers of the main
 * report, handing them line functions wrapped by WithReason so that the reason appears with the
 * record. The same phrase serves the report's header line.
 */
#include "tracking/reports/set_aside_report.h"

#include "files/disk_report.h"
#include "ini/ini_records.h"
#include "ini/ini_report.h"
#include "registry/registry_report.h"

namespace tracking {
namespace {

// A record's usual lines, the first one followed by the reason.
core::RecordLines WithReason(core::RecordLines lines) {
    // The line function is moved into the returned closure, which outlives this call's parameter.
    return
        [lines = std::move(lines)](const core::ChangeRecord& record, const core::LineSink& sink) {
            bool first = true;
            lines(record, [&](const std::string& line) {
                // A record may give several lines; the reason goes on the first and the others
                // pass unchanged.
                sink(first ? line + "    [" + record.reason + "]" : line);
                first = false;
            });
        };
}

// Which list lines were overruled, and how many changes each named where
// installers do their real work.
void WriteOverruledLines(core::TextWriter& out, const OverruledLines& overruled) {
    for (const auto& [line, what] : overruled) {
        out.WriteLine("List line " + std::to_string(line) + " overruled: " + what.written +
                      " names " + std::to_string(what.kept) +
                      (what.kept == 1 ? " change where installers do their real work; it is"
                                      : " changes where installers do their real work; they are") +
                      " counted above");
    }
}

}  // namespace

size_t SetAsideChanges::Count() const {
    // Overruled list lines are not added, because the changes they name stayed in the main blocks.
    size_t count = disk.size() + registry.size();
    for (const auto& [item, records] : ini) count += records.size();
    return count;
}

void WriteSetAsideBlock(core::TextWriter& out, int trackMode, const SetAsideChanges& changes) {
    const size_t count = changes.Count();
    if (count == 0) {
        out.WriteLine("NO BACKGROUND CHANGES SET ASIDE");
        // A list line can be overruled even when nothing was set aside, so these lines are written
        // on both paths.
        WriteOverruledLines(out, changes.overruled);
        out.WriteLine("");
        return;
    }
    out.WriteLine("BACKGROUND CHANGES SET ASIDE: (" + std::to_string(count) + ")");
    out.WriteLine("Not counted above; each line ends with the reason it was set aside.");
    WriteOverruledLines(out, changes.overruled);
    out.WriteLine("");
    // Empty disk and registry lists are skipped here. The INI lists need no such test, because
    // WriteIniReport adds an entry for a file when it has set-aside records.
    if (!changes.disk.empty())
        files::WriteDiskBlock(out, trackMode, changes.disk, WithReason(files::DiskLines));
    for (const auto& [item, records] : changes.ini)
        ini::WriteIniBlock(out, item, records, WithReason(ini::IniLines));
    if (!changes.registry.empty())
        registry::WriteRegistryBlock(out, changes.registry, WithReason(registry::RegistryLines));
}

std::string BackgroundSetAsideBy(unsigned long quietLookSeconds, const std::string& listName) {
    // With 30 seconds and a list named base.txt the result is "a quiet look of 30 seconds, the
    // list base.txt"; with the list alone it is "the list base.txt".
    std::string by;
    if (quietLookSeconds > 0)
        by = "a quiet look of " + std::to_string(quietLookSeconds) +
             (quietLookSeconds == 1 ? " second" : " seconds");
    // The std::string is needed because the conditional gives a plain character pointer, and two
    // of those cannot be added.
    if (!listName.empty()) by += (by.empty() ? "" : ", ") + std::string("the list ") + listName;
    return by;
}

std::string BackgroundHeaderLine(const RunDescription& run) {
    const std::string by = BackgroundSetAsideBy(run.quietLookSeconds, run.backgroundListName);
    // An empty result tells WriteReportHeader to write no line.
    return by.empty() ? by : "Background changes set aside by " + by;
}

}  // namespace tracking
