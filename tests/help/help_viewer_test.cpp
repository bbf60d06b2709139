// The viewer, the pop-up and the failures, in this process under Wine's
// null display driver.

#include "ui/toolkit/help_viewer.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/message_capture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using toolkit::kHelpContext;
using toolkit::kHelpContextPopup;
using toolkit::kHelpQuit;
using toolkit::ShowHelp;

// Topic 5 has a paragraph break and a list, topic 44 a single line, so the tests can tell the two
// apart by title and by text.
constexpr char kHelpText[] =
    "#context 5 Choosing drives\r\n"
    "Each row is one drive.\r\n"
    "\r\n"
    "- NO: not watched.\r\n"
    "- YES: watched.\r\n"
    "#context 44 Description\r\n"
    "A short name for the program.\r\n";

// Empties this thread's queue and returns without waiting, so that a close that was posted rather
// than carried out at once has happened before a test looks for the window.
void PumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

std::wstring TextOf(HWND window) {
    // The reported length leaves out the terminating null, hence the extra character; the resize
    // then cuts the string to what was really copied. A null window gives an empty string.
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Finds the viewer by its class among the top-level windows, null when there is none. The search
// is not limited to this process, so a viewer left open by another program using the same class
// would be found too.
HWND Viewer() {
    return ::FindWindowW(toolkit::kHelpViewerClassW, nullptr);
}
HWND Popup() {
    return ::FindWindowW(toolkit::kHelpPopupClassW, nullptr);
}

// The viewer's child window of a class, e.g. its read-only EDIT.
HWND ChildOfClass(HWND parent, const wchar_t* windowClass) {
    // Looks at direct children and returns the first match. Class names compare without regard to
    // case, so "Edit" finds an EDIT control.
    return ::FindWindowExW(parent, nullptr, windowClass, nullptr);
}

// A plain top-level window standing for the program's main window.
class OwnerWindow {
public:
    // For a pop-up style window the parent argument sets the owner, which is how a test builds a
    // dialog that belongs to a main window.
    explicit OwnerWindow(HWND owner = nullptr)
        : window_(::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 440,
                                    295, owner, nullptr, nullptr, nullptr)) {}
    ~OwnerWindow() {
        // Windows destroys owned windows together with their owner, so this one may be gone
        // already.
        if (::IsWindow(window_)) ::DestroyWindow(window_);
    }
    HWND Get() const { return window_; }

private:
    HWND window_;
};

// Gives each test its own help file and a capture for messages, so that a failure is recorded in a
// list instead of stopping the test with a box. Windows declared inside a test are destroyed
// before TearDown runs, which then closes any viewer or pop-up still open, so that the next test
// starts with neither.
class HelpViewer : public ::testing::Test {
protected:
    void SetUp() override { testsupport::WriteFileBytes(helpFile, kHelpText); }
    void TearDown() override {
        ShowHelp(nullptr, helpFile, kHelpQuit, 0);
        PumpMessages();
    }

    // Must stay above helpFile, whose initial value is built from it.
    testsupport::TempDir dir;
    std::string helpFile = dir / "app.hlp";
    testsupport::MessageCapture messages;
};

TEST_F(HelpViewer, ShowsTheTopicAndReusesItsWindowForTheNext) {
    OwnerWindow owner;
    ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContext, 5));
    HWND viewer = Viewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(::IsWindowVisible(viewer));
    EXPECT_EQ(TextOf(viewer), L"Sentrix Help - Choosing drives");
    EXPECT_EQ(::GetWindow(viewer, GW_OWNER), owner.Get());
    HWND text = ChildOfClass(viewer, L"Edit");
    ASSERT_NE(text, nullptr);
    // The edit control needs CR LF to break a line, while the parsed text separates lines with a
    // bare LF.
    EXPECT_EQ(TextOf(text), L"Each row is one drive.\r\n\r\n- NO: not watched.\r\n- YES: watched.");
    EXPECT_TRUE(::GetWindowLongW(text, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(TextOf(ChildOfClass(viewer, L"Static")), L"Choosing drives");

    ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContext, 44));
    EXPECT_EQ(Viewer(), viewer);
    EXPECT_EQ(TextOf(viewer), L"Sentrix Help - Description");
    // Reads through the handle taken before the second call, so the edit control must have been
    // kept along with the viewer.
    EXPECT_EQ(TextOf(text), L"A short name for the program.");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(HelpViewer, StandsBesideItsOwnerOnTheScreen) {
    OwnerWindow owner;
    ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContext, 5));
    RECT viewer{}, ownerRect{}, client{};
    ::GetWindowRect(Viewer(), &viewer);
    ::GetWindowRect(owner.Get(), &ownerRect);
    ::GetClientRect(Viewer(), &client);
    // The owner starts at x = 100 and is 440 wide, so the viewer has to start at 540 or further
    // right.
    EXPECT_GE(viewer.left, ownerRect.right) << "it covers its owner";
    EXPECT_GE(client.right, 300);
    EXPECT_GE(client.bottom, 250);
    EXPECT_LE(viewer.right, ::GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(HelpViewer, BelongsToTheMainWindowNotToTheDialogThatAsked) {
    OwnerWindow main;
    // Owned by main, so the viewer has to follow the chain of owners up from the window that
    // asked. If it belonged to the dialog, it would vanish when the dialog closed.
    OwnerWindow dialog(main.Get());
    ASSERT_TRUE(ShowHelp(dialog.Get(), helpFile, kHelpContext, 5));
    EXPECT_EQ(::GetWindow(Viewer(), GW_OWNER), main.Get());
}

TEST_F(HelpViewer, GoesWithItsOwnerAndOpensAgainAfterwards) {
    {
        OwnerWindow owner;
        ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContext, 5));
    }
    // No pumping is needed: destroying the owner takes its owned windows along before the call
    // returns. The next ShowHelp must then notice that its former window is gone and create
    // another.
    EXPECT_EQ(Viewer(), nullptr);
    OwnerWindow next;
    ASSERT_TRUE(ShowHelp(next.Get(), helpFile, kHelpContext, 44));
    EXPECT_NE(Viewer(), nullptr);
    EXPECT_EQ(TextOf(Viewer()), L"Sentrix Help - Description");
}

TEST_F(HelpViewer, EscAndTheCloseBoxCloseIt) {
    // Esc is sent to the edit control, not to the viewer, so the control has to hand the key on.
    ASSERT_TRUE(ShowHelp(nullptr, helpFile, kHelpContext, 5));
    ::SendMessageW(ChildOfClass(Viewer(), L"Edit"), WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessages();
    EXPECT_EQ(Viewer(), nullptr);

    ASSERT_TRUE(ShowHelp(nullptr, helpFile, kHelpContext, 5));
    ::SendMessageW(Viewer(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Viewer(), nullptr);
    ASSERT_TRUE(ShowHelp(nullptr, helpFile, kHelpContext, 44));
    EXPECT_NE(Viewer(), nullptr);
}

TEST_F(HelpViewer, QuitClosesTheViewerAndThePopup) {
    OwnerWindow owner;
    ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContext, 5));
    ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContextPopup, 44));
    ASSERT_NE(Viewer(), nullptr);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpQuit, 0));
    EXPECT_EQ(Viewer(), nullptr);
    EXPECT_EQ(Popup(), nullptr);
    // TearDown relies on this too, as it sends quit whether or not a window is open.
    EXPECT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpQuit, 0)) << "quit with nothing open";
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(HelpViewer, PopupShowsTheTopicNearThePointerInFrontOfItsOwner) {
    OwnerWindow owner;
    // The pop-up is placed by the pointer, so the pointer needs a known spot with room around it.
    ASSERT_TRUE(::SetCursorPos(300, 200));
    ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContextPopup, 44));
    HWND popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(::IsWindowVisible(popup));
    EXPECT_EQ(TextOf(popup), L"Description");
    EXPECT_EQ(::GetWindow(popup, GW_OWNER), owner.Get());
    // The pop-up has to be the active window, as it closes by losing that state.
    EXPECT_EQ(::GetActiveWindow(), popup);
    EXPECT_EQ(Viewer(), nullptr) << "a pop-up is not the viewer";

    RECT place{};
    ::GetWindowRect(popup, &place);
    POINT pointer{};
    ::GetCursorPos(&pointer);
    // The pop-up must span the pointer sideways and start 1 to 39 pixels below it: with the
    // pointer at y = 200, its top lies between 201 and 239.
    EXPECT_LE(place.left, pointer.x);
    EXPECT_GE(place.right, pointer.x);
    EXPECT_GT(place.top, pointer.y);
    EXPECT_LT(place.top, pointer.y + 40);
    EXPECT_GT(place.bottom - place.top, 20) << "room for the title and the text";
}

TEST_F(HelpViewer, PopupClosesOnAKeyAClickOrWhenTheFocusGoesElsewhere) {
    OwnerWindow owner;
    struct Way {
        const char* name;
        void (*close)(HWND popup, HWND owner);
    };
    // The lambdas capture nothing, so they convert to plain function pointers; what they need
    // comes in as arguments. Every round opens a new pop-up, since the one before was closed.
    const Way ways[] = {
        {"Esc", [](HWND popup, HWND) { ::SendMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"click",
         [](HWND popup, HWND) { ::SendMessageW(popup, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); }},
        {"focus elsewhere", [](HWND, HWND owner) { ::SetActiveWindow(owner); }},
    };
    for (const Way& way : ways) {
        ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContextPopup, 44));
        HWND popup = Popup();
        ASSERT_NE(popup, nullptr) << way.name;
        way.close(popup, owner.Get());
        PumpMessages();
        EXPECT_FALSE(::IsWindow(popup)) << way.name;
        EXPECT_EQ(Popup(), nullptr) << way.name;
    }
}

TEST_F(HelpViewer, ANewPopupReplacesTheOld) {
    OwnerWindow owner;
    ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContextPopup, 44));
    HWND first = Popup();
    ASSERT_TRUE(ShowHelp(owner.Get(), helpFile, kHelpContextPopup, 5));
    PumpMessages();
    // Checks the old handle itself, because a search by class could just as well return the new
    // pop-up.
    EXPECT_FALSE(::IsWindow(first));
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(TextOf(Popup()), L"Choosing drives");
}

TEST_F(HelpViewer, FailuresAreToldInAMessageAndOpenNothing) {
    // Topic 1 is sound and is the one asked for below, but the bad third line still makes the
    // whole file unusable.
    testsupport::WriteFileBytes(dir / "damaged.hlp", "#context 1 A\r\nText.\r\n#context one B\r\n");
    struct Case {
        std::string file;
        unsigned command;
        unsigned long context;
        std::string message;
    };
    // A missing file and a missing folder give different reasons, and both the viewer and the
    // pop-up command report them. The last case has a good file, so the unknown command alone
    // causes the failure.
    const Case cases[] = {
        {dir / "missing.hlp", kHelpContext, 5,
         "The help file " + (dir / "missing.hlp") + " cannot be opened: File not found."},
        {dir / "missing.hlp", kHelpContextPopup, 44,
         "The help file " + (dir / "missing.hlp") + " cannot be opened: File not found."},
        {dir / "no folder\\app.hlp", kHelpContext, 5,
         "The help file " + (dir / "no folder\\app.hlp") + " cannot be opened: Invalid filename."},
        {helpFile, kHelpContext, 999,
         "The help file " + helpFile + " has no topic for context number 999."},
        {helpFile, kHelpContextPopup, 6,
         "The help file " + helpFile + " has no topic for context number 6."},
        {dir / "damaged.hlp", kHelpContext, 1,
         "The help file " + (dir / "damaged.hlp") +
             " is damaged (line 3: a topic line reads \"#context NUMBER TITLE\")."},
        {helpFile, 3, 0, "Help command 3 is not supported."},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a size of 1 below means exactly one message from this
        // call.
        messages.messages.clear();
        EXPECT_FALSE(ShowHelp(nullptr, c.file, c.command, c.context)) << c.message;
        ASSERT_EQ(messages.messages.size(), 1u) << c.message;
        EXPECT_EQ(messages.messages[0].text, c.message);
        EXPECT_EQ(messages.messages[0].caption, "Sentrix Help");
        EXPECT_EQ(Viewer(), nullptr) << c.message;
        EXPECT_EQ(Popup(), nullptr) << c.message;
    }
}

// The real box (no hook): owned by the window that asked, so it stands in
// front of it. A timer in the box's own loop reads its owner and closes it.
HWND gBoxOwner = nullptr;
// Tells a box without an owner from no box at all, since gBoxOwner is null in both cases. These
// are globals because a timer callback has no parameter for the caller's data.
bool gSawBox = false;

// Runs on the test's own thread, called from the message loop of the box while ShowHelp is still
// waiting, so the globals need no lock.
void CALLBACK ReadAndCloseBox(HWND, UINT, UINT_PTR id, DWORD) {
    // "#32770" is the window class of standard dialogs, message boxes included; the caption picks
    // out the right one.
    HWND box = ::FindWindowA("#32770", "Sentrix Help");
    if (!box) return;  // not up yet: the timer fires again
    ::KillTimer(nullptr, id);
    gSawBox = true;
    // The owner is read before the box is told to close. The OK command is posted, so this
    // callback returns before the box acts on it.
    gBoxOwner = ::GetWindow(box, GW_OWNER);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// Uses no fixture, because its message capture would keep the real box from appearing.
TEST(HelpFailureBox, IsOwnedByTheWindowThatAsked) {
    testsupport::TempDir dir;
    OwnerWindow owner;
    for (unsigned command : {kHelpContext, kHelpContextPopup}) {
        gSawBox = false;
        gBoxOwner = nullptr;
        // Has to be started before ShowHelp, which does not return until the box is closed. With
        // no window given, the system picks the timer's id and returns it.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, ReadAndCloseBox);
        // When a box came up, the callback has already stopped the timer; the kill after this call
        // is for the case where none did, so that the timer does not run on into the next round.
        EXPECT_FALSE(ShowHelp(owner.Get(), dir / "missing.hlp", command, 5));
        ::KillTimer(nullptr, timer);
        EXPECT_TRUE(gSawBox) << command;
        EXPECT_EQ(gBoxOwner, owner.Get()) << command;
    }
}

}  // namespace
