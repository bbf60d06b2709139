#pragma once
// The control identifiers of Sentrix's windows. Every control is created with
// its identifier, so a program that drives the windows from outside finds a
// control with GetDlgItem(parent, id) and reads or sets its text with
// WM_GETTEXT / WM_SETTEXT, clicks it with BM_CLICK, and so on.
//
// Parents: every control of the main window is a direct child of the main
// window (the page stacks only show and hide their controls), except the drive
// rows, which are children of the scroll box (GetDlgItem(scrollBox, id)).
// Every control of the folder picker and of the About box is a direct child of
// its form.
//
// Classes: buttons, check boxes and radio buttons are "Button" (bitmap buttons
// are owner-drawn "Button"s); labels and panels are "Static"; edits "Edit";
// list boxes "ListBox"; the report preview a rich edit ("RICHEDIT50W"); the
// picker's folder list a "ListBox".

namespace ui {

// Window classes and titles of the three forms.
inline constexpr char kMainWindowClass[] = "SentrixWizard";
inline constexpr char kMainWindowTitle[] = "Sentrix";
inline constexpr char kPickerWindowClass[] = "SentrixDirListPop";
inline constexpr char kPickerWindowTitle[] = "Choose Directory";
inline constexpr char kAboutWindowClass[] = "SentrixAbout";
inline constexpr char kAboutWindowTitle[] = "About Sentrix";

enum : int {
    // Main window: frame of page "GetInfo".
    kIdPanel1 = 100,  // picture panel on the left
    kIdImage1,
    kIdBevelButtons,  // the line above the button row
    kIdBtnAbout,
    kIdBtnHelp,
    kIdBtnPrev,
    kIdBtnNext,
    kIdBtnFinish,
    kIdBtnCancel,
    kIdBtnClose,

    // Page 0 IntroPage.
    kIdIntroLabel1 = 200,
    kIdIntroLabel2,
    kIdIntroLabel3,
    kIdCbShowAllPages,
    // Page 1 InstallProg.
    kIdInstallProgLabel,
    kIdBtnBrowse,
    kIdInstallProgCaption,  // "Install program:"
    kIdInstNameLabel,
    kIdEditInstallName,
    kIdCmdLineCaption,  // "Command line parameters:"
    kIdEditCmdLine,
    // Page 2 InstallName.
    kIdInstallNameLabel,
    kIdEditDescript,
    // Page 3 OutputReport.
    kIdOutputReportLabel,
    kIdBtnSelect,
    kIdPanelReportName,
    kIdCbSkipReportName,
    kIdCbJsonReport,    // "Also write a &JSON report"
    kIdCbHtmlReport,    // "Also write an H&TML report"
    kIdCbRedoReg,       // "&Redo .reg file"
    kIdCbUndoReg,       // "&Undo .reg file"
    kIdCbCaptureFiles,  // "Capture added an&d changed files"
    // Page 4 TrackingStyle.
    kIdTrackingStyleLabel,
    kIdRBtnFileTime,
    kIdRBtnDiskContents,
    kIdCbSkipTrackingStyle,
    kIdCbBackgroundChanges,  // "Set aside &background changes (a quiet look first)"
    // Page 5 DriveChoices.
    kIdDriveChoicesLabel,
    kIdScrollBox1,
    kIdCbSkipDriveChoices,
    // Page 6 IniFiles.
    kIdIniFilesLabel,
    kIdBtnAddIni,
    kIdBtnDelIni,
    kIdLbIniFiles,
    kIdIniFilesEmptyLabel,
    kIdCbSkipIniFiles,
    // Page 7 RegistryKeys.
    kIdRegistryKeysLabel,
    kIdLbRegistryKeys,
    kIdCbSkipRegistryKeys,
    // Page 8 FinalPage: the captions, then the value labels.
    kIdFinalPageLabel,
    kIdFpDescriptCaption,
    kIdFpTrackModeCaption,
    kIdFpInstProgCaption,
    kIdFpReptNameCaption,
    kIdFpWinVerCaption,
    kIdFpProgTypeCaption,
    kIdFpDescriptLabel,
    kIdFpTrackModeLabel,
    kIdFpInstProgLabel,
    kIdFpReptNameLabel,
    kIdFpWinVerLabel,
    kIdFpProgTypeLabel,
    // Page 9 ReportPage.
    kIdReportPageLabel,
    kIdReportNameLabel,
    kIdRichEdit1,
    // Page 10 TwoPhase.
    kIdTwoPhaseLabel1,
    kIdTwoPhaseLabel2,
    // Page 8 FinalPage, its last two rows (after the others, so that every
    // identifier above keeps its number).
    kIdFpAlsoWrittenCaption,  // "Also written:"
    kIdFpBackgroundCaption,   // "Background changes:"
    kIdFpAlsoWrittenLabel,
    kIdFpBackgroundLabel,

    // Page "Installing".
    kIdStatusLabel1 = 300,
    kIdStatusLabel2,
    kIdBtnDone,
    kIdBtnAbort,
    kIdBtnHelpToo,

    // Drive rows in the scroll box, row i (children of kIdScrollBox1).
    kIdDriveButton0 = 1000,      // + i
    kIdDriveStateLabel0 = 1100,  // + i
    kIdDriveDirLabel0 = 1200,    // + i

    // Folder picker TDirListPop.
    kIdPickerPanel1 = 2000,
    kIdPickerPanel2,
    kIdPickerLabel1,  // the folder list's current folder
    kIdDirectoryListBox1,
    kIdPickerOk,      // BitBtn1 "OK"
    kIdPickerCancel,  // BitBtn2 "Cancel"

    // About box TAboutForm.
    kIdAboutPanel1 = 3000,
    kIdAboutImage1,
    kIdLabelVersion,
    kIdAboutNotice1,  // the maker's notices at tops 32, 48 and 72
    kIdAboutNotice2,
    kIdAboutNotice3,
    kIdAboutEdition,  // "US Edition"
    kIdAboutDate,     // "July 19, 1999"
    kIdAboutBevel1,
    kIdLabelCopyOf,
    kIdLabelUserName,
    kIdLabelCompName,
    kIdLabelProductId,
    kIdAboutBevel2,
    kIdPhysMemoryCaption,
    kIdPhysMemory,
    kIdValueLoadCaption,
    kIdValueLoad,
    kIdLabelPlatform,
    kIdLabelCpu,
    kIdAboutOk,  // BitBtn1 "OK"
};

// Rows of the drive page: identifiers exist for this many drives (a to z).
inline constexpr int kMaxDriveRows = 26;

}  // namespace ui
