// The wizard's walk: Next and Prev with their page skipping, the copying of
// each choice to the summary page, and what each page does when it is shown.

#include "ui/main_form.h"

#include "ui/toolkit/message_box.h"

#include "core/full_path.h"

#include <vector>

namespace ui {

// What the pages 2 to 4 copy to the summary, on Next and on Prev alike.
void TForm1::CopyPageToSummary(int page) {
    switch (page) {
        case kInstallName:
            SetText(kIdFpDescriptLabel, Text(kIdEditDescript));
            break;
        case kOutputReport:
            SetText(kIdFpReptNameLabel, Text(kIdPanelReportName));
            SetText(kIdReportNameLabel, Text(kIdPanelReportName));
            break;
        case kTrackingStyle:
            SetText(kIdFpTrackModeLabel,
                    Text(Checked(kIdRBtnFileTime) ? kIdRBtnFileTime : kIdRBtnDiskContents));
            break;
        default:
            break;
    }
}

// The page `step` away from `from`, past every page whose skip box is checked,
// unless "Show all pages" is.
int TForm1::NextTarget(int from, int step) {
    int target = from + step;
    if (Checked(kIdCbShowAllPages)) return target;
    while (target >= 0 && target < kSubPageCount && SkipBoxes[target] && Checked(SkipBoxes[target]))
        target += step;
    return target;
}

void TForm1::BtnNextClick() {
    const int page = NotebookSub().ActivePage();
    switch (page) {
        case kIntroPage:
            SetEnabled(kIdBtnNext, ExeType >= 0);
            break;
        case kInstallProg: {
            std::string name = Text(kIdEditInstallName);
            if (!name.empty()) SetText(kIdEditInstallName, core::FullPathName(name));
            name = Text(kIdEditInstallName);
            std::string params = Text(kIdEditCmdLine);
            SetText(kIdFpInstProgLabel, name + " " + params);
            SetText(kIdFpProgTypeLabel, tracking::ExeTypeName(ExeType));
            // Parameters without a program are refused; Prev enables Next again.
            SetEnabled(kIdBtnNext, !(name.empty() && !params.empty()));
            break;
        }
        case kOutputReport:
            // The name is checked as track checks it: a report that cannot be
            // written is refused now, not after the install.
            if (std::string problem = ReportNameProblem(); !problem.empty()) {
                toolkit::ShowMessage(Handle(), problem, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            CopyPageToSummary(page);
            break;
        default:
            CopyPageToSummary(page);
            break;
    }
    NotebookSub().SetActivePage(NextTarget(page, +1));
    SetEnabled(kIdBtnPrev, true);
}

void TForm1::BtnPrevClick() {
    SetEnabled(kIdBtnNext, true);
    const int page = NotebookSub().ActivePage();
    switch (page) {
        case kInstallProg:
            SetEnabled(kIdBtnPrev, false);
            break;
        case kFinalPage:
            SetEnabled(kIdBtnNext, true);
            BringToFront(kIdBtnNext, kIdBtnFinish);
            SetEnabled(kIdBtnFinish, false);
            break;
        default:
            CopyPageToSummary(page);
            break;
    }
    NotebookSub().SetActivePage(NextTarget(page, -1));
}

void TForm1::NotebookSubPageChanged() {
    const int page = NotebookSub().ActivePage();
    switch (page) {
        case kInstallProg:
            FocusControl(kIdEditInstallName);
            break;
        case kInstallName:
            FocusControl(kIdEditDescript);
            break;
        case kOutputReport:
            FocusControl(kIdBtnSelect);
            break;
        case kTrackingStyle:
            FocusControl(Checked(kIdRBtnFileTime) ? kIdRBtnFileTime : kIdRBtnDiskContents);
            break;
        case kDriveChoices:
            if (DriveRowCount() > 0) FocusControl(kIdDriveButton0);
            SetEnabled(kIdBtnNext, false);
            EnableNextForDrives();
            break;
        case kIniFiles:
            FocusControl(kIdBtnAddIni);
            break;
        case kFinalPage:
            // Reached from any page, past skipped ones: shown from the boxes as they are.
            ShowOutputsOnSummary();
            SetEnabled(kIdBtnFinish, true);
            BringToFront(kIdBtnFinish, kIdBtnNext);
            SetEnabled(kIdBtnNext, false);
            break;
        default:
            break;
    }
    // Help asked for anywhere on the wizard page names the current step.
    NotebookMain().SetHelpContext(kGetInfo, NotebookSub().HelpContext(page));
}

}  // namespace ui
