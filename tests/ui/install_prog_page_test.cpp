// The InstallProg page: the type name beside the edit for every code a file
// can get, Next by the code, and the Browse dialog's two ways out.

#include "tests/platform/exe_fixtures.h"
#include "tests/ui/form_fixture.h"

#include "core/text.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <dlgs.h>

namespace {

using namespace ui;
using uitest::FormFixture;

TEST(InstallProgPage, TypeNameAndNextByTheCodeOfEachKindOfFile) {
    testsupport::ExeFixtures files;
    FormFixture f;
    TForm1& w = f.form();
    f.WalkTo(kInstallProg);
    struct Case {
        std::string name;
        tracking::ExeType code;
        const char* typeName;
    };
    const Case cases[] = {
        {"", 0, "(two phase operation)"},
        {files.PathOf("dosprog.exe"), 1, "DOS EXE file"},
        {files.PathOf("dosprog.com"), 2, "DOS COM file"},
        {files.PathOf("win64.exe"), 5, "32-bit Windows Executable"},
        {files.PathOf("missing.exe"), -1, "File does not exist"},
        {files.PathOf("readme.txt"), -2, "Not an executable file"},
        {"SETUP.EX", -3, "Incomplete name: no file extension"},
        {files.PathOf("install.bat"), 3, "DOS batch file"},
        {files.PathOf("install.cmd"), 3, "DOS batch file"},
        {files.PathOf("APPS.V2"), -4, "This is a folder, not a file"},
        {files.Folder(), -4, "This is a folder, not a file"},
        // Pasted in quotes: the quotes go, the file is classified.
        {"\"" + files.PathOf("win64.exe") + "\"", 5, "32-bit Windows Executable"},
        {"\"" + files.PathOf("install.bat") + "\"", 3, "DOS batch file"},
    };
    for (const Case& c : cases) {
        f.Type(kIdEditInstallName, c.name);
        EXPECT_EQ(w.Text(kIdEditInstallName), core::WithoutQuotes(c.name));
        EXPECT_EQ(w.ExeType, c.code) << c.name;
        EXPECT_EQ(w.Text(kIdInstNameLabel), c.typeName) << c.name;
        EXPECT_EQ(w.Enabled(kIdBtnNext), c.code >= 0) << c.name;
    }
    // The parameters' edit classifies the same name again.
    f.Type(kIdEditInstallName, files.PathOf("dosprog.com"));
    w.ExeType = 99;
    f.Type(kIdEditCmdLine, "/x");
    EXPECT_EQ(w.ExeType, 2);
}

// Answers the open dialog from inside its own loop: Cancel, or a file name and OK.
std::string gAnswer;
bool gSawDialog = false;

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = FindWindowA(nullptr, "Choose Install Program");
    if (!dialog) return;  // not up yet: the timer fires again
    KillTimer(nullptr, id);
    gSawDialog = true;
    if (gAnswer.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
        SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(gAnswer.c_str()));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }
}

TEST(InstallProgPage, BrowseCancelChangesNothingAndOkTakesTheFullName) {
    testsupport::ExeFixtures files;
    FormFixture f;
    TForm1& w = f.form();
    f.WalkTo(kInstallProg);
    const std::string typed = files.Folder() + "\\sub\\set";
    f.Type(kIdEditInstallName, typed);

    gAnswer.clear();
    gSawDialog = false;
    SetTimer(nullptr, 0, 50, AnswerDialog);
    w.BtnBrowseClick();
    EXPECT_TRUE(gSawDialog);
    EXPECT_EQ(w.Text(kIdEditInstallName), typed);

    gAnswer = files.PathOf("dosprog.com");
    gSawDialog = false;
    SetTimer(nullptr, 0, 50, AnswerDialog);
    w.BtnBrowseClick();
    EXPECT_TRUE(gSawDialog);
    EXPECT_STRCASEEQ(w.Text(kIdEditInstallName).c_str(), gAnswer.c_str());
    EXPECT_EQ(w.ExeType, 2);
    EXPECT_EQ(w.Text(kIdInstNameLabel), "DOS COM file");
}

}  // namespace
