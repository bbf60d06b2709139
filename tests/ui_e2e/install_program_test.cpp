// The install program page through the real window: the type name beside the
// edit while a name is typed, Next enabled only for acceptable names, the
// parameters without a program, and the command-line argument.

#include "tests/support/console_run.h"
#include "tests/support/temp_dir.h"
#include "tests/ui_driver/message_box.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/file_dialog.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>

#include <fstream>

namespace e2e {
namespace {

using uidriver::ReplaceText;

TEST(InstallProgramPage, TypeNameBesideTheEditAndNextFollowTheTypedName) {
    testsupport::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // window looks at it.
    std::ofstream(dir / "notes.txt") << "not a program\n";
    // A folder with a program's extension: the page must report the folder and not go by the name.
    ASSERT_TRUE(::CreateDirectoryA((dir / "folder.exe").c_str(), nullptr));
    const struct {
        std::string name;
        const char* typeName;
        bool nextEnabled;
    } cases[] = {
        // incomplete: two characters after the dot, or no dot
        {"SETUP.EX", "Incomplete name: no file extension", false},
        {"setup", "Incomplete name: no file extension", false},
        {dir / "missing.exe", "File does not exist", false},
        {dir / "folder.exe", "This is a folder, not a file", false},
        {dir.Path(), "This is a folder, not a file", false},
        {dir / "notes.txt", "Not an executable file", false},
        // Pasted in quotes: read without them.
        {"\"" + testsupport::BuiltProgram("sentrix-cli.exe") + "\"", "32-bit Windows Executable",
         true},
        {testsupport::BuiltProgram("sentrix-cli.exe"), "32-bit Windows Executable", true},
        {"", "(two phase operation)", true},
    };
    SentrixWindow window;
    window.WalkTo(1);
    EXPECT_TRUE(HasText(window[ui::kIdInstNameLabel], "(two phase operation)"));
    // All names go through the same window in turn, so each case also shows that the label and
    // Next of the case before are replaced. The last one empties the edit and must bring back the
    // two-phase text with Next enabled.
    for (const auto& c : cases) {
        SCOPED_TRACE("install name \"" + c.name + "\"");
        ReplaceText(window[ui::kIdEditInstallName], c.name);
        EXPECT_TRUE(HasText(window[ui::kIdInstNameLabel], c.typeName));
        EXPECT_TRUE(ShowsButtonRow(
            window, {.prevEnabled = true, .front = Front::kNext, .frontEnabled = c.nextEnabled}));
    }
}

TEST(InstallProgramPage, ParametersAloneLeaveTheTypeAsItWas) {
    SentrixWindow window;
    window.WalkTo(1);
    ReplaceText(window[ui::kIdEditInstallName], "SETUP.EX");
    // Typing here must not judge the name anew or clear its verdict: the label still speaks of
    // SETUP.EX and Next stays disabled.
    ReplaceText(window[ui::kIdEditCmdLine], "/s /v");
    EXPECT_TRUE(HasText(window[ui::kIdInstNameLabel], "Incomplete name: no file extension"));
    EXPECT_TRUE(IsSeenDisabled(window[ui::kIdBtnNext]));
}

TEST(InstallProgramPage, ParametersWithoutAProgramKeepNextDisabledUntilPrev) {
    SentrixWindow window;
    window.WalkTo(1);
    uidriver::Type(window[ui::kIdEditCmdLine], "/quiet");
    EXPECT_TRUE(IsUsable(window[ui::kIdBtnNext])) << "a blank name is two-phase operation";
    window.Next();
    ASSERT_EQ(window.CurrentPage(), 2);
    // The first page let the blank name through, but with parameters and no program to give them
    // to, the run cannot go on from here. Going back makes Next usable again, although the
    // parameters were not touched.
    EXPECT_TRUE(IsSeenDisabled(window[ui::kIdBtnNext]));
    window.Prev();
    ASSERT_EQ(window.CurrentPage(), 1);
    EXPECT_TRUE(IsUsable(window[ui::kIdBtnNext]));
}

TEST(InstallProgramPage, CommandLineArgumentBecomesTheInstallProgram) {
    const std::string installer = testsupport::BuiltProgram("sentrix-cli.exe");
    const std::string program = SentrixWindow::ProgramPath();
    // The program path quoted, as a shell writes it, and bare, split at its
    // first blank as the system's own command-line rules do.
    for (const std::string& commandLine :
         {"\"" + program + "\" " + installer, program + " " + installer}) {
        SCOPED_TRACE(commandLine);
        // The argument is read when the program starts, so each form of the command line needs a
        // window of its own.
        SentrixWindow window = SentrixWindow::WithCommandLine(commandLine);
        // Checked before walking to the page: the name and its type are already filled in at the
        // start.
        EXPECT_TRUE(HasText(window[ui::kIdEditInstallName], installer));
        EXPECT_TRUE(HasText(window[ui::kIdInstNameLabel], "32-bit Windows Executable"));
        window.WalkTo(1);
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnNext]));
    }
}

// What a shortcut or a dropped file passes: the name in quotes, blanks and
// all. The quotes go; a batch file is accepted like a program.
TEST(InstallProgramPage, AQuotedCommandLineArgumentLosesItsQuotes) {
    testsupport::TempDir dir;
    // The blank in the folder name matters: without quotes the argument would be split after
    // "Acme".
    ASSERT_TRUE(::CreateDirectoryA((dir / "Acme Tools").c_str(), nullptr));
    const std::string setup = dir / "Acme Tools\\setup.exe";
    const std::string batch = dir / "Acme Tools\\install.bat";
    // A copy of a real program, because the label is expected to name it a 32-bit executable.
    ASSERT_TRUE(::CopyFileA(testsupport::BuiltProgram("sample_installer.exe").c_str(),
                            setup.c_str(), FALSE));
    // Binary mode keeps the line end as written; text mode would turn \r\n into \r\r\n.
    std::ofstream(batch, std::ios::binary) << "@echo off\r\n";
    const struct {
        std::string name;
        const char* typeName;
    } cases[] = {
        {setup, "32-bit Windows Executable"},
        {batch, "DOS batch file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both parts are quoted, as in "program" "folder\Acme Tools\setup.exe", and the edit must
        // show the second without its quotes.
        SentrixWindow window = SentrixWindow::WithCommandLine("\"" + SentrixWindow::ProgramPath() +
                                                              "\" \"" + c.name + "\"");
        EXPECT_TRUE(HasText(window[ui::kIdEditInstallName], c.name));
        EXPECT_TRUE(HasText(window[ui::kIdInstNameLabel], c.typeName));
        window.WalkTo(1);
        EXPECT_TRUE(IsUsable(window[ui::kIdBtnNext]));
    }
}

// The Browse button's file dialog, a system dialog of the program.
uidriver::Control OpenBrowseDialog(const SentrixWindow& window) {
    // The title must match the dialog's caption, since the dialog is found by it.
    return OpenFileDialog(window, ui::kIdBtnBrowse, "Choose Install Program");
}

TEST(InstallProgramPage, BrowseCancelledChangesNothing) {
    SentrixWindow window;
    window.WalkTo(1);
    // A name that is neither blank nor acceptable makes a change visible: a cleared edit would
    // show the two-phase text instead.
    ReplaceText(window[ui::kIdEditInstallName], "SETUP.EX");
    const uidriver::Control dialog = OpenBrowseDialog(window);
    uidriver::Click(DialogButton(dialog, IDCANCEL, "Cancel"));
    // The edit is read only after the dialog has closed, when a wrongly taken name would show.
    uidriver::WaitUntilGone(dialog);
    EXPECT_TRUE(HasText(window[ui::kIdEditInstallName], "SETUP.EX"));
    EXPECT_TRUE(HasText(window[ui::kIdInstNameLabel], "Incomplete name: no file extension"));
}

TEST(InstallProgramPage, BrowseChoosesAFileByItsFullName) {
    const std::string installer = testsupport::BuiltProgram("sentrix-cli.exe");
    SentrixWindow window;
    window.WalkTo(1);
    // Next is disabled for this name, so finding it usable at the end proves that the chosen file
    // was judged anew.
    ReplaceText(window[ui::kIdEditInstallName], "SETUP.EX");
    // Returns once the dialog has closed, so the checks below see the edit after the choice.
    ChooseFile(OpenBrowseDialog(window), installer);
    EXPECT_TRUE(HasText(window[ui::kIdEditInstallName], installer));
    EXPECT_TRUE(HasText(window[ui::kIdInstNameLabel], "32-bit Windows Executable"));
    EXPECT_TRUE(IsUsable(window[ui::kIdBtnNext]));
}

}  // namespace
}  // namespace e2e
