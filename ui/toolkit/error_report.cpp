#include "ui/toolkit/error_report.h"

#include "ui/toolkit/message_box.h"

#include "core/corrupt_snapshot.h"
#include "core/io_error.h"

#include <string>

namespace toolkit {

// A file failure names its file first, as the console program does.
std::string ErrorReportText(const std::exception& failure) {
    if (auto io = dynamic_cast<const core::IoError*>(&failure); io && !io->Path().empty())
        return io->Path() + ": " + failure.what();
    // A damaged picture, likewise.
    if (auto corrupt = dynamic_cast<const core::CorruptSnapshot*>(&failure);
        corrupt && !corrupt->Path().empty())
        return corrupt->Path() + ": " + failure.what();
    return failure.what();
}

void ShowErrorReport(HWND owner, const std::exception& failure) {
    ShowMessage(owner, ErrorReportText(failure), MB_OK | MB_ICONERROR);
}

}  // namespace toolkit
