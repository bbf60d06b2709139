/*
 * Translates between control identifiers and their names, and tells which controls belong to which
 * wizard page. Fixed tables hold the pairs: one list per page, one for the button row and one for
 * the remaining controls. Lookups in both directions walk all these tables and then try the drive
 * rows, whose names are computed from a prefix and a row number instead of being listed. The
 * tables are constant, so callers may keep the references they are given.
 */
#include "tests/ui_driver/wizard_map.h"

#include "ui/control_ids.h"

#include <cstdlib>
#include <cstring>

namespace uidriver {
namespace {

// Builds the identifier and the text from one word, so the two cannot drift apart:
// SENTRIX_CONTROL(BtnNext) becomes { ui::kIdBtnNext, "BtnNext" }. A word without a matching
// constant does not compile.
#define SENTRIX_CONTROL(name) \
    { ui::kId##name, #name }

// The position in this list is the page number, so the order must not change: the first entry is
// page 0 and the last, the twelfth, is kInstallingPage (11). A page added or removed here needs
// kPageCount changed with it, as callers loop up to that number.
const std::vector<std::vector<NamedControl>> kPages = {
    // 0 IntroPage
    {SENTRIX_CONTROL(IntroLabel1), SENTRIX_CONTROL(IntroLabel2), SENTRIX_CONTROL(IntroLabel3),
     SENTRIX_CONTROL(CbShowAllPages)},
    // 1 InstallProg
    {SENTRIX_CONTROL(InstallProgLabel), SENTRIX_CONTROL(BtnBrowse),
     SENTRIX_CONTROL(InstallProgCaption), SENTRIX_CONTROL(InstNameLabel),
     SENTRIX_CONTROL(EditInstallName), SENTRIX_CONTROL(CmdLineCaption),
     SENTRIX_CONTROL(EditCmdLine)},
    // 2 InstallName
    {SENTRIX_CONTROL(InstallNameLabel), SENTRIX_CONTROL(EditDescript)},
    // 3 OutputReport
    {SENTRIX_CONTROL(OutputReportLabel), SENTRIX_CONTROL(BtnSelect),
     SENTRIX_CONTROL(PanelReportName), SENTRIX_CONTROL(CbSkipReportName),
     SENTRIX_CONTROL(CbJsonReport), SENTRIX_CONTROL(CbHtmlReport), SENTRIX_CONTROL(CbRedoReg),
     SENTRIX_CONTROL(CbUndoReg), SENTRIX_CONTROL(CbCaptureFiles)},
    // 4 TrackingStyle
    {SENTRIX_CONTROL(TrackingStyleLabel), SENTRIX_CONTROL(RBtnFileTime),
     SENTRIX_CONTROL(RBtnDiskContents), SENTRIX_CONTROL(CbBackgroundChanges),
     SENTRIX_CONTROL(CbSkipTrackingStyle)},
    // 5 DriveChoices
    {SENTRIX_CONTROL(DriveChoicesLabel), SENTRIX_CONTROL(ScrollBox1),
     SENTRIX_CONTROL(CbSkipDriveChoices)},
    // 6 IniFiles
    {SENTRIX_CONTROL(IniFilesLabel), SENTRIX_CONTROL(BtnAddIni), SENTRIX_CONTROL(BtnDelIni),
     SENTRIX_CONTROL(LbIniFiles), SENTRIX_CONTROL(IniFilesEmptyLabel),
     SENTRIX_CONTROL(CbSkipIniFiles)},
    // 7 RegistryKeys
    {SENTRIX_CONTROL(RegistryKeysLabel), SENTRIX_CONTROL(LbRegistryKeys),
     SENTRIX_CONTROL(CbSkipRegistryKeys)},
    // 8 FinalPage
    {SENTRIX_CONTROL(FinalPageLabel), SENTRIX_CONTROL(FpDescriptCaption),
     SENTRIX_CONTROL(FpTrackModeCaption), SENTRIX_CONTROL(FpInstProgCaption),
     SENTRIX_CONTROL(FpReptNameCaption), SENTRIX_CONTROL(FpWinVerCaption),
     SENTRIX_CONTROL(FpProgTypeCaption), SENTRIX_CONTROL(FpDescriptLabel),
     SENTRIX_CONTROL(FpTrackModeLabel), SENTRIX_CONTROL(FpInstProgLabel),
     SENTRIX_CONTROL(FpReptNameLabel), SENTRIX_CONTROL(FpWinVerLabel),
     SENTRIX_CONTROL(FpProgTypeLabel), SENTRIX_CONTROL(FpAlsoWrittenCaption),
     SENTRIX_CONTROL(FpBackgroundCaption), SENTRIX_CONTROL(FpAlsoWrittenLabel),
     SENTRIX_CONTROL(FpBackgroundLabel)},
    // 9 ReportPage
    {SENTRIX_CONTROL(ReportPageLabel), SENTRIX_CONTROL(ReportNameLabel),
     SENTRIX_CONTROL(RichEdit1)},
    // 10 TwoPhase
    {SENTRIX_CONTROL(TwoPhaseLabel1), SENTRIX_CONTROL(TwoPhaseLabel2)},
    // Installing
    {SENTRIX_CONTROL(StatusLabel1), SENTRIX_CONTROL(StatusLabel2), SENTRIX_CONTROL(BtnDone),
     SENTRIX_CONTROL(BtnAbort), SENTRIX_CONTROL(BtnHelpToo)},
};

// Kept out of kPages because these controls stay with every wizard page; listed there,
// ShowsOnlyPage would expect them hidden on all pages but one.
const std::vector<NamedControl> kButtonRow = {
    SENTRIX_CONTROL(BtnAbout), SENTRIX_CONTROL(BtnHelp),   SENTRIX_CONTROL(BtnPrev),
    SENTRIX_CONTROL(BtnNext),  SENTRIX_CONTROL(BtnFinish), SENTRIX_CONTROL(BtnCancel),
    SENTRIX_CONTROL(BtnClose),
};

// Reached only through the lookups by name and identifier; no accessor returns this list.
const std::vector<NamedControl> kOtherWindows = {
    SENTRIX_CONTROL(Panel1),         SENTRIX_CONTROL(Image1),
    SENTRIX_CONTROL(PickerPanel1),   SENTRIX_CONTROL(PickerPanel2),
    SENTRIX_CONTROL(PickerLabel1),   SENTRIX_CONTROL(DirectoryListBox1),
    SENTRIX_CONTROL(PickerOk),       SENTRIX_CONTROL(PickerCancel),
    SENTRIX_CONTROL(LabelVersion),   SENTRIX_CONTROL(AboutEdition),
    SENTRIX_CONTROL(AboutDate),      SENTRIX_CONTROL(LabelCopyOf),
    SENTRIX_CONTROL(LabelUserName),  SENTRIX_CONTROL(LabelCompName),
    SENTRIX_CONTROL(LabelProductId), SENTRIX_CONTROL(PhysMemory),
    SENTRIX_CONTROL(ValueLoad),      SENTRIX_CONTROL(LabelPlatform),
    SENTRIX_CONTROL(LabelCpu),       SENTRIX_CONTROL(AboutOk),
};

#undef SENTRIX_CONTROL

// A run of consecutive identifiers, one for each drive row, that share a name prefix. Row 0 has
// firstId.
struct DriveRowKind {
    const char* prefix;
    int firstId;
};
const DriveRowKind kDriveRows[] = {{"DriveButton", ui::kIdDriveButton0},
                                   {"DriveStateLabel", ui::kIdDriveStateLabel0},
                                   {"DriveDirLabel", ui::kIdDriveDirLabel0}};

// Visits every listed control without an early exit, so when a lookup matches twice the later
// entry wins.
template <typename Visit>
void ForEachNamed(Visit visit) {
    for (const auto& page : kPages)
        for (const auto& control : page) visit(control);
    for (const auto& control : kButtonRow) visit(control);
    for (const auto& control : kOtherWindows) visit(control);
}

}  // namespace

// The range is checked by at(): a number above kInstallingPage, or a negative one, throws
// std::out_of_range.
const std::vector<NamedControl>& PageControls(int page) {
    return kPages.at(page);
}

const std::vector<NamedControl>& ButtonRow() {
    return kButtonRow;
}

std::string ControlName(int id) {
    std::string name;
    ForEachNamed([&](const NamedControl& control) {
        if (control.id == id) name = control.name;
    });
    for (const auto& row : kDriveRows) {
        // The upper bound is exclusive, so rows run from 0 to kMaxDriveRows - 1. The identifier
        // kIdDriveButton0 + 3 gives "DriveButton3".
        if (id >= row.firstId && id < row.firstId + ui::kMaxDriveRows) {
            name = row.prefix + std::to_string(id - row.firstId);
        }
    }
    return name.empty() ? "id " + std::to_string(id) : name;
}

// Tries the listed names first, then the drive prefixes, and last a plain number.
int ControlId(const std::string& name) {
    int id = -1;
    ForEachNamed([&](const NamedControl& control) {
        if (name == control.name) id = control.id;
    });
    for (const auto& row : kDriveRows) {
        const size_t length = std::strlen(row.prefix);
        // The name must be longer than the prefix, so "DriveButton" alone is no match. In
        // "DriveButton3" the prefix takes 11 characters and the rest, "3", is added to firstId.
        if (name.size() > length && name.compare(0, length, row.prefix) == 0) {
            id = row.firstId + std::atoi(name.c_str() + length);
        }
    }
    // Only reached by names not found above. Digits alone are taken as the identifier itself, so
    // "105" gives 105; a sign, a space or a letter leaves the result at -1.
    if (id < 0 && !name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
        id = std::atoi(name.c_str());
    }
    return id;
}

}  // namespace uidriver
