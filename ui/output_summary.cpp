// The files a run writes beside its report, in TForm1: their names as the
// boxes of the report-name page ask for them, the summary page's rows that
// show them and the background choice, the strip's line that names a
// resumed run's, and the one question at Finish before files that are
// there already are replaced.

#include "ui/main_form.h"

#include "ui/toolkit/message_box.h"

#include "core/file_exists.h"
#include "core/text.h"

namespace ui {
namespace {

// `path` with its extension (if any) replaced by `extension`.
std::string WithExtension(const std::string& path, const std::string& extension) {
    const size_t slash = path.find_last_of("\\/:");
    const size_t dot = path.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

std::string NameOf(const std::string& path) {
    return std::string(core::FileNamePart(path));
}

}  // namespace

void TForm1::AddOutputNames(tracking::RunDescription& run) {
    // The other forms of the report go beside it, with its name.
    if (Checked(kIdCbJsonReport)) run.jsonName = WithExtension(run.reportName, ".json");
    if (Checked(kIdCbHtmlReport)) run.htmlName = WithExtension(run.reportName, ".html");
    if (Checked(kIdCbRedoReg)) run.redoRegName = WithExtension(run.reportName, ".redo.reg");
    if (Checked(kIdCbUndoReg)) run.undoRegName = WithExtension(run.reportName, ".undo.reg");
    if (Checked(kIdCbCaptureFiles)) run.captureFolder = WithExtension(run.reportName, ".capture");
}

std::string TForm1::OutputsWritten(const tracking::RunDescription& run) {
    // By their names alone: the rows have room for little more.
    std::string written;
    for (const std::string* name :
         {&run.jsonName, &run.htmlName, &run.redoRegName, &run.undoRegName})
        if (!name->empty()) written += (written.empty() ? "" : ", ") + NameOf(*name);
    if (!run.captureFolder.empty())
        written += (written.empty() ? "folder " : ", folder ") + NameOf(run.captureFolder);
    return written;
}

std::string TForm1::OutputsOnStrip(const tracking::RunDescription& run) {
    const std::string written = OutputsWritten(run);
    // On the strip's second line, below the reason of the resume.
    return written.empty() ? std::string() : "\nAlso written: " + written;
}

void TForm1::ShowOutputsOnSummary() {
    tracking::RunDescription run;
    run.reportName = Text(kIdPanelReportName);
    AddOutputNames(run);
    // They lie beside the report, whose row gives the folder.
    const std::string written = OutputsWritten(run);
    SetText(kIdFpAlsoWrittenLabel, written.empty() ? "nothing else" : written);
    const std::string by = BackgroundChosenBy();
    SetText(kIdFpBackgroundLabel, by.empty() ? "not set aside" : "set aside (" + by + ")");
}

bool TForm1::ReplacingOutputsAgreed() {
    tracking::RunDescription run;
    run.reportName = Text(kIdPanelReportName);
    AddOutputNames(run);
    // The report's own name was seen on the page or confirmed in the save
    // dialog; the names made from it were not.
    std::string existing;
    for (const std::string* name :
         {&run.jsonName, &run.htmlName, &run.redoRegName, &run.undoRegName})
        if (!name->empty() && core::IsExistingFile(*name)) existing += *name + "\n";
    if (existing.empty()) return true;
    const int answer = toolkit::ShowMessage(
        Handle(),
        "These files exist and this run will replace them:\n\n" + existing + "\nReplace them?",
        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    return answer == IDYES;
}

}  // namespace ui
