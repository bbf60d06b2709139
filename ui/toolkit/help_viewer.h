#pragma once
// The help system: a topic viewer window and a What's This? pop-up, both
// fed from the help file beside the program (the program's name with .HLP).

#include <windows.h>

#include <string>

namespace toolkit {

// Help commands, as the window's help routing passes them.
constexpr unsigned kHelpContext = 1;       // show the topic `data` in the viewer window
constexpr unsigned kHelpQuit = 2;          // close the viewer (and any pop-up)
constexpr unsigned kHelpContextPopup = 8;  // show the topic `data` as a pop-up near the cursor

// Window classes of the viewer and the pop-up, for finding them from outside.
constexpr char kHelpViewerClass[] = "SentrixHelpViewer";
constexpr wchar_t kHelpViewerClassW[] = L"SentrixHelpViewer";
constexpr char kHelpPopupClass[] = "SentrixHelpPopup";
constexpr wchar_t kHelpPopupClassW[] = L"SentrixHelpPopup";

// Runs one help command against `helpFile`. Returns true when it was done.
// When the file is missing or unreadable, the topic is unknown or the command
// is not one of the above, it shows a message box saying so (through
// core::ShowMessageBox) and returns false. kHelpQuit always succeeds.
// `owner` is the window the viewer and the pop-up belong to (may be null).
bool ShowHelp(HWND owner, const std::string& helpFile, unsigned command, unsigned long data);

// The help file of the running program: its own path with the extension
// replaced by ".HLP" (sentrix.exe -> sentrix.HLP beside it; the file
// system ignores the case of the name).
std::string DefaultHelpFile();

// The help file of a program file: its name with the extension replaced by ".HLP".
std::string HelpFileOf(const std::string& program);

}  // namespace toolkit
