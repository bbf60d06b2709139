// The controls of TForm1, page by page, as tables of descriptions.

#include "ui/main_form.h"

namespace ui {
namespace {

using toolkit::ControlDesc;
using toolkit::kBackground;
using toolkit::kBold;
using toolkit::kCancel;
using toolkit::kDefault;
using toolkit::kDisabled;
using toolkit::kGroup;
using toolkit::kHidden;
using toolkit::Kind;
using toolkit::kNoWrap;
using toolkit::kRightAlign;

// Every page's text starts at the right of the picture panel.
constexpr int L = 88;   // left of a page's controls
// L + W = 428 is the right edge that full-width controls reach; the bevel below the pages runs a
// little further, to 432.
constexpr int W = 340;  // width of a page's text
// A check box 17 high placed here ends at 241, clear of the bevel at 250. What stands above it on
// a page has to end by 224; the drive list, for one, ends at 217.
constexpr int kSkipTop = 224;

// Next and Finish share one rectangle, and so do Cancel and Close, so only one of each pair may be
// visible and usable at a time; Finish and Close start hidden. Next and Finish both carry
// kDefault, which ShowEndPage later takes from them and gives to Close. ShowEndPage also measures
// the window from BtnCancel: its right edge 433 plus 7 and its bottom 288 plus 6 give a client
// area of 440 by 294, so moving Cancel resizes the window.
const ControlDesc kFrame[] = {
    {Kind::Image, kIdImage1, 8, 8, 72, 232, "", 0},
    {Kind::Panel, kIdPanel1, 8, 8, 72, 232, "", 0, kBackground},
    {Kind::Bevel, kIdBevelButtons, 8, 250, 424, 2},
    {Kind::Button, kIdBtnAbout, 8, 263, 75, 25, "&About", 16},
    {Kind::Button, kIdBtnHelp, 88, 263, 75, 25, "&Help", 35},
    {Kind::Button, kIdBtnPrev, 196, 263, 75, 25, "< &Prev", 36, kDisabled},
    {Kind::Button, kIdBtnNext, 276, 263, 75, 25, "Next >", 37, kDefault},
    {Kind::Button, kIdBtnFinish, 276, 263, 75, 25, "&Finish", 39, kDefault | kDisabled | kHidden},
    {Kind::Button, kIdBtnCancel, 358, 263, 75, 25, "Cancel", 38, kCancel},
    {Kind::Button, kIdBtnClose, 358, 263, 75, 25, "&Close", 40, kHidden},
};

// BtnHelpToo ends at 325 and 73, so ShowRunStrip shrinks the client area to 326 by 74, and a
// control placed beyond that would be cut off. ShowStatus fills the two labels. BtnDone stays
// disabled until the install program has started, because before that there is nothing to report
// on; from then on BtnAbort's text changes too, so its width has to fit "Abort: No Report" as
// well.
const ControlDesc kInstallingPage[] = {
    // The status strip of a run: the client area ends one pixel past BtnHelpToo.
    {Kind::Label, kIdStatusLabel1, 8, 4, 317, 14, "", 0, kNoWrap},
    {Kind::Label, kIdStatusLabel2, 8, 18, 317, 28},  // two lines, wrapped
    {Kind::Button, kIdBtnDone, 8, 48, 129, 25, "Install Done: &Report", 65, kDisabled},
    {Kind::Button, kIdBtnAbort, 143, 48, 128, 25, "&Abort: No Install", 66},
    {Kind::Button, kIdBtnHelpToo, 277, 48, 48, 25, "&?", 68},
};

}  // namespace

// Creates the two page stacks first, because Add is handed a stack for each control, then fills
// the sub pages, the frame and the run strip. It has to finish before WireHandlers, which looks
// the controls up by id.
void TForm1::BuildControls() {
    // Both stacks keep this callback, which holds the form's address, so neither may outlive the
    // form.
    auto apply = [this](toolkit::Control& c) { ApplyVisibility(c); };
    // The two main pages are kGetInfo, the wizard with its frame, and kInstalling, the strip shown
    // during a run.
    notebookMain_ = std::make_unique<toolkit::PageStack>(2, apply);
    notebookSub_ = std::make_unique<toolkit::PageStack>(kSubPageCount, apply);

    // "Show all pages" takes the spot where other pages have their "Skip this page" box.
    AddPage(
        kIntroPage,
        {
            {Kind::Label, kIdIntroLabel1, L, 8, W, 42,
             "Sentrix will track the changes an INSTALL or SETUP program makes to your system. "
             "Sentrix works with Windows 95 or with Windows NT version 3.51 or later."},
            {Kind::Label, kIdIntroLabel2, L, 60, W, 30,
             "NOTE: It is very important that you close all other programs before beginning an "
             "installation. "},
            {Kind::Label, kIdIntroLabel3, L, 100, W, 30,
             "To begin installing an application under the watchful eye of Sentrix, click Next."},
            {Kind::CheckBox, kIdCbShowAllPages, L, kSkipTop, 150, 17, "Show all pages", 34},
        });
    // An empty EditInstallName is a valid choice: BtnFinishClick then launches nothing and pauses
    // the run in two-phase mode. InstNameLabel fills the rest of the caption's row, from 200 to
    // 428 (88 + 340 - 200 = 228 wide), and is right-aligned to end flush with the edit below it.
    AddPage(
        kInstallProg,
        {
            {Kind::Label, kIdInstallProgLabel, L, 8, W, 42,
             "Choose the install program that you want Sentrix to watch.You can type the name or "
             "choose from a directory list. Add any command line parameters on the line below."},
            {Kind::Button, kIdBtnBrowse, L, 60, 75, 25, "&Browse...", 41},
            {Kind::Label, kIdInstallProgCaption, L, 102, 100, 14, "Install program:", 0, kNoWrap},
            {Kind::Label, kIdInstNameLabel, 200, 102, L + W - 200, 14, "", 0,
             kRightAlign | kNoWrap},
            {Kind::Edit, kIdEditInstallName, L, 118, W, 21, "", 42},
            {Kind::Label, kIdCmdLineCaption, L, 150, 200, 14, "Command line parameters:", 0,
             kNoWrap},
            {Kind::Edit, kIdEditCmdLine, L, 166, W, 21, "", 43},
        });
    // DescribeRun takes the run's description from this edit as it stands.
    AddPage(kInstallName, {
                              {Kind::Label, kIdInstallNameLabel, L, 8, W, 42,
                               "Enter a descriptive name for the program you are installing, for "
                               "example, \"Microsoft "
                               "Word 7.0\". This name will appear in the output report."},
                              {Kind::Edit, kIdEditDescript, L, 60, W, 21, "", 44},
                          });
    // The report name is in a panel, not an edit, so the user cannot type over it and changes it
    // through Select. AddOutputNames reads the first five check boxes and derives each name from
    // the report's: INST1.RPT gives INST1.json or INST1.redo.reg. The second column starts at 268
    // and is 160 wide, ending at 428; the first ends at 258.
    AddPage(
        kOutputReport,
        {
            {Kind::Label, kIdOutputReportLabel, L, 8, W, 56,
             "Sentrix has chosen a unique name for the installation report, in the same folder as "
             "Sentrix itself. If you would prefer to use a different  name, click the Select... "
             "button. Click Next to continue."},
            {Kind::Button, kIdBtnSelect, L, 72, 75, 25, "&Select...", 47},
            {Kind::SunkenPanel, kIdPanelReportName, L, 108, W, 21, "", 46},
            // Beside the report, with its name: for programs and for a browser,
            // and in a second column what replays or takes back the install.
            {Kind::CheckBox, kIdCbJsonReport, L, 140, 170, 17, "Also write a &JSON report", 82},
            {Kind::CheckBox, kIdCbHtmlReport, L, 160, 170, 17, "Also write an H&TML report", 83},
            {Kind::CheckBox, kIdCbRedoReg, L + 180, 140, W - 180, 17, "&Redo .reg file", 84},
            {Kind::CheckBox, kIdCbUndoReg, L + 180, 160, W - 180, 17, "&Undo .reg file", 85},
            {Kind::CheckBox, kIdCbCaptureFiles, L, 180, W, 17, "Capture added an&d changed files",
             86},
            {Kind::CheckBox, kIdCbSkipReportName, L, kSkipTop, 200, 17,
             "Skip this page in the future", 45},
        });
    // In Win32 a group runs from one marked control to the next. kGroup on the first radio button
    // and on the check box after the second therefore leaves just the two modes in one group, and
    // a control added between them would join it.
    AddPage(
        kTrackingStyle,
        {
            {Kind::Label, kIdTrackingStyleLabel, L, 8, W, 56,
             "Choose a file tracking mode. Time comparison is substantially faster, but finds only "
             "new or changed files without distinguishing them. Disk contents comparison finds and "
             "distinguishes added, deleted, and changed files."},
            {Kind::RadioButton, kIdRBtnFileTime, L, 76, 200, 17, "File time comparison", 49,
             kGroup},
            {Kind::RadioButton, kIdRBtnDiskContents, L, 100, 200, 17, "Disk contents comparison",
             50},
            // Both ways of setting background changes aside, with the seconds
            // and the list held in the settings key.
            {Kind::CheckBox, kIdCbBackgroundChanges, L, 140, W, 17,
             "Set aside &background changes (a quiet look first)", 81, kGroup},
            {Kind::CheckBox, kIdCbSkipTrackingStyle, L, kSkipTop, 200, 17,
             "Skip this page in the future", 48, kGroup},
        });
    // The scroll box is described empty here; its rows depend on the machine's drives and cannot
    // stand in a fixed table.
    AddPage(kDriveChoices,
            {
                {Kind::Label, kIdDriveChoicesLabel, L, 8, W, 84,
                 "If you know that certain drives will not be affected by the installation, or "
                 "that all "
                 "changes will be in or below a certain folder, you can speed Sentrix's work by "
                 "restricting the drives and folders it tracks."},
                {Kind::ScrollBox, kIdScrollBox1, L, 100, 329, 117, "", 0, kGroup},
                {Kind::CheckBox, kIdCbSkipDriveChoices, L, kSkipTop, 200, 17,
                 "Skip this page in the future", 51, kGroup},
            });
    // DescribeRun and WorkFiles each read this list box afresh when called, so its entries decide
    // both which INI files are tracked and which set of work files is made or deleted. The list
    // starts at 172, past the buttons' right edge at 163, and the empty label lies below Delete,
    // which ends at 117.
    AddPage(kIniFiles, {
                           {Kind::Label, kIdIniFilesLabel, L, 8, W, 42,
                            "Sentrix will check for changes in the INI files listed below. You can "
                            "change the list, "
                            "or eliminate INI file tracking by deleting all files from the list."},
                           {Kind::Button, kIdBtnAddIni, L, 60, 75, 25, "&Add", 59},
                           {Kind::Button, kIdBtnDelIni, L, 92, 75, 25, "&Delete", 60},
                           {Kind::ListBox, kIdLbIniFiles, L + 84, 60, W - 84, 156, "", 61},
                           {Kind::Label, kIdIniFilesEmptyLabel, L, 124, 75, 14, ""},
                           {Kind::CheckBox, kIdCbSkipIniFiles, L, kSkipTop, 200, 17,
                            "Skip this page in the future", 58},
                       });
    // The page has no buttons to edit the list, which DescribeRun passes on as the run's ignore
    // list.
    AddPage(
        kRegistryKeys,
        {
            {Kind::Label, kIdRegistryKeysLabel, L, 8, W, 56,
             "Sentrix will ignore changes in the Registry branches listed below. Expert users can "
             "edit the list with REGEDIT; its elements are the values of the \"Keys To Ignore\" "
             "key."},
            {Kind::ListBox, kIdLbRegistryKeys, L, 68, W, 148, "", 63},
            {Kind::CheckBox, kIdCbSkipRegistryKeys, L, kSkipTop, 200, 17,
             "Skip this page in the future", 62},
        });
    // Rows 20 pixels apart from 60 down leave room below the six one-line
    // rows for the list of other files (three lines) and the background
    // choice (two), above the button row's bevel.
    constexpr int kCaptionW = 120, kValueL = L + 124, kValueW = W - 124, kRow = 20, kTop = 60,
                  kListTop = kTop + 6 * kRow, kListH = 40, kBackgroundTop = kListTop + kListH + 2,
                  kBackgroundH = 26;
    // With these constants the lists start at 60 + 6 * 20 = 180 and the background row at 180 + 40
    // + 2 = 222, ending at 248, two pixels above the bevel; another row would not fit. The values
    // start at 212 and end at 428. Two of the labels are more than display: DescribeRun reads the
    // platform and tracking mode texts back from them, so they must be filled before a run is
    // described.
    AddPage(
        kFinalPage,
        {
            {Kind::Label, kIdFinalPageLabel, L, 8, W, 42,
             "These are the options you have chosen.  If they are correct, press Finish to "
             "proceed. "
             "Otherwise press Prev to go back and make any corrections."},
            {Kind::Label, kIdFpDescriptCaption, L, kTop, kCaptionW, 14, "Description:", 0, kNoWrap},
            {Kind::Label, kIdFpTrackModeCaption, L, kTop + kRow, kCaptionW, 14, "Tracking mode:", 0,
             kNoWrap},
            {Kind::Label, kIdFpInstProgCaption, L, kTop + 2 * kRow, kCaptionW, 14,
             "Install program:", 0, kNoWrap},
            {Kind::Label, kIdFpReptNameCaption, L, kTop + 3 * kRow, kCaptionW, 14,
             "Report name:", 0, kNoWrap},
            {Kind::Label, kIdFpWinVerCaption, L, kTop + 4 * kRow, kCaptionW, 14, "Platform:", 0,
             kNoWrap},
            {Kind::Label, kIdFpProgTypeCaption, L, kTop + 5 * kRow, kCaptionW, 14,
             "Install program type:", 0, kNoWrap},
            {Kind::Label, kIdFpDescriptLabel, kValueL, kTop, kValueW, 14, "", 0, kNoWrap},
            {Kind::Label, kIdFpTrackModeLabel, kValueL, kTop + kRow, kValueW, 14, "", 0, kNoWrap},
            {Kind::Label, kIdFpInstProgLabel, kValueL, kTop + 2 * kRow, kValueW, 14, "", 0,
             kNoWrap},
            {Kind::Label, kIdFpReptNameLabel, kValueL, kTop + 3 * kRow, kValueW, 14, "", 0,
             kNoWrap},
            {Kind::Label, kIdFpWinVerLabel, kValueL, kTop + 4 * kRow, kValueW, 14, "", 0, kNoWrap},
            {Kind::Label, kIdFpProgTypeLabel, kValueL, kTop + 5 * kRow, kValueW, 14, "", 0,
             kNoWrap},
            // What else the run writes and sets aside: lists that may wrap.
            {Kind::Label, kIdFpAlsoWrittenCaption, L, kListTop, kCaptionW, 14, "Also written:", 0,
             kNoWrap},
            {Kind::Label, kIdFpBackgroundCaption, L, kBackgroundTop, kCaptionW, 14,
             "Background changes:", 0, kNoWrap},
            {Kind::Label, kIdFpAlsoWrittenLabel, kValueL, kListTop, kValueW, kListH, ""},
            {Kind::Label, kIdFpBackgroundLabel, kValueL, kBackgroundTop, kValueW, kBackgroundH, ""},
        });
    // ShowReportPage fills the rich edit and raises its text limit first when the report is longer
    // than the limit allows.
    AddPage(kReportPage, {
                             {Kind::Label, kIdReportPageLabel, L, 8, W, 28,
                              "This is a preview of Sentrix's report. You can view it now, or load "
                              "the .RPT file into "
                              "an editor for viewing later."},
                             {Kind::Label, kIdReportNameLabel, L, 40, W, 14, "", 0, kNoWrap},
                             {Kind::RichEdit, kIdRichEdit1, L, 58, W, 184, "", 64},
                         });
    // An end page like the report's: ShowEndPage puts the Close button, which the text refers to,
    // in front of Cancel.
    AddPage(
        kTwoPhase,
        {
            {Kind::Label, kIdTwoPhaseLabel1, L, 8, W, 56,
             "Sentrix is running in \"two phase\" mode, because you left the install program name "
             "blank in the first screen. This lets Sentrix work even with incompatible install "
             "programs."},
            {Kind::Label, kIdTwoPhaseLabel2, L, 72, W, 56,
             "Press Close to terminate Sentrix. Run your install program as usual. When the "
             "installation is complete, run Sentrix again to get a report on the installation."},
        });

    // The frame belongs to kGetInfo and not to a sub page, so its buttons stay while the wizard's
    // pages change and go away when the strip is shown.
    for (const auto& desc : kFrame) Add(desc, notebookMain_.get(), kGetInfo);
    for (const auto& desc : kInstallingPage) Add(desc, notebookMain_.get(), kInstalling);
    // Ties the sub pages to kGetInfo, so that they show only while that main page is active.
    notebookMain_->AddStack(kGetInfo, *notebookSub_);
    // Comes after the last Add, when the controls of both stacks exist.
    SinkBackgrounds();

    // Indexed by page number: page 0 gets 4 and page 4 gets 53. Renumbering the page constants
    // means reordering this list. A list that is too long does not compile, but one that is too
    // short is silently filled up with zeros.
    const int pageHelp[kSubPageCount] = {4, 1, 2, 3, 53, 5, 54, 55, 6, 7, 21};
    for (int page = 0; page < kSubPageCount; ++page)
        notebookSub_->SetHelpContext(page, pageHelp[page]);
}

// The list's array lives only until this call returns, so the descriptions have to be used up here
// and no pointer to them kept.
void TForm1::AddPage(int page, std::initializer_list<toolkit::ControlDesc> controls) {
    for (const auto& desc : controls) Add(desc, notebookSub_.get(), page);
}

// The handlers hold the form's address, so the controls must not call them once the form is gone.
void TForm1::WireHandlers() {
    Get(kIdBtnNext).onClick = [this] { BtnNextClick(); };
    Get(kIdBtnPrev).onClick = [this] { BtnPrevClick(); };
    Get(kIdBtnFinish).onClick = [this] { BtnFinishClick(); };
    Get(kIdBtnHelp).onClick = [this] { BtnHelpClick(); };
    Get(kIdBtnHelpToo).onClick = [this] { BtnHelpTooClick(); };
    Get(kIdBtnAbout).onClick = [this] { BtnAboutClick(); };
    Get(kIdBtnCancel).onClick = [this] { BtnCancelClick(); };
    // Close and Cancel both end in Close(), so OnCloseQuery can still ask before a run that waits
    // for its report is lost.
    Get(kIdBtnClose).onClick = [this] { BtnCancelClick(); };
    Get(kIdBtnBrowse).onClick = [this] { BtnBrowseClick(); };
    Get(kIdBtnDone).onClick = [this] { BtnDoneClick(); };
    // Abort marks the run as discarded before it closes, which is why OnCloseQuery asks nothing on
    // this path.
    Get(kIdBtnAbort).onClick = [this] { BtnAbortClick(); };
    Get(kIdBtnSelect).onClick = [this] { BtnSelectClick(); };
    Get(kIdBtnAddIni).onClick = [this] { btnAddINIClick(); };
    Get(kIdBtnDelIni).onClick = [this] { btnDelINIClick(); };
    // Both edits share one handler, since program and parameters together make up the command
    // line.
    Get(kIdEditInstallName).onChange = [this] { EditInstallNameChange(); };
    Get(kIdEditCmdLine).onChange = [this] { EditInstallNameChange(); };
    // One handler serves both modes and tells them apart by the id it is given.
    Get(kIdRBtnFileTime).onClick = [this] { RBtnFileTimeClick(kIdRBtnFileTime); };
    Get(kIdRBtnDiskContents).onClick = [this] { RBtnFileTimeClick(kIdRBtnDiskContents); };
    // Only the sub stack reports its page changes; switching the main stack between wizard and
    // strip calls nothing set here.
    notebookSub_->onPageChanged = [this] { NotebookSubPageChanged(); };
}

}  // namespace ui
