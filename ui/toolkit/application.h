#pragma once
// The application object: common-control set-up, the message pump, the
// program's end, and the one road every help request takes.

#include <windows.h>

#include <functional>
#include <string>

namespace toolkit {

// Help commands as the help system takes them.
inline constexpr unsigned kHelpCommandContext = 1;       // the full topic of a context number
inline constexpr unsigned kHelpCommandQuit = 2;          // close the help system
inline constexpr unsigned kHelpCommandContextPopup = 8;  // a pop-up near the cursor

// The help system: runs one help command for a context number; true when done.
using HelpSystem = std::function<bool(HWND owner, unsigned command, unsigned long data)>;
// The application's help handler: sees every request first and answers
// whether the help system goes on with it.
using HelpHook = std::function<bool(HWND owner, unsigned command, unsigned long data)>;

class Application {
public:
    static Application& Instance();

    // Loads the common controls and the rich edit; call once before any form.
    void Initialize();

    // Runs the message loop until the program is told to end; returns its exit code.
    int Run();
    // Lets every pending message run; true once the application has been told to end.
    bool ProcessMessages();
    // Ends the message loop (the main form calls it when it closes).
    void Terminate(int exitCode = 0);
    bool Terminated() const { return terminated_; }
    // For tests that close a main form inside a nested pump and go on in the
    // same process: the loop may run again.
    void ResetForTesting() {
        terminated_ = false;
        exitCode_ = 0;
    }

    void SetHelpHook(HelpHook hook) { helpHook_ = std::move(hook); }
    void SetHelpSystem(HelpSystem system) { helpSystem_ = std::move(system); }
    // A help request: the hook first, then, when it lets it go on, the help system.
    bool HelpCommand(HWND owner, unsigned command, unsigned long data);
    // The full topic of a context number.
    bool HelpContext(HWND owner, unsigned long context) {
        return HelpCommand(owner, kHelpCommandContext, context);
    }
    // Runs a help command past the hook (the hook's own replacement requests).
    bool RunHelpSystem(HWND owner, unsigned command, unsigned long data);

    HINSTANCE Handle() const;

private:
    Application() = default;
    // Gives the form that owns the message's window its keyboard navigation.
    static bool DialogMessage(MSG& msg);

    bool terminated_ = false;
    int exitCode_ = 0;
    HelpHook helpHook_;
    HelpSystem helpSystem_;
};

inline Application& App() {
    return Application::Instance();
}

}  // namespace toolkit
