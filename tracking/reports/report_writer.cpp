/*
 * Writes the text report and its companion outputs in one pass over the same change records.
 * WriteReport owns the staging object, WriteStaged fills every output under a temporary name, and
 * the commit follows once all of them are finished. For each block, the background rules first
 * take out what is to be set aside; the rest is written as text, handed to Companions and released
 * before the next comparison. The set-aside changes follow the main blocks, and the abort flag is
 * read after that to decide whether the outputs count as incomplete.
 */
#include "tracking/reports/report_writer.h"

#include "tracking/reports/output_clash.h"

#include "core/abort.h"
#include "core/text.h"

#include "files/disk_report.h"
#include "ini/ini_report.h"
#include "registry/registry_report.h"
#include "tracking/background/background_changes.h"
#include "tracking/pictures/block_comparisons.h"
#include "tracking/reports/output_staging.h"
#include "tracking/reports/report_destination.h"
#include "tracking/reports/report_outputs.h"
#include "tracking/reports/set_aside_report.h"

#include <memory>
#include <vector>

namespace tracking {
namespace {

// A clock supplied by the run takes the place of the system's.
SYSTEMTIME LocalNow(const RunDescription& run) {
    if (run.localClock) return run.localClock();
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now;
}

// The reports beside the text report, each handed every block in turn, with
// the summary gathered on the way.
class Companions {
public:
    // Each written under its temporary name until the run puts them in place.
    Companions(const RunDescription& run, const WorkFileSet& files, OutputStaging& staging)
        : beforeFullData_(files.registryFullData[kBefore]),
          afterFullData_(files.registryFullData[kAfter]) {
        if (!run.jsonName.empty()) {
            // The part name is derived from the destination and passed on explicitly; the default
            // would derive it from the temporary name that staging.File returns. Staging is told
            // of it before the report is made.
            staging.WrittenThrough(run.jsonName, JsonPartName(run.jsonName));
            outputs_.push_back(
                MakeJsonReport(staging.File(run.jsonName), JsonPartName(run.jsonName)));
        }
        if (!run.htmlName.empty()) {
            staging.WrittenThrough(run.htmlName, HtmlPartName(run.htmlName));
            outputs_.push_back(
                MakeHtmlReport(staging.File(run.htmlName), HtmlPartName(run.htmlName)));
        }
        if (!run.captureFolder.empty())
            outputs_.push_back(MakeCaptureOutput(staging.Folder(run.captureFolder)));
        if (!run.redoRegName.empty()) {
            // Redo needs the data as it was after the install, and undo below the data from before
            // it, hence the different full-data files.
            outputs_.push_back(MakeRegFileOutput(staging.File(run.redoRegName), RegFileKind::Redo,
                                                 files.registryFullData[kAfter]));
        }
        if (!run.undoRegName.empty()) {
            outputs_.push_back(MakeRegFileOutput(staging.File(run.undoRegName), RegFileKind::Undo,
                                                 files.registryFullData[kBefore]));
        }
    }

    void Begin(const RunDescription& run, const ReportTime& time) {
        for (auto& output : outputs_) output->Begin(run, time);
    }

    // Adds the block's records to the summary, then hands the block to every output under the same
    // numbering. With 120 records already counted, a block of three gets the places 120 to 122,
    // and the next block starts at 123.
    void Block(const ReportBlock& block) {
        // With no outputs nobody reads the summary, so it is not gathered.
        if (outputs_.empty()) return;
        for (size_t i = 0; i < block.records.size(); ++i) {
            summary_.Add(block.kind, block.records[i], recordCount_ + i);
        }
        for (auto& output : outputs_) output->Block(block, recordCount_);
        // Advanced after the outputs have been called, because they need the place of the block's
        // first record.
        recordCount_ += block.records.size();
    }

    // The background changes, after every block, each record with its
    // reason; they are not the installer's, so the summary leaves them out.
    void SetAside(const SetAsideChanges& changes, bool fileTime) {
        if (outputs_.empty()) return;
        // Skips empty lists and carries on the numbering of the main blocks, so no place is used
        // twice.
        auto block = [this](const ReportBlock& aside) {
            if (aside.records.empty()) return;
            for (auto& output : outputs_) output->Block(aside, recordCount_);
            recordCount_ += aside.records.size();
        };
        // The closing true marks the block as set aside; the main blocks pass false there.
        block({BlockKind::Disk, {}, fileTime, changes.disk, true});
        for (const auto& [item, records] : changes.ini)
            block({BlockKind::Ini, item, false, records, true});
        block({BlockKind::Registry, {}, false, changes.registry, true});
    }

    void End(bool incomplete) {
        if (outputs_.empty()) return;
        // Has to come before the outputs' End calls, which receive this summary.
        summary_.ShowFullData(beforeFullData_, afterFullData_);
        for (auto& output : outputs_) output->End(summary_, incomplete);
    }

private:
    std::vector<std::unique_ptr<ReportOutput>> outputs_;
    InstallSummary summary_;
    std::string beforeFullData_, afterFullData_;  // the summary's values' full data
    // Records handed over so far, main and set-aside together; also the place the next block's
    // first record gets.
    size_t recordCount_ = 0;
};

// Compares one INI file, sets its background changes aside and writes what remains. The list
// belongs to the caller, who releases it before the next file.
void WriteIniReport(core::TextWriter& out, Companions& companions, const RunDescription& run,
                    const IniWorkFiles& ini, const BackgroundRules& background,
                    SetAsideChanges& setAside, core::ChangeRecords& records) {
    CompareIni(run, ini, records);
    core::ChangeRecords aside;
    background.SetAside(records, aside, setAside.overruled,
                        QuietLookBlockName(BlockKind::Ini, ini.item));
    // Taken before the list is moved away on the next line. The count travels with the block so
    // that an output can tell how many changes were left out.
    const size_t leftOut = aside.size();
    if (!aside.empty()) setAside.ini.emplace_back(ini.item, std::move(aside));
    ini::WriteIniBlock(out, ini.item, records);
    companions.Block({BlockKind::Ini, ini.item, false, records, false, leftOut});
}

// What the run sets aside: the entries its quiet look saw change, and those
// its list of background locations names.
BackgroundRules BackgroundRulesOf(const RunDescription& run, const WorkFileSet& files) {
    // The quiet look's file is loaded when the run had a quiet look; otherwise the pointer keeps
    // its default.
    BackgroundRules rules;
    rules.list = run.backgroundList;
    if (run.quietLookSeconds > 0) {
        rules.quietLook =
            std::make_shared<QuietLookChanges>(QuietLookChanges::Load(files.quietLook));
    }
    return rules;
}

void Release(core::ChangeRecords& records) {
    // Swapping with an empty temporary gives up the storage itself, where clearing might keep the
    // capacity.
    core::ChangeRecords().swap(records);
}

}  // namespace

// For callers without a time of their own. WriteStaged uses the other overload, so that the text
// header and the companions show the same moment.
void WriteReportHeader(core::TextWriter& out, const RunDescription& run) {
    WriteReportHeader(out, run, LocalNow(run));
}

void WriteReportHeader(core::TextWriter& out, const RunDescription& run, const SYSTEMTIME& local) {
    out.WriteLine("Installation report: " + run.description);
    out.WriteLine("    (generated by Sentrix , version 1.0 )");
    out.WriteLine(FormatReportDate(local));
    out.WriteLine(run.platformText);
    out.WriteLine("Notification by " + run.trackModeText);
    out.WriteLine("Tracking: ");
    for (const std::string& root : run.watchList) out.WriteLine("    " + root);
    if (std::string background = BackgroundHeaderLine(run); !background.empty())
        out.WriteLine(background);
    out.WriteLine("");
}

namespace {

void WriteStaged(const RunDescription& run, const WorkFileSet& files,
                 core::ChangeRecords& diskRecords, OutputStaging& staging) {
    const BackgroundRules background = BackgroundRulesOf(run, files);
    SetAsideChanges setAside;
    // Must run before the disk block is written, or background changes would be listed and counted
    // as the installer's.
    background.SetAside(diskRecords, setAside.disk, setAside.overruled,
                        QuietLookBlockName(BlockKind::Disk));
    core::TextWriter out(staging.File(run.reportName));
    Companions companions(run, files, staging);
    // The clock is read once, and this one value goes to the text header and to the companions.
    const ReportTime time = ReportTimeOf(LocalNow(run));
    WriteReportHeader(out, run, time.local);
    companions.Begin(run, time);

    files::WriteDiskBlock(out, run.trackMode, diskRecords);
    ReportBlock disk{BlockKind::Disk, {}, run.trackMode == kTrackFileTime, diskRecords};
    disk.leftOut = setAside.disk.size();
    companions.Block(disk);
    // Frees the disk records before the INI and registry comparisons fill their own lists. The
    // list belongs to WriteReport's caller, who finds it empty afterwards.
    Release(diskRecords);
    if (IsDosExeType(run.exeType)) {
        out.WriteLine("DOS install - INI files not tracked");
        out.WriteLine("DOS install - Registry not tracked");
        out.WriteLine("");
    } else {
        core::ChangeRecords records;
        for (const IniWorkFiles& ini : files.ini) {
            WriteIniReport(out, companions, run, ini, background, setAside, records);
            Release(records);
        }
        CompareRegistry(run, files, records);
        // As with the disk block, filtering comes between the comparison and the writing, so both
        // the text and the companions see the reduced list.
        background.SetAside(records, setAside.registry, setAside.overruled,
                            QuietLookBlockName(BlockKind::Registry));
        registry::WriteRegistryBlock(out, records);
        companions.Block(
            {BlockKind::Registry, {}, false, records, false, setAside.registry.size()});
    }
    // Placed after all main blocks, so that set-aside records are numbered behind every main
    // record.
    if (background.Active()) {
        WriteSetAsideBlock(out, run.trackMode, setAside);
        companions.SetAside(setAside, run.trackMode == kTrackFileTime);
    }
    // An abort once the report exists only cuts the registry comparison
    // short; the report must not pass for a whole one.
    const bool incomplete = RegistryComparisonStopped(run);
    // Has to be written before Close, and after the set-aside block, to be the report's last line.
    if (incomplete) out.WriteLine(std::string(kRegistryComparisonStopped));
    out.Close();
    companions.End(incomplete);
    if (incomplete) {
        // A partial undo is worse than none: the files that act on the
        // changes are not written, and the capture's copies go.
        for (const std::string* name : {&run.redoRegName, &run.undoRegName, &run.captureFolder})
            if (!name->empty()) staging.Drop(*name);
    }
}

}  // namespace

bool RegistryComparisonStopped(const RunDescription& run) {
    // A DOS run compares no registry, so a set flag cannot have cut that comparison short.
    return !IsDosExeType(run.exeType) && core::AbortFlag() == -1;
}

void WriteReport(const RunDescription& run, const WorkFileSet& files,
                 core::ChangeRecords& diskRecords) {
    // Declared outside the try block because the handler still needs it to turn a temporary name
    // back into the destination.
    OutputStaging staging;
    try {
        WriteStaged(run, files, diskRecords, staging);
        // WriteStaged has returned by now, so its text writer and its companions are already
        // destroyed when the files are put in place. If it throws, this line is not reached.
        // Exceptions other than IoError pass through unchanged.
        staging.Commit();
    } catch (const core::IoError& failure) {
        // The user named the output, not its temporary; the temporaries go
        // with `staging`.
        throw staging.AboutDestination(failure);
    }
}

}  // namespace tracking
