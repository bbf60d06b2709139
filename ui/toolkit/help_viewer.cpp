/*
 * Carries out help commands by joining the help file parser to the two help windows. ShowHelp
 * either closes both windows or has FindTopic load the file and pick out a topic, which it passes
 * to the viewer or the pop-up. Failures are reported to the user where they are found, so a caller
 * needs only the returned bool. The remaining functions derive the help file's path from the
 * program's.
 */
#include "ui/toolkit/help_viewer.h"

#include "core/io_error.h"
#include "core/message_box.h"
#include "core/work_files.h"
#include "ui/toolkit/help_file.h"
#include "ui/toolkit/help_popup_window.h"
#include "ui/toolkit/help_viewer_window.h"

#include <optional>
#include <vector>

namespace toolkit {
namespace {

constexpr char kCaption[] = "Sentrix Help";

// Owned by the window that asked for help: in front of it, even when it is topmost.
void Complain(HWND owner, const std::string& text) {
    core::ShowMessageBoxOwnedBy(owner, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

// The topic for `context`, or nothing after telling the user why not.
std::optional<HelpTopic> FindTopic(HWND owner, const std::string& helpFile, unsigned long context) {
    HelpTopics topics;
    try {
        // The file is read anew for each request, so a changed file takes effect at the next one.
        topics = LoadHelpFile(helpFile);
    } catch (const core::IoError& error) {
        Complain(owner, "The help file " + helpFile + " cannot be opened: " + error.what() + ".");
        return std::nullopt;
    } catch (const HelpFormatError& error) {
        Complain(owner, "The help file " + helpFile + " is damaged (" + error.what() + ").");
        return std::nullopt;
    }
    auto found = topics.find(context);
    if (found == topics.end()) {
        Complain(owner, "The help file " + helpFile + " has no topic for context number " +
                            std::to_string(context) + ".");
        return std::nullopt;
    }
    // The map is local and about to go, so the topic is moved out of it.
    return std::move(found->second);
}

}  // namespace

bool ShowHelp(HWND owner, const std::string& helpFile, unsigned command, unsigned long data) {
    // Handled before the file is touched, so closing works without a help file.
    if (command == kHelpQuit) {
        help::CloseTopicPopup();
        help::CloseTopicWindow();
        return true;
    }
    if (command != kHelpContext && command != kHelpContextPopup) {
        Complain(owner, "Help command " + std::to_string(command) + " is not supported.");
        return false;
    }
    std::optional<HelpTopic> topic = FindTopic(owner, helpFile, data);
    if (!topic) return false;
    bool shown = command == kHelpContext ? help::ShowTopicWindow(owner, *topic)
                                         : help::ShowTopicPopup(owner, *topic);
    if (!shown) Complain(owner, "The help window cannot be opened.");
    return shown;
}

std::string HelpFileOf(const std::string& program) {
    std::string name = program;
    // A dot counts only when no separator follows it: "C:\app\setup.exe" becomes
    // "C:\app\setup.HLP", while in "C:\v1.2\setup" the last match is the backslash and the
    // extension is simply added.
    const size_t dot = name.find_last_of(".\\/:");
    if (dot != std::string::npos && name[dot] == '.') name.resize(dot);
    return name + ".HLP";
}

std::string DefaultHelpFile() {
    const std::string program = core::ProgramPath();
    // An unknown program path gives an empty string, not a bare ".HLP".
    return program.empty() ? std::string() : HelpFileOf(program);
}

}  // namespace toolkit
