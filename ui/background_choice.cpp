// Background changes in TForm1: the tracking-mode page's box, the quiet
// look's seconds and the list as the settings key holds them, and what one
// run sets aside, its list loaded once at Finish or at the resume.

#include "ui/main_form.h"

#include "ui/toolkit/message_box.h"

#include "tracking/background/background_choice.h"
#include "tracking/control/quiet_look.h"
#include "tracking/reports/set_aside_report.h"

#include "core/text.h"

#include <windows.h>

namespace ui {
namespace {

// The list a setting names: the shipped one when the value is empty, none
// for "none" (as on sentrix-cli's command line).
std::string ListNamedBy(const std::string& setting) {
    if (setting.empty()) return tracking::ShippedBackgroundListPath();
    if (::lstrcmpiA(setting.c_str(), "none") == 0) return {};
    return setting;
}

}  // namespace

void TForm1::ApplyBackgroundSettings(bool on, int32_t quietLookSeconds,
                                     const std::string& listSetting) {
    SetChecked(kIdCbBackgroundChanges, on);
    QuietLookSeconds = quietLookSeconds;
    // Stored in full once the box is on, so an administrator sees what to edit.
    BackgroundListSetting =
        listSetting.empty() ? tracking::ShippedBackgroundListPath() : listSetting;
}

void TForm1::ChooseRunBackground(unsigned long quietLookSeconds, const std::string& listName) {
    const tracking::BackgroundChoice chosen = tracking::ChooseBackground(quietLookSeconds, listName);
    runQuietLookSeconds_ = chosen.quietLookSeconds;
    runBackgroundListName_ = chosen.listName;
    runBackgroundList_ = chosen.list;
}

bool TForm1::ChooseBackgroundAtFinish() {
    const bool on = Checked(kIdCbBackgroundChanges);
    try {
        ChooseRunBackground(on ? static_cast<unsigned long>(QuietLookSeconds) : 0,
                            on ? ListNamedBy(BackgroundListSetting) : std::string());
    } catch (const tracking::BackgroundListError& failure) {
        ChooseRunBackground(0, {});
        toolkit::ShowMessage(Handle(),
                             std::string(failure.what()) +
                                 "\n\nNothing was recorded. Correct the list, or clear \"Set "
                                 "aside background changes\" on the tracking mode page.",
                             MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

std::string TForm1::BackgroundChosenBy() {
    if (!Checked(kIdCbBackgroundChanges) || QuietLookSeconds < 0) return {};
    // The list by its file name: the summary's row has room for little more.
    const std::string list = ListNamedBy(BackgroundListSetting);
    return tracking::BackgroundSetAsideBy(static_cast<unsigned long>(QuietLookSeconds),
                                          std::string(core::FileNamePart(list)));
}

void TForm1::AddBackgroundChoice(tracking::RunDescription& run) {
    run.quietLookSeconds = runQuietLookSeconds_;
    run.backgroundListName = runBackgroundListName_;
    run.backgroundList = runBackgroundList_;
    // The harmless start is of the install program's kind; the file is read
    // only when there is a quiet look to start it in.
    if (runQuietLookSeconds_ > 0)
        run.consoleInstaller = tracking::IsConsoleInstaller(Text(kIdEditInstallName), ExeType);
}

}  // namespace ui
