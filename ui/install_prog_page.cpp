// The InstallProg page of TForm1: the install program's type named as it is
// typed, and the Browse button.

#include "ui/main_form.h"

#include "ui/toolkit/file_dialog.h"

#include "core/text.h"

namespace ui {

void TForm1::EditInstallNameChange() {
    const std::string typed = Text(kIdEditInstallName);
    const std::string name = core::WithoutQuotes(typed);
    if (name != typed) {
        // A name pasted in quotes (as the shell copies a path): the quotes go,
        // the caret stays at the end of the name.
        SetText(kIdEditInstallName, name);
        const auto end = static_cast<WPARAM>(name.size());
        SendMessageA(Item(kIdEditInstallName), EM_SETSEL, end, static_cast<LPARAM>(end));
    }
    ExeType = tracking::GetExeType(name, tracking::PlatformId());
    SetText(kIdInstNameLabel, tracking::ExeTypeName(ExeType));
    SetEnabled(kIdBtnNext, ExeType >= 0);
}

void TForm1::BtnBrowseClick() {
    toolkit::FileDialog OpenDialog1;
    OpenDialog1.title = "Choose Install Program";
    OpenDialog1.filter =
        "Executable files (EXE, COM, BAT)|*.EXE;*.COM;*.BAT|EXE files|*.EXE|COM files|*.COM|BAT "
        "files|*.BAT";
    OpenDialog1.filterIndex = 1;
    OpenDialog1.defaultExt = "EXE";
    OpenDialog1.hideReadOnly = true;
    OpenDialog1.fileMustExist = true;
    const std::string name = Text(kIdEditInstallName);
    size_t folderEnd = name.find_last_of("\\:");
    if (folderEnd != std::string::npos) OpenDialog1.initialDir = name.substr(0, folderEnd + 1);
    if (OpenDialog1.ExecuteOpen(Handle())) SetText(kIdEditInstallName, OpenDialog1.fileName);
}

}  // namespace ui
