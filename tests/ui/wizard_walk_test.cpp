// The wizard's walk through the real window, in-process: page skipping,
// "Show all pages", the rules for Next and Finish, and the summary page.

#include "tests/support/temp_dir.h"
#include "tests/ui/form_fixture.h"
#include "tracking/platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace ui;
using uitest::FormFixture;

// Clicks Next up to the summary page and returns the pages in the order seen, the starting page
// included.
std::vector<int> WalkForward(FormFixture& f) {
    std::vector<int> pages{f.Page()};
    // The limit of 20 entries ends the walk when Next does not move on. The list then repeats a
    // page and fails the comparison, where an unbounded loop would hang.
    while (f.Page() != kFinalPage && pages.size() < 20) {
        f.Click(kIdBtnNext);
        pages.push_back(f.Page());
    }
    return pages;
}

// The way back with Prev. It starts from the current page, so the tests call it after WalkForward
// has reached the summary page.
std::vector<int> WalkBack(FormFixture& f) {
    std::vector<int> pages{f.Page()};
    while (f.Page() != kIntroPage && pages.size() < 20) {
        f.Click(kIdBtnPrev);
        pages.push_back(f.Page());
    }
    return pages;
}

TEST(WizardWalk, StartsOnTheFirstPageWithTheButtonRowOfAFirstStart) {
    FormFixture f;
    TForm1& w = f.form();
    // There are two levels of pages: the outer stack holds the wizard or the Installing page, and
    // f.Page() gives the wizard's own page inside it.
    EXPECT_EQ(w.NotebookMain().ActivePage(), kGetInfo);
    EXPECT_EQ(f.Page(), kIntroPage);
    EXPECT_TRUE(w.Visible(kIdCbShowAllPages));
    EXPECT_FALSE(w.Visible(kIdEditInstallName));  // another page's control
    EXPECT_FALSE(w.Visible(kIdBtnDone));          // the Installing page's
    EXPECT_TRUE(w.Visible(kIdBtnNext) && w.Enabled(kIdBtnNext));
    EXPECT_FALSE(w.Enabled(kIdBtnPrev));
    // The negated "or" demands both at once: Finish is hidden and disabled, so the keyboard cannot
    // reach it either.
    EXPECT_FALSE(w.Visible(kIdBtnFinish) || w.Enabled(kIdBtnFinish));
    EXPECT_TRUE(w.Visible(kIdBtnCancel));
    EXPECT_FALSE(w.Visible(kIdBtnClose));
    // No program is named yet, and a blank name means a two phase operation.
    EXPECT_EQ(w.Text(kIdInstNameLabel), "(two phase operation)");
    EXPECT_EQ(w.ProgramDir, "C:\\Program Files\\Sentrix\\");
    EXPECT_EQ(w.HelpFile, "C:\\Program Files\\Sentrix\\sentrix.HLP");
    EXPECT_EQ(w.WindowsDir.back(), '\\');
}

TEST(WizardWalk, VisitsEveryPageWhenNoSkipBoxIsChecked) {
    FormFixture f;
    f.CheckSkipBoxes(false);  // a first start checks RegistryKeys'
    EXPECT_EQ(WalkForward(f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(WalkBack(f), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(WizardWalk, SkipsCheckedPagesBothWays) {
    struct Case {
        std::vector<int> checkedPages;
        std::vector<int> forward;
        std::vector<int> back;
    };
    // Each row gives the checked pages and the stops expected each way. With 4 and 6 checked, Next
    // goes from 3 to 5 and from 5 to 7, then on to 8; Prev goes 8, 7, 5, 3 and down to 0.
    const Case cases[] = {
        {{3, 4, 5, 6, 7}, {0, 1, 2, 8}, {8, 2, 1, 0}},
        {{4, 6}, {0, 1, 2, 3, 5, 7, 8}, {8, 7, 5, 3, 2, 1, 0}},
        {{7}, {0, 1, 2, 3, 4, 5, 6, 8}, {8, 6, 5, 4, 3, 2, 1, 0}},
        {{3}, {0, 1, 2, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        // A new window for each row, so that checked boxes and the current page do not carry over
        // from the row before.
        FormFixture f;
        f.CheckSkipBoxes(false);
        // SkipBoxes is indexed by page number and holds the control id of that page's box.
        for (int page : c.checkedPages) f.form().SetChecked(f.form().SkipBoxes[page], true);
        EXPECT_EQ(WalkForward(f), c.forward) << "skipping " << c.checkedPages.size() << " pages";
        EXPECT_EQ(WalkBack(f), c.back) << "skipping " << c.checkedPages.size() << " pages";
    }
}

TEST(WizardWalk, ShowAllPagesVisitsEveryPageWhateverTheSkipBoxesSay) {
    FormFixture f;
    // With these boxes alone the walk would be 0, 1, 2, 8; the next line must outweigh all five.
    f.CheckSkipBoxes(true);
    f.form().SetChecked(kIdCbShowAllPages, true);
    EXPECT_EQ(WalkForward(f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(WalkBack(f), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(WizardWalk, SkipBoxesAreThoseOfPagesThreeToSeven) {
    FormFixture f;
    const auto& boxes = f.form().SkipBoxes;
    EXPECT_EQ(boxes[kOutputReport], kIdCbSkipReportName);
    EXPECT_EQ(boxes[kTrackingStyle], kIdCbSkipTrackingStyle);
    EXPECT_EQ(boxes[kDriveChoices], kIdCbSkipDriveChoices);
    EXPECT_EQ(boxes[kIniFiles], kIdCbSkipIniFiles);
    EXPECT_EQ(boxes[kRegistryKeys], kIdCbSkipRegistryKeys);
    // Zero marks a page without a skip box. Together with the five above, this checks indexes 0 to
    // 10.
    for (int page : {0, 1, 2, 8, 9, 10}) EXPECT_EQ(boxes[page], 0) << page;
}

TEST(WizardWalk, FinishTakesNextsPlaceOnTheSummaryPageAndGivesItBackOnPrev) {
    FormFixture f;
    // Otherwise the box that a first start checks would make Prev skip page 7 and land on page 6.
    f.CheckSkipBoxes(false);
    TForm1& w = f.form();
    f.WalkTo(kFinalPage);
    EXPECT_TRUE(w.Visible(kIdBtnFinish) && w.Enabled(kIdBtnFinish));
    EXPECT_FALSE(w.Visible(kIdBtnNext) || w.Enabled(kIdBtnNext));
    f.Click(kIdBtnPrev);
    EXPECT_EQ(f.Page(), kRegistryKeys);
    EXPECT_TRUE(w.Visible(kIdBtnNext) && w.Enabled(kIdBtnNext));
    EXPECT_FALSE(w.Visible(kIdBtnFinish) || w.Enabled(kIdBtnFinish));
}

TEST(WizardWalk, PrevIsDisabledAgainBackOnTheFirstPage) {
    FormFixture f;
    f.Click(kIdBtnNext);
    EXPECT_TRUE(f.form().Enabled(kIdBtnPrev));
    f.Click(kIdBtnPrev);
    EXPECT_EQ(f.Page(), kIntroPage);
    EXPECT_FALSE(f.form().Enabled(kIdBtnPrev));
}

TEST(WizardWalk, BlankProgramWithParametersKeepsNextDisabledUntilPrev) {
    FormFixture f;
    TForm1& w = f.form();
    f.WalkTo(kInstallProg);
    // Parameters without a program to pass them to: the combination the wizard does not accept.
    f.Type(kIdEditCmdLine, "/quiet");
    f.Click(kIdBtnNext);
    EXPECT_EQ(f.Page(), kInstallName);
    // The click has still moved to the next page; it is there that Next is found disabled, and
    // Prev is the way out to correct the entry.
    EXPECT_FALSE(w.Enabled(kIdBtnNext));
    f.Click(kIdBtnPrev);
    EXPECT_TRUE(w.Enabled(kIdBtnNext));
}

TEST(WizardWalk, BlankProgramAndBlankParametersGoOnAsTwoPhase) {
    FormFixture f;
    f.WalkTo(kInstallProg);
    f.Click(kIdBtnNext);
    EXPECT_EQ(f.Page(), kInstallName);
    EXPECT_TRUE(f.form().Enabled(kIdBtnNext));
    // This label belongs to the summary page, yet it is filled as soon as the program page is
    // left.
    EXPECT_EQ(f.form().Text(kIdFpProgTypeLabel), "(two phase operation)");
}

TEST(WizardWalk, IncompleteProgramNameKeepsNextDisabled) {
    FormFixture f;
    TForm1& w = f.form();
    f.WalkTo(kInstallProg);
    // The name stops one letter short of an extension. No button is clicked in this test, so the
    // type and the state of Next must follow the typing itself.
    f.Type(kIdEditInstallName, "SETUP.EX");
    EXPECT_EQ(w.ExeType, -3);
    EXPECT_FALSE(w.Enabled(kIdBtnNext));
    // Blank is a valid entry, so clearing the edit must enable Next again.
    f.Type(kIdEditInstallName, "");
    EXPECT_TRUE(w.Enabled(kIdBtnNext));
}

TEST(WizardWalk, SummaryPageShowsEveryChoice) {
    FormFixture f;
    TForm1& w = f.form();
    f.WalkTo(kInstallProg);
    // The file need not exist for the walk to reach the summary, which then says so in the program
    // type.
    f.Type(kIdEditInstallName, "C:\\nowhere\\setup.exe");
    f.Type(kIdEditCmdLine, "/s /v");
    f.Click(kIdBtnNext);
    f.Type(kIdEditDescript, "Acme 2.0");
    f.Click(kIdBtnNext);
    testsupport::TempDir reports;
    const std::string reportName = reports / "0003.RPT";
    // Set directly on the panel, without going through the Select button.
    w.SetText(kIdPanelReportName, reportName);
    f.Click(kIdBtnNext);
    f.Click(kIdRBtnFileTime);
    EXPECT_EQ(w.TrackMode, 0);
    f.WalkTo(kFinalPage);
    EXPECT_EQ(w.Text(kIdFpDescriptLabel), "Acme 2.0");
    // Program and parameters are joined with one space.
    EXPECT_EQ(w.Text(kIdFpInstProgLabel), "C:\\nowhere\\setup.exe /s /v");
    EXPECT_EQ(w.Text(kIdFpProgTypeLabel), "File does not exist");
    EXPECT_EQ(w.Text(kIdFpReptNameLabel), reportName);
    EXPECT_EQ(w.Text(kIdReportNameLabel), reportName);
    EXPECT_EQ(w.Text(kIdFpTrackModeLabel), "File time comparison");
    // Compared with the function's own answer, not a fixed text, so the test holds on whatever
    // Windows it runs.
    EXPECT_EQ(w.Text(kIdFpWinVerLabel), tracking::PlatformDescription());
}

TEST(WizardWalk, PrevCopiesTheChoicesOfPagesTwoToFourToo) {
    FormFixture f;
    TForm1& w = f.form();
    // Starts on page 4 and steps back to page 1 without ever opening the summary. Each check
    // follows one Prev, so it shows that leaving a page backwards copies that page's choice at
    // once.
    f.WalkTo(kTrackingStyle);
    f.Click(kIdRBtnFileTime);
    f.Click(kIdBtnPrev);
    EXPECT_EQ(w.Text(kIdFpTrackModeLabel), "File time comparison");
    w.SetText(kIdPanelReportName, "D:\\x.RPT");
    f.Click(kIdBtnPrev);
    EXPECT_EQ(w.Text(kIdFpReptNameLabel), "D:\\x.RPT");
    EXPECT_EQ(w.Text(kIdReportNameLabel), "D:\\x.RPT");
    f.Type(kIdEditDescript, "Back again");
    f.Click(kIdBtnPrev);
    EXPECT_EQ(w.Text(kIdFpDescriptLabel), "Back again");
}

TEST(WizardWalk, RelativeProgramNameBecomesAFullPathOnNext) {
    FormFixture f;
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    f.WalkTo(kInstallProg);
    f.Type(kIdEditInstallName, "setup.exe");
    f.Click(kIdBtnNext);
    std::string expected =
        std::string(cwd) + (std::string(cwd).ends_with('\\') ? "" : "\\") + "setup.exe";
    EXPECT_EQ(f.form().Text(kIdEditInstallName), expected);
}

TEST(WizardWalk, EachPageFocusesItsFirstChoice) {
    FormFixture f;
    TForm1& w = f.form();
    // Listed in page order, 1 to 6, so that one window can walk through them all going forward.
    const std::pair<int, int> cases[] = {
        {kInstallProg, kIdEditInstallName}, {kInstallName, kIdEditDescript},
        {kOutputReport, kIdBtnSelect},      {kTrackingStyle, kIdRBtnDiskContents},
        {kDriveChoices, kIdDriveButton0},   {kIniFiles, kIdBtnAddIni},
    };
    for (auto [page, id] : cases) {
        f.WalkTo(page);
        HWND expected =
            page == kDriveChoices ? GetDlgItem(w.Item(kIdScrollBox1), kIdDriveButton0) : w.Item(id);
        // GetFocus reports only windows of the calling thread, which works because the form lives
        // on the test's own thread.
        EXPECT_EQ(GetFocus(), expected) << "page " << page;
    }
}

TEST(WizardWalk, CommandLineArgumentBecomesTheInstallProgram) {
    // The quoted first part is the running program itself; what follows it is taken as the program
    // to install.
    FormFixture f({{'c', DRIVE_FIXED}}, "\"C:\\sentrix.exe\" C:\\nowhere\\setup.exe");
    EXPECT_EQ(f.form().Text(kIdEditInstallName), "C:\\nowhere\\setup.exe");
    // A complete name whose file is missing gives -1, unlike the unfinished name above, which
    // gives -3.
    EXPECT_EQ(f.form().ExeType, -1);
    EXPECT_EQ(f.form().Text(kIdInstNameLabel), "File does not exist");
    EXPECT_TRUE(f.form().Enabled(kIdBtnNext));  // the start enables it whatever the type
    f.Click(kIdBtnNext);
    EXPECT_EQ(f.Page(), kInstallProg);
    EXPECT_FALSE(f.form().Enabled(kIdBtnNext));  // page 0 checks the type
}

}  // namespace
