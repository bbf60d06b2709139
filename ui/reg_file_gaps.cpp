// The window's word on the .reg files of a finished run that hold gaps:
// values they do not put back, each named in a comment line of the file.

#include "ui/main_form.h"

#include "ui/toolkit/message_box.h"

#include "tracking/replay/reg_file_writer.h"

namespace ui {

void TForm1::ShowRegFileGaps(const tracking::RunDescription& run) {
    std::string text;
    for (const tracking::RegFileGapCount& file : tracking::RegFileGapCounts(run)) {
        const bool one = file.gaps == 1;
        text += (text.empty() ? "" : "\n\n") + file.path + "\n" + std::to_string(file.gaps) +
                (one ? " gap: a value this file does not put back; a line starting with ';' "
                       "names it."
                     : " gaps: values this file does not put back; lines starting with ';' name "
                       "them.");
    }
    if (!text.empty()) toolkit::ShowMessage(Handle(), text, MB_OK | MB_ICONINFORMATION);
}

}  // namespace ui
