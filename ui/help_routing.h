#pragma once
// Which help contexts may be asked for as a pop-up, and the program's command line.

#include <string>

namespace ui {

// True for the contexts whose "What's This?" request is shown as a pop-up;
// every other context's pop-up request opens its full topic instead.
bool IsPopupContext(unsigned long context);

// The install program named on the command line: the text after the program
// path (quoted or not, as the system splits it) and one blank; empty when the
// command line carries no arguments.
std::string InstallProgramArgument(const std::string& commandLine);

}  // namespace ui
