// The Next/Prev walk through the real window: every page with its focus and
// button row, the skip boxes and "Show all pages", the texts of each page,
// and the summary page with the choices copied to it.

#include "tests/support/console_run.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

using uidriver::Click;
using uidriver::ReplaceText;

// Clicks a check box until it shows the wanted state.
void SetChecked(const uidriver::Control& box, bool checked) {
    // A click toggles the box, so one that is already right must be left alone.
    if (uidriver::IsChecked(box) != checked) Click(box);
    // A fatal failure leaves this helper only; the calling test goes on after it.
    ASSERT_EQ(uidriver::IsChecked(box), checked) << box.name;
}

// Kept in page order: index 0 belongs to page 3 and index 4 to page 7. The skip test finds a
// page's box with page - 3, so a change in the order would break it.
const int kSkipBoxes[] = {ui::kIdCbSkipReportName, ui::kIdCbSkipTrackingStyle,
                          ui::kIdCbSkipDriveChoices, ui::kIdCbSkipIniFiles,
                          ui::kIdCbSkipRegistryKeys};

// The control that has the focus when a page is reached.
int FocusOnArrival(const SentrixWindow& window, int page) {
    // Returns 0 for a page with no expected focus, here pages 7 and 8, and the caller then leaves
    // out the focus check.
    switch (page) {
        case 1:
            return ui::kIdEditInstallName;
        case 2:
            return ui::kIdEditDescript;
        case 3:
            return ui::kIdBtnSelect;
        case 4:
            // The focus is expected on whichever radio button is on, so the answer comes from the
            // window's state at the time of the call and not from the page number alone.
            return uidriver::IsChecked(window[ui::kIdRBtnFileTime]) ? ui::kIdRBtnFileTime
                                                                    : ui::kIdRBtnDiskContents;
        case 5:
            return ui::kIdDriveButton0;
        case 6:
            return ui::kIdBtnAddIni;
        default:
            return 0;
    }
}

// Walks from page 0 to the summary and back in one window, so the second loop depends on the first
// having ended on page 8.
TEST(WizardWalk, ShowAllPagesVisitsEveryPageForwardAndBack) {
    SentrixWindow window;
    SetChecked(window[ui::kIdCbShowAllPages], true);
    for (int page = 1; page <= 8; ++page) {
        // Names the move in each failure message below, since the same checks run for every page.
        SCOPED_TRACE("Next to page " + std::to_string(page));
        window.Next();
        EXPECT_TRUE(ShowsOnlyPage(window, page));
        // The declaration is also the condition: a 0 from FocusOnArrival skips the check.
        if (const int focus = FocusOnArrival(window, page)) {
            EXPECT_TRUE(HoldsFocus(window[focus]));
        }
        // The first start watches its fixed drives, so page 5 lets the walk go on.
        EXPECT_TRUE(ShowsButtonRow(window, {.prevEnabled = true,
                                            .front = page == 8 ? Front::kFinish : Front::kNext,
                                            .frontEnabled = true}));
    }
    // The first Prev leaves page 8 for page 7, which must bring Next back in place of Finish. At
    // page 0 the test page > 0 is false, so Prev must be disabled again.
    for (int page = 7; page >= 0; --page) {
        SCOPED_TRACE("Prev to page " + std::to_string(page));
        window.Prev();
        EXPECT_TRUE(ShowsOnlyPage(window, page));
        EXPECT_TRUE(ShowsButtonRow(
            window, {.prevEnabled = page > 0, .front = Front::kNext, .frontEnabled = true}));
    }
}

// Checks the skip boxes one by one on the way forward, then tests the jump over pages 3 to 7 in
// both directions, and last that "Show all pages" overrides the boxes while they stay checked.
TEST(WizardWalk, CheckedSkipBoxesAreWalkedPastUnlessAllPagesAreShown) {
    SentrixWindow window;
    // Set outright, because the jumps expected below happen only while this box is off.
    SetChecked(window[ui::kIdCbShowAllPages], false);
    window.WalkTo(3);
    // Each skip box is checked on its own page; a box only counts for the
    // moves made after it was checked.
    for (int page = 3; page <= 7; ++page) {
        // Stops the test before it would click a skip box that belongs to a page not on show.
        ASSERT_EQ(window.CurrentPage(), page);
        SetChecked(window[kSkipBoxes[page - 3]], true);
        window.Next();
    }
    // All five boxes are checked by now, yet each page was still visited once, as its box was
    // checked only after the page had been reached.
    ASSERT_EQ(window.CurrentPage(), 8);

    window.Prev();
    EXPECT_TRUE(ShowsOnlyPage(window, 2)) << "Prev from the summary skips pages 7 to 3";
    window.Next();
    EXPECT_TRUE(ShowsOnlyPage(window, 8)) << "Next from page 2 skips pages 3 to 7";
    EXPECT_TRUE(ShowsButtonRow(
        window, {.prevEnabled = true, .front = Front::kFinish, .frontEnabled = true}));

    // With the skip boxes in force three moves are enough to get from the summary to the start: 8
    // to 2, 2 to 1, 1 to 0.
    window.Prev();
    window.Prev();
    window.Prev();
    ASSERT_EQ(window.CurrentPage(), 0);
    // The five skip boxes are not cleared, so the full walk that follows is owed to this box
    // alone.
    SetChecked(window[ui::kIdCbShowAllPages], true);
    for (int page = 1; page <= 8; ++page) {
        window.Next();
        EXPECT_EQ(window.CurrentPage(), page) << "with all pages shown";
    }
    for (int page = 7; page >= 0; --page) {
        window.Prev();
        EXPECT_EQ(window.CurrentPage(), page) << "back with all pages shown";
    }
}

// The window stays on page 0 throughout: the controls are found by identifier and their texts read
// while their pages are hidden. An ampersand in a caption is part of the expected text, so the
// shortcut letter is checked with it.
TEST(WizardWalk, PagesCarryTheirTexts) {
    SentrixWindow window;
    const struct {
        int id;
        const char* text;
    } texts[] = {
        {ui::kIdInstallProgLabel,
         "Choose the install program that you want Sentrix to watch.You can type the name or "
         "choose from a directory list. Add any command line parameters on the line below."},
        {ui::kIdBtnBrowse, "&Browse..."},
        {ui::kIdInstallProgCaption, "Install program:"},
        {ui::kIdCmdLineCaption, "Command line parameters:"},
        {ui::kIdInstallNameLabel,
         "Enter a descriptive name for the program you are installing, for example, \"Microsoft "
         "Word 7.0\". This name will appear in the output report."},
        {ui::kIdOutputReportLabel,
         "Sentrix has chosen a unique name for the installation report, in the same folder as "
         "Sentrix itself. If you would prefer to use a different  name, click the Select... "
         "button. Click Next to continue."},
        {ui::kIdBtnSelect, "&Select..."},
        {ui::kIdCbSkipReportName, "Skip this page in the future"},
        {ui::kIdTrackingStyleLabel,
         "Choose a file tracking mode. Time comparison is substantially faster, but finds only "
         "new or changed files without distinguishing them. Disk contents comparison finds and "
         "distinguishes added, deleted, and changed files."},
        {ui::kIdRBtnFileTime, "File time comparison"},
        {ui::kIdRBtnDiskContents, "Disk contents comparison"},
        {ui::kIdCbBackgroundChanges, "Set aside &background changes (a quiet look first)"},
        {ui::kIdCbSkipTrackingStyle, "Skip this page in the future"},
        {ui::kIdDriveChoicesLabel,
         "If you know that certain drives will not be affected by the installation, or that all "
         "changes will be in or below a certain folder, you can speed Sentrix's work by "
         "restricting the drives and folders it tracks."},
        {ui::kIdCbSkipDriveChoices, "Skip this page in the future"},
        {ui::kIdIniFilesLabel,
         "Sentrix will check for changes in the INI files listed below. You can change the list, "
         "or eliminate INI file tracking by deleting all files from the list."},
        {ui::kIdBtnAddIni, "&Add"},
        {ui::kIdBtnDelIni, "&Delete"},
        {ui::kIdIniFilesEmptyLabel, ""},
        {ui::kIdCbSkipIniFiles, "Skip this page in the future"},
        {ui::kIdRegistryKeysLabel,
         "Sentrix will ignore changes in the Registry branches listed below. Expert users can "
         "edit the list with REGEDIT; its elements are the values of the \"Keys To Ignore\" key."},
        {ui::kIdCbSkipRegistryKeys, "Skip this page in the future"},
        {ui::kIdFinalPageLabel,
         "These are the options you have chosen.  If they are correct, press Finish to proceed. "
         "Otherwise press Prev to go back and make any corrections."},
        {ui::kIdFpDescriptCaption, "Description:"},
        {ui::kIdFpTrackModeCaption, "Tracking mode:"},
        {ui::kIdFpInstProgCaption, "Install program:"},
        {ui::kIdFpReptNameCaption, "Report name:"},
        {ui::kIdFpWinVerCaption, "Platform:"},
        {ui::kIdFpProgTypeCaption, "Install program type:"},
        {ui::kIdFpAlsoWrittenCaption, "Also written:"},
        {ui::kIdFpBackgroundCaption, "Background changes:"},
        {ui::kIdReportPageLabel,
         "This is a preview of Sentrix's report. You can view it now, or load the .RPT file into "
         "an editor for viewing later."},
        {ui::kIdTwoPhaseLabel1,
         "Sentrix is running in \"two phase\" mode, because you left the install program name "
         "blank in the first screen. This lets Sentrix work even with incompatible install "
         "programs."},
        {ui::kIdTwoPhaseLabel2,
         "Press Close to terminate Sentrix. Run your install program as usual. When the "
         "installation is complete, run Sentrix again to get a report on the installation."},
        {ui::kIdBtnDone, "Install Done: &Report"},
        {ui::kIdBtnAbort, "&Abort: No Install"},
        {ui::kIdBtnHelpToo, "&?"},
    };
    // EXPECT rather than ASSERT, so one run reports every text that differs.
    for (const auto& t : texts) EXPECT_TRUE(HasText(window[t.id], t.text));
}

// Fills in pages 1, 2 and 4, compares the summary with what was entered, then changes two values
// on the way back and looks at the summary's labels without returning to page 8.
TEST(WizardWalk, SummaryPageShowsTheChoicesAndPrevCopiesThemToo) {
    // Started in the programs' folder, so that a bare program name is found there.
    const std::string binDir = testsupport::BuiltProgram("");
    // binDir serves as the current folder and also as the front part of the expected paths, which
    // needs it to end in a backslash.
    SentrixWindow window("", binDir);
    SetChecked(window[ui::kIdCbShowAllPages], true);
    window.Next();
    ReplaceText(window[ui::kIdEditInstallName], "sentrix-cli.exe");
    ReplaceText(window[ui::kIdEditCmdLine], "/quiet");
    window.Next();
    // The wizard is on page 2 now; the edit box of page 1 is read while hidden.
    EXPECT_TRUE(HasText(window[ui::kIdEditInstallName], binDir + "sentrix-cli.exe"))
        << "Next makes the install name a full path";
    ReplaceText(window[ui::kIdEditDescript], "Acme Tools 2.0");
    window.Next();
    // The name is chosen by the program and not known beforehand, so it is noted on page 3 and
    // later expected on the summary.
    const std::string reportName = uidriver::TextOf(window[ui::kIdPanelReportName]);
    window.Next();
    Click(window[ui::kIdRBtnDiskContents]);
    window.WalkTo(8);

    // The texts are std::string because some are put together here; a const char* into such a
    // temporary would dangle by the time the loop reads it.
    const struct {
        int id;
        std::string text;
    } summary[] = {
        {ui::kIdFpDescriptLabel, "Acme Tools 2.0"},
        {ui::kIdFpTrackModeLabel, "Disk contents comparison"},
        {ui::kIdFpInstProgLabel, binDir + "sentrix-cli.exe /quiet"},
        {ui::kIdFpReptNameLabel, reportName},
        {ui::kIdReportNameLabel, reportName},
        {ui::kIdFpWinVerLabel, ExpectedPlatformDescription()},
        {ui::kIdFpProgTypeLabel, "32-bit Windows Executable"},
        {ui::kIdFpAlsoWrittenLabel, "nothing else"},
        {ui::kIdFpBackgroundLabel, "not set aside"},
    };
    for (const auto& s : summary) EXPECT_TRUE(HasText(window[s.id], s.text));

    // Prev from pages 4 and 2 copies their values at once, as Next does.
    while (window.CurrentPage() > 4) window.Prev();
    // The walk back has stopped on page 4, where disk contents was chosen earlier, so the label
    // can only change if this Prev copies the new choice.
    Click(window[ui::kIdRBtnFileTime]);
    window.Prev();
    EXPECT_TRUE(HasText(window[ui::kIdFpTrackModeLabel], "File time comparison"));
    window.Prev();
    ASSERT_EQ(window.CurrentPage(), 2);
    ReplaceText(window[ui::kIdEditDescript], "Acme Tools 2.1");
    // This move ends on page 1, so the new description must have reached the summary's label
    // without a Next.
    window.Prev();
    EXPECT_TRUE(HasText(window[ui::kIdFpDescriptLabel], "Acme Tools 2.1"));
}

}  // namespace
}  // namespace e2e
