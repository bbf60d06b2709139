// The shipped help file: a topic for every context number that a page, a
// control, a button, a message or a run state asks for, and none besides.

#include "core/text.h"
#include "ui/toolkit/help_file.h"
#include "ui/toolkit/help_viewer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

namespace {

struct Asked {
    unsigned long context;
    const char* by;
};

// Who asks for which topic.
constexpr Asked kAsked[] = {
    // Wizard pages (also the Help button's topic on each page).
    {4, "IntroPage"},
    {1, "InstallProg"},
    {2, "InstallName"},
    {3, "OutputReport"},
    {53, "TrackingStyle"},
    {5, "DriveChoices; the drives-changed warning"},
    {54, "IniFiles; the missing-INI-file warning"},
    {55, "RegistryKeys"},
    {6, "FinalPage"},
    {7, "ReportPage"},
    {21, "TwoPhase"},
    // Controls of the pages.
    {34, "cbShowAllPages"},
    {41, "BtnBrowse"},
    {42, "EditInstallName"},
    {43, "EditCmdLine"},
    {44, "EditDescript"},
    {45, "cbSkipReportName"},
    {46, "PanelReportName"},
    {47, "BtnSelect"},
    {82, "CbJsonReport"},
    {83, "CbHtmlReport"},
    {84, "CbRedoReg"},
    {85, "CbUndoReg"},
    {86, "CbCaptureFiles"},
    {48, "cbSkipTrackingStyle"},
    {49, "RBtnFileTime"},
    {50, "rBtnDiskContents"},
    {81, "CbBackgroundChanges"},
    {51, "cbSkipDriveChoices"},
    {52, "drive button, NO"},
    {56, "drive button, YES"},
    {57, "drive button, DIR>"},
    {58, "cbSkipIniFiles"},
    {59, "btnAddINI"},
    {60, "btnDelINI"},
    {61, "lbIniFiles"},
    {62, "cbSkipRegistryKeys"},
    {63, "lbRegistryKeys"},
    {64, "RichEdit1"},
    // The button row and the Installing page.
    {16, "BtnAbout"},
    {35, "BtnHelp"},
    {36, "BtnPrev"},
    {37, "BtnNext"},
    {38, "BtnCancel"},
    {39, "BtnFinish"},
    {40, "BtnClose"},
    {65, "BtnDone"},
    {66, "BtnAbort, No Install / resumed run"},
    {67, "BtnAbort, No Report"},
    {68, "BtnHelpToo"},
    // BtnHelpToo by run state.
    {8, "run state 1"},
    {9, "run state 2"},
    {18, "run state 3"},
    {10, "run state 4"},
    {11, "run state 5"},
    {69, "run state 6"},
    // The folder picker.
    {80, "TDirListPop Panel1"},
    {76, "TDirListPop Panel2"},
    {77, "DirectoryListBox1"},
    {78, "TDirListPop BitBtn2 (Cancel)"},
    {79, "TDirListPop BitBtn1 (OK)"},
    // The About box.
    {75, "TAboutForm, Panel1"},
    {13, "LabelUserName"},
    {15, "LabelCompName"},
    {33, "LabelProductID"},
    {70, "PhysMemory"},
    {71, "ValueLoad"},
    {72, "LabelPlatform"},
    {73, "LabelCPU"},
    {74, "About box OK"},
};

std::string ProgramFolder() {
    char path[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(core::FolderPart(std::string_view(path, length)));
}

TEST(HelpTopics, EveryAskedContextHasATopicAndEveryTopicIsAsked) {
    toolkit::HelpTopics topics = toolkit::LoadHelpFile(ProgramFolder() + "sentrix.hlp");
    std::set<unsigned long> asked;
    for (const Asked& a : kAsked) {
        EXPECT_TRUE(asked.insert(a.context).second) << "listed twice: " << a.context;
        auto topic = topics.find(a.context);
        if (topic == topics.end()) {
            ADD_FAILURE() << "no topic " << a.context << " for " << a.by;
            continue;
        }
        EXPECT_GE(topic->second.text.size(), 40u) << "topic " << a.context << " says too little";
    }
    for (const auto& [context, topic] : topics) {
        EXPECT_TRUE(asked.contains(context))
            << "topic " << context << " (" << topic.title << ") is asked for by nothing";
    }
}

TEST(HelpTopics, TheProgramsHelpFileIsItsNameWithHlpAndFoundWhateverTheCase) {
    std::string helpFile = toolkit::DefaultHelpFile();
    EXPECT_EQ(helpFile, ProgramFolder() + "help_tests.HLP");
    // sentrix.exe asks for sentrix.HLP; the build writes sentrix.hlp.
    EXPECT_FALSE(toolkit::LoadHelpFile(ProgramFolder() + "SENTRIX.HLP").empty());
}

}  // namespace
