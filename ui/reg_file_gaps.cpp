// The window's word on the .reg files of a finished run that hold gaps:
// values they do not put back, each named in a comment line of the file.

#include "ui/main_form.h"

#include "ui/toolkit/message_box.h"

#include "tracking/reg_file_writer.h"

namespace ui {

void TForm1::ShowRegFileGaps(const tracking::RunDescription& run) {
    std::string text;
    for (const tracking::RegFileGapCount& file : tracking::RegFileGapCounts(run)) {
        const bool one = file.gaps == 1;
        text += file.path + ":\n" + std::to_string(file.gaps) +
                (one ? " value is not put back by this file; a line starting with ';' names it."
                     : " values are not put back by this file; lines starting with ';' name "
                       "them.") +
                "\n\n";
    }
    if (text.empty()) return;
    toolkit::ShowMessage(Handle(), text + "Restore them by hand, or keep them as they are.",
                         MB_OK | MB_ICONINFORMATION);
}

}  // namespace ui
