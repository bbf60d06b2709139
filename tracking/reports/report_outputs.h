#pragma once
// The reports written beside the text report: JSON and HTML, fed the same
// blocks of change records as the text report, one block at a time.

#include "tracking/records/install_summary.h"
#include "tracking/replay/reg_file_writer.h"
#include "tracking/records/report_block.h"
#include "tracking/reports/report_time.h"
#include "tracking/model/run_description.h"

#include <memory>

namespace tracking {

// What a report beside the text report is handed, in this order: Begin once,
// Block for each block, a DOS note instead of the INI and registry blocks
// when that is what the run had, and End with the summary of all blocks;
// `incomplete` when an abort cut the registry comparison short: the JSON and
// HTML reports then say so in their headers, and the files that replay or
// take back the changes are not written at all (the run drops them).
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual void Begin(const RunDescription& run, const ReportTime& time) = 0;
    // `firstIndex` is the place of the block's first record among all records.
    virtual void Block(const ReportBlock& block, size_t firstIndex) = 0;
    virtual void End(const InstallSummary& summary, bool incomplete = false) = 0;
};

// The JSON report (docs/report.schema.json) to `path`. An incomplete one is
// written again through `partPath` (default: JsonPartName of `path`), its
// header marked. Raises IoError.
std::unique_ptr<ReportOutput> MakeJsonReport(const std::string& path,
                                             const std::string& partPath = {});
// The one-file HTML report to `path`; its body waits in `partPath` (default:
// HtmlPartName of `path`) until End, which puts the summary first. Raises
// IoError.
std::unique_ptr<ReportOutput> MakeHtmlReport(const std::string& path,
                                             const std::string& partPath = {});
// The .reg file of the registry block (tracking/replay/reg_file_writer.h), with the
// data of the values that its snapshots do not hold from `fullDataPath`;
// written when the registry block comes, or with its first line alone at
// End for a run without one. Like the capture, it acts on the installer's
// changes alone: it skips the blocks of set-aside changes, and its header
// counts those of its kind. Raises IoError.
std::unique_ptr<ReportOutput> MakeRegFileOutput(const std::string& path, RegFileKind kind,
                                                const std::string& fullDataPath);
// The capture of the disk block's added and changed files into `folder`
// (tracking/replay/file_capture.h), set-aside files left out. Raises IoError.
std::unique_ptr<ReportOutput> MakeCaptureOutput(const std::string& folder);
// The part file's name; empty for an empty path.
std::string HtmlPartName(const std::string& htmlPath);
// The file an incomplete JSON report is moved to while its header is marked;
// empty for an empty path.
std::string JsonPartName(const std::string& jsonPath);

// The HTML header's line for a report whose registry comparison was stopped.
inline constexpr const char* kHtmlIncomplete =
    "The registry comparison was stopped: the registry changes listed below are incomplete.";

}  // namespace tracking
