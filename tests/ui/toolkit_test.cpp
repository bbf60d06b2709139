// The toolkit's pieces that the forms rely on: the exact client size, the
// worker's routine run on the window's thread, the page stacks, the default
// error report.

#include "core/corrupt_snapshot.h"
#include "tests/support/message_capture.h"
#include "tests/ui/form_fixture.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/error_report.h"
#include "ui/toolkit/synchronize.h"
#include "ui/toolkit/warning_box.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

using namespace ui;
using uitest::FormFixture;

TEST(Toolkit, MainWindowHasItsTitleSizeAndContextHelpButton) {
    FormFixture f;
    HWND hwnd = f.form().Handle();
    // GetClientRect measures inside the frame and title bar and sets left and top to 0, so right
    // and bottom are the width and height themselves.
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 440);
    EXPECT_EQ(client.bottom, 295);
    char title[64], cls[64];
    GetWindowTextA(hwnd, title, sizeof(title));
    GetClassNameA(hwnd, cls, sizeof(cls));
    EXPECT_STREQ(title, kMainWindowTitle);
    EXPECT_STREQ(cls, kMainWindowClass);
    // The search needs both class and title to match. A second window with the same pair on the
    // desktop could be returned instead, so no other copy may be open during the test.
    EXPECT_EQ(FindWindowA(kMainWindowClass, kMainWindowTitle), hwnd);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    // GetDlgItem looks only at direct children, so this also fixes Next as a child of the main
    // window itself.
    EXPECT_EQ(GetDlgItem(hwnd, kIdBtnNext), f.form().Item(kIdBtnNext));
}

TEST(Toolkit, SynchronizeRunsOnTheWindowsThreadWhileTheWorkerWaits) {
    toolkit::App().Initialize();
    // Zero stands for "has not run yet"; Windows gives no thread that id.
    DWORD workerThread = 0, routineThread = 0;
    bool waitedForRoutine = false;
    // Atomic because this thread polls it while the worker writes it. The plain variables beside
    // it are compared only after the join.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        workerThread = GetCurrentThreadId();
        toolkit::Synchronize([&] { routineThread = GetCurrentThreadId(); });
        waitedForRoutine = routineThread != 0;  // Synchronize returned after the routine ran
        done = true;
    });
    // The window's thread runs the routine inside its message loop.
    while (!done) {
        // With no handles to wait for, this sleeps until a message arrives or 50 ms pass. The
        // limit matters at the end: the worker sets done without sending a message, so the loop
        // must wake by itself to see it.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        // The queue is emptied before the next wait, because that wait wakes only for input that
        // arrived since the queue was last looked at.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    worker.join();
    EXPECT_NE(workerThread, GetCurrentThreadId());
    EXPECT_EQ(routineThread, GetCurrentThreadId());
    EXPECT_TRUE(waitedForRoutine);
}

TEST(Toolkit, FailureInAHandlerGoesToTheDefaultErrorReport) {
    FormFixture f;
    testsupport::MessageCapture boxes;
    f.form().Get(kIdBtnAbout).onClick = [] { throw std::runtime_error("Disk full"); };
    f.Click(kIdBtnAbout);
    // ASSERT stops the test here, since the lines below index the first message.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, "Disk full");
    EXPECT_TRUE(boxes.messages[0].flags & MB_ICONERROR);
}

TEST(Toolkit, TheErrorReportNamesTheDamagedPicture) {
    // A known path goes in front of the message with a colon; the second case has an empty path
    // and must give the message alone, without a leading colon.
    EXPECT_EQ(toolkit::ErrorReportText(core::CorruptSnapshot("Stored directory data is corrupted",
                                                             "C:\\p\\Sentrx$$.$$1")),
              "C:\\p\\Sentrx$$.$$1: Stored directory data is corrupted");
    EXPECT_EQ(toolkit::ErrorReportText(core::CorruptSnapshot("Stored INI data is corrupted", "")),
              "Stored INI data is corrupted");
}

TEST(Toolkit, PagesShowOnlyTheirOwnControls) {
    FormFixture f;
    TForm1& w = f.form();
    f.WalkTo(kDriveChoices);
    EXPECT_TRUE(w.Visible(kIdScrollBox1));
    // The drive buttons are children of the scroll box, so the lookup goes through it.
    // IsWindowVisible also requires each parent up to the main window to be visible.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(w.Item(kIdScrollBox1), kIdDriveButton0)));
    for (int id : {kIdCbShowAllPages, kIdEditInstallName, kIdEditDescript, kIdBtnSelect,
                   kIdRBtnFileTime, kIdLbIniFiles, kIdLbRegistryKeys, kIdFpDescriptLabel,
                   kIdRichEdit1, kIdTwoPhaseLabel1, kIdStatusLabel1, kIdBtnDone})
        EXPECT_FALSE(w.Visible(id)) << id;
    // The Installing page hides the whole wizard page, nested pages too.
    w.NotebookMain().SetActivePage(kInstalling);
    EXPECT_TRUE(w.Visible(kIdBtnDone));
    EXPECT_FALSE(w.Visible(kIdScrollBox1));
    EXPECT_FALSE(w.Visible(kIdBtnNext));
    // Going back to the outer page must bring the wizard back to the drive page it was on, not to
    // its first page.
    w.NotebookMain().SetActivePage(kGetInfo);
    EXPECT_TRUE(w.Visible(kIdScrollBox1));
    EXPECT_FALSE(w.Visible(kIdBtnDone));
}

}  // namespace

namespace {

TEST(Toolkit, WarningBoxHasOkAndHelpAndItsText) {
    testsupport::MessageCapture boxes;
    toolkit::ShowWarning(nullptr, "Available drives have changed.", 5);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, "Available drives have changed.");
    // MB_OK is zero, so it cannot be tested as a bit. Masking out the whole button field and
    // comparing it proves that no other button set was asked for.
    EXPECT_EQ(boxes.messages[0].flags & (MB_TYPEMASK | MB_HELP | MB_ICONMASK),
              static_cast<unsigned>(MB_OK | MB_HELP | MB_ICONWARNING));
}

}  // namespace
