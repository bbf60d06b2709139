/*
 * Turns the kind of a run's output into the words that messages use for it, with a helper for
 * labels that open a line.
 */
#include "ui/output_labels.h"

#include <cctype>

namespace ui {

std::string OutputLabel(const tracking::RunOutput& output) {
    if (output.temporary) {
        // The braces leave `temporary` false, so the call goes just one level deep: a temporary
        // Json gives "the JSON report's temporary file".
        return OutputLabel({output.kind, output.path}) +
               (output.kind == tracking::OutputKind::Capture ? "'s temporary folder"
                                                             : "'s temporary file");
    }
    switch (output.kind) {
        case tracking::OutputKind::Report: return "the report";
        case tracking::OutputKind::Json: return "the JSON report";
        case tracking::OutputKind::Html: return "the HTML report";
        case tracking::OutputKind::HtmlPart: return "the HTML report's part file";
        case tracking::OutputKind::RedoReg: return "the redo file";
        case tracking::OutputKind::UndoReg: return "the undo file";
        case tracking::OutputKind::Capture: return "the capture folder";
    }
    // Reached only by a kind without a case above.
    return {};
}

std::string Capitalised(std::string text) {
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace ui
