// The help hook's routing: which requests become pop-ups, which open the full
// topic, and what each help button and request on the window asks for.

#include "ui/help_routing.h"
#include "tests/ui/form_fixture.h"
#include "ui/toolkit/application.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>

namespace {

using namespace ui;
using uitest::FormFixture;
using uitest::HelpCall;

// The numbers stand on both sides of each edge: 32 is a full topic and 33 a pop-up, 52 a pop-up
// and 53 a full topic. Moving a range by one breaks a case here.
TEST(HelpRouting, PopupRangesOfTheHook) {
    const std::pair<unsigned long, bool> cases[] = {
        {1, false},  {4, false},  {12, false}, {13, true}, {14, false}, {15, true},  {16, true},
        {17, false}, {32, false}, {33, true},  {44, true}, {52, true},  {53, false}, {55, false},
        {56, true},  {68, true},  {69, false}, {70, true}, {74, true},  {75, false}, {76, true},
        {79, true},  {80, false}, {81, true},  {86, true}, {87, false},
    };
    for (auto [context, popup] : cases) EXPECT_EQ(IsPopupContext(context), popup) << context;
}

TEST(HelpRouting, HookLetsPopupsThroughAndOpensPageTopicsInFull) {
    FormFixture f;
    struct Case {
        unsigned command;
        unsigned long context;
        HelpCall reaches;
    };
    // Command 8 asks for a pop-up, 1 for a full topic and 2 for quitting. Just the pop-up request
    // with a context outside the pop-up ranges is rewritten: 8 with 5 arrives as 1 with 5, while 8
    // with 44 arrives as sent.
    const Case cases[] = {
        {8, 44, {8, 44}},  // the description edit: a pop-up
        {8, 5, {1, 5}},    // a page: its full topic
        {8, 80, {1, 80}},  // the picker's panel
        {1, 5, {1, 5}},    // a full topic stays one
        {2, 0, {2, 0}},    // quit goes through
    };
    for (const Case& c : cases) {
        f.help.clear();
        toolkit::App().HelpCommand(f.form().Handle(), c.command, c.context);
        EXPECT_EQ(f.help, (std::vector<HelpCall>{c.reaches})) << c.command << " " << c.context;
    }
}

TEST(HelpRouting, HelpButtonOpensTheCurrentPagesTopic) {
    FormFixture f;
    f.CheckSkipBoxes(false);  // every page, RegistryKeys too
    // Indexed by the page constant, so the nine topics must stay in page order: the entry at index
    // 3 is topic 3, that of the report name page.
    const int pageHelp[] = {4, 1, 2, 3, 53, 5, 54, 55, 6};
    for (int page = kIntroPage; page <= kFinalPage; ++page) {
        f.WalkTo(page);
        f.help.clear();
        f.Click(kIdBtnHelp);
        EXPECT_EQ(f.help, (std::vector<HelpCall>{{1, static_cast<unsigned long>(pageHelp[page])}}))
            << "page " << page;
    }
}

TEST(HelpRouting, HelpTooButtonOpensTheTopicOfTheRunState) {
    FormFixture f;
    const std::pair<int, unsigned long> cases[] = {{1, 8},  {2, 9}, {3, 18}, {4, 10}, {5, 11},
                                                   {6, 69}, {0, 0}, {7, 0},  {8, 0}};
    for (auto [state, context] : cases) {
        f.help.clear();
        // The state is set by hand, which lets the button be tried in states that otherwise need a
        // whole run.
        f.form().RunState = static_cast<tracking::RunState>(state);
        f.form().BtnHelpTooClick();
        std::vector<HelpCall> expected;
        // Context 0 means that no request is made at all, so the expected list stays empty.
        if (context) expected.push_back({1, context});
        EXPECT_EQ(f.help, expected) << "state " << state;
    }
}

// A help request on a control, as the title bar's "?" button or F1 sends it.
void AskHelpOn(HWND form, HWND control) {
    // The context id field stays 0: the window has to work out the topic from the control itself.
    HELPINFO info{sizeof(info), HELPINFO_WINDOW, GetDlgCtrlID(control), control, 0, {0, 0}};
    SendMessageA(form, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

TEST(HelpRouting, RequestOnAControlAsksForItsContextOrItsPages) {
    FormFixture f;
    TForm1& w = f.form();
    f.WalkTo(kInstallName);
    AskHelpOn(w.Handle(), w.Item(kIdEditDescript));
    AskHelpOn(w.Handle(), w.Item(kIdInstallNameLabel));  // no context: the page's
    AskHelpOn(w.Handle(), w.Item(kIdImage1));            // the frame: the current page's
    // The list is not cleared between the requests, so it shows all three in order: one pop-up and
    // twice the page's topic in full.
    EXPECT_EQ(f.help, (std::vector<HelpCall>{{8, 44}, {1, 2}, {1, 2}}));
}

// The letter after "&" in a button's or box's text, lower case; 0 for none.
char Accelerator(HWND control) {
    char text[256] = {};
    GetWindowTextA(control, text, sizeof text);
    const char* amp = std::strchr(text, '&');
    // "&Help" gives 'h'; a text without "&", or with nothing after it, gives 0. The cast keeps
    // negative char values away from tolower.
    return amp && amp[1] ? static_cast<char>(std::tolower(static_cast<unsigned char>(amp[1]))) : 0;
}

// Alt+`letter` as the window's message loop hands it over, from the focus.
void PressAlt(HWND form, char letter) {
    // Bit 29 of the last parameter marks Alt as held down. The message is addressed to the focused
    // control, so the form or one of its children must have the focus for IsDialogMessageW to act
    // on it.
    MSG msg{GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), 1 << 29, 0, {0, 0}};
    IsDialogMessageW(form, &msg);
}

TEST(HelpRouting, EachOutputBoxAndTheBackgroundBoxHasItsOwnTopicAndLetter) {
    FormFixture f;
    TForm1& w = f.form();
    struct Box {
        int id;
        unsigned long context;
        char letter;
        int page;
    };
    const Box boxes[] = {
        {kIdCbJsonReport, 82, 'j', kOutputReport},
        {kIdCbHtmlReport, 83, 't', kOutputReport},
        {kIdCbRedoReg, 84, 'r', kOutputReport},
        {kIdCbUndoReg, 85, 'u', kOutputReport},
        {kIdCbCaptureFiles, 86, 'd', kOutputReport},
        {kIdCbBackgroundChanges, 81, 'b', kTrackingStyle},
    };
    for (const Box& b : boxes) {
        f.WalkTo(b.page);
        f.help.clear();
        AskHelpOn(w.Handle(), w.Item(b.id));
        EXPECT_EQ(f.help, (std::vector<HelpCall>{{8, b.context}})) << b.id;
        EXPECT_EQ(Accelerator(w.Item(b.id)), b.letter) << b.id;
        // The letter must flip the box, whichever way it stood. The old state is put back
        // afterwards so that the next box meets the window as it was.
        const bool was = w.Checked(b.id);
        PressAlt(w.Handle(), b.letter);
        EXPECT_NE(w.Checked(b.id), was) << "Alt+" << b.letter;
        w.SetChecked(b.id, was);
    }
    // Alt+H on the report name page opens the page's help and ticks nothing.
    f.WalkTo(kOutputReport);
    f.help.clear();
    PressAlt(w.Handle(), 'h');
    EXPECT_EQ(f.help, (std::vector<HelpCall>{{1, 3}}));
    // The HTML box answers to 't' because 'h' belongs to the Help button, which is on the same
    // page.
    EXPECT_FALSE(w.Checked(kIdCbHtmlReport));
}

// The pages of the output and background boxes, with the button row.
TEST(HelpRouting, NoTwoButtonsOrBoxesOfTheBoxesPagesShareALetter) {
    FormFixture f;
    for (int page : {kOutputReport, kTrackingStyle}) {
        f.WalkTo(page);
        std::map<char, int> owner;
        for (HWND c = GetWindow(f.form().Handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(c, cls, sizeof cls);
            const char letter = Accelerator(c);
            // Hidden controls cannot be reached by their letter, so they cannot clash. The class
            // test leaves out labels but takes in check boxes, which are of class Button too.
            if (!IsWindowVisible(c) || lstrcmpiA(cls, "Button") != 0 || !letter) continue;
            // emplace keeps the first owner of a letter, so a failure can name both controls.
            const auto [it, added] = owner.emplace(letter, GetDlgCtrlID(c));
            EXPECT_TRUE(added) << "page " << page << ": Alt+" << letter << " on " << it->second
                               << " and " << GetDlgCtrlID(c);
        }
    }
}

TEST(HelpRouting, ClosingAsksTheHelpSystemToQuit) {
    FormFixture f;
    f.form().Close();
    EXPECT_EQ(f.help, (std::vector<HelpCall>{{2, 0}}));
    f.Pump();  // takes the quit notice the close posted
}

TEST(CommandLine, InstallProgramFollowsTheProgramPath) {
    // One blank after the program path is dropped and the rest is handed on as written, quotes
    // included; a rest of nothing but blanks counts as no program.
    const std::pair<const char*, const char*> cases[] = {
        {"\"C:\\Program Files\\sentrix.exe\" D:\\setup.exe", "D:\\setup.exe"},
        {"\"C:\\sentrix.exe\"  D:\\setup.exe", " D:\\setup.exe"},  // one blank only
        {"\"C:\\sentrix.exe\"", ""},
        {"\"C:\\sentrix.exe\"   ", ""},
        {"C:\\sentrix.exe D:\\setup.exe /q", "D:\\setup.exe /q"},
        {"sentrix D:\\setup.exe", "D:\\setup.exe"},
        {"sentrix", ""},
        {"\"C:\\sentrix.exe\" \"D:\\My Setup\\setup.exe\"", "\"D:\\My Setup\\setup.exe\""},
    };
    for (auto [line, expected] : cases) EXPECT_EQ(InstallProgramArgument(line), expected) << line;
}

}  // namespace

namespace {

// Chooses the first item of the pop-up menu once it is up.
bool gMenuSeen = false;

// Runs from the menu's own message loop, which still dispatches timers. #32768 is the window class
// of menus; until one is visible the timer is left running and tries again.
void CALLBACK ChooseMenuItem(HWND, UINT, UINT_PTR id, DWORD) {
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    KillTimer(nullptr, id);
    gMenuSeen = true;
    // Posted, not sent, so the menu's loop reads them as key presses: Down selects the first item
    // and Return chooses it.
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
}

TEST(HelpRouting, WhatsThisMenuOnAControlAsksForItsPopup) {
    FormFixture f;
    TForm1& w = f.form();
    f.WalkTo(kInstallName);
    gMenuSeen = false;
    // Set before the request, because the SendMessageA below does not return until the menu has
    // closed.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ChooseMenuItem);
    RECT r;
    GetWindowRect(w.Item(kIdEditDescript), &r);
    SendMessageA(w.Item(kIdEditDescript), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(w.Item(kIdEditDescript)),
                 MAKELPARAM(r.left + 5, r.top + 5));
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gMenuSeen);
    EXPECT_EQ(f.help, (std::vector<HelpCall>{{8, 44}}));
}

TEST(HelpRouting, NoMenuOnAControlWithoutAHelpContext) {
    FormFixture f;
    TForm1& w = f.form();
    gMenuSeen = false;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ChooseMenuItem);
    // A position of -1 is what a request from the keyboard carries. Should a menu come up after
    // all, the timer answers it, so the test fails instead of hanging.
    SendMessageA(w.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.Item(kIdIntroLabel1)), -1);
    f.Pump();
    KillTimer(nullptr, timer);
    EXPECT_FALSE(gMenuSeen);
    EXPECT_TRUE(f.help.empty());
}

}  // namespace
