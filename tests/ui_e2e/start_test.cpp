// sentrix.exe as a person starts it: the window, its first page, its button
// row, and Cancel ending it.

#include "tests/support/registry_fixtures.h"
#include "tests/ui_driver/message_box.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

TEST(WizardStart, OpensTheWindowTitledSentrixWithItsClientArea) {
    SentrixWindow window;
    EXPECT_EQ(uidriver::ClassOf(window.Main().hwnd), ui::kMainWindowClass);
    char title[64] = {};
    ::GetWindowTextA(window.Main().hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Sentrix");
    EXPECT_TRUE(HasClientSize(window.Main(), 440, 295));
    // A dialog border with a context-help button, no maximize box.
    const LONG_PTR exStyle = ::GetWindowLongPtrA(window.Main().hwnd, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_CONTEXTHELP);
    const LONG_PTR style = ::GetWindowLongPtrA(window.Main().hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME);
}

TEST(WizardStart, ShowsPage0WithItsTexts) {
    SentrixWindow window;
    EXPECT_TRUE(ShowsOnlyPage(window, 0));
    const struct {
        int id;
        const char* text;
    } texts[] = {
        {ui::kIdIntroLabel1,
         "Sentrix will track the changes an INSTALL or SETUP program makes to your system. "
         "Sentrix works with Windows 95 or with Windows NT version 3.51 or later."},
        {ui::kIdIntroLabel2,
         "NOTE: It is very important that you close all other programs before beginning an "
         "installation. "},
        {ui::kIdIntroLabel3,
         "To begin installing an application under the watchful eye of "
         "Sentrix, click Next."},
        {ui::kIdCbShowAllPages, "Show all pages"},
    };
    for (const auto& t : texts) EXPECT_TRUE(HasText(window[t.id], t.text));
    EXPECT_TRUE(IsUsable(window[ui::kIdCbShowAllPages]));
    EXPECT_FALSE(uidriver::IsChecked(window[ui::kIdCbShowAllPages]));
}

TEST(WizardStart, ShowsTheButtonRowWithPrevAndFinishDisabled) {
    SentrixWindow window;
    const struct {
        int id;
        const char* caption;
    } captions[] = {
        {ui::kIdBtnAbout, "&About"}, {ui::kIdBtnHelp, "&Help"},     {ui::kIdBtnPrev, "< &Prev"},
        {ui::kIdBtnNext, "Next >"},  {ui::kIdBtnFinish, "&Finish"}, {ui::kIdBtnCancel, "Cancel"},
        {ui::kIdBtnClose, "&Close"},
    };
    for (const auto& c : captions) EXPECT_TRUE(HasText(window[c.id], c.caption));
    EXPECT_TRUE(ShowsButtonRow(
        window, {.prevEnabled = false, .front = Front::kNext, .frontEnabled = true}));
}

// A settings key that can be read but not written (a DACL granting reading
// only, as a locked-down profile has it): the window opens on the stored
// choices, and closing it says that the settings could not be saved.
TEST(WizardStart, AReadOnlySettingsKeyGivesAWindowAndAMessageNotACrash) {
    const std::string keyPath(tracking::kSettingsKeyPath);
    StoreChoices(UsualChoices());
    testsupport::ReadOnlyKeyScope readOnly(HKEY_CURRENT_USER, keyPath);
    SentrixWindow window =
        SentrixWindow::OnStoredSettings("\"" + SentrixWindow::ProgramPath() + "\"");
    EXPECT_TRUE(ShowsOnlyPage(window, 0));
    EXPECT_FALSE(uidriver::FindMessageBox(window.ProcessId()).box.hwnd);

    uidriver::ClickToOpen(window[ui::kIdBtnCancel]);
    const uidriver::ShownMessage message = uidriver::WaitForMessageBox(window.ProcessId());
    EXPECT_EQ(message.title, "Sentrix");
    EXPECT_EQ(message.text, "Failed to create key " + keyPath);
    uidriver::Dismiss(message);
    EXPECT_EQ(window.Process().WaitForExit(), 0u);
}

TEST(WizardStart, CancelEndsTheProgram) {
    SentrixWindow window;
    uidriver::Click(window[ui::kIdBtnCancel]);
    window.Process().WaitForExit();
    EXPECT_FALSE(::IsWindow(window.Main().hwnd));
}

}  // namespace
}  // namespace e2e
