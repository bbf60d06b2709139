#include "ui/help_routing.h"

#include <algorithm>

namespace ui {

bool IsPopupContext(unsigned long c) {
    return c == 13 || c == 15 || c == 16 || (c >= 33 && c <= 52) || (c >= 56 && c <= 68) ||
           (c >= 70 && c <= 74) || (c >= 76 && c <= 79) || (c >= 81 && c <= 86);
}

std::string InstallProgramArgument(const std::string& commandLine) {
    // The program path ends at its closing quote when it begins with one,
    // otherwise at the first blank or tab, as the system's own rule has it.
    size_t end;
    if (commandLine.starts_with('"')) {
        end = commandLine.find('"', 1);
        end = end == std::string::npos ? commandLine.size() : end + 1;
    } else {
        end = commandLine.find_first_of(" \t");
        if (end == std::string::npos) end = commandLine.size();
    }
    std::string rest = commandLine.substr(end);
    if (rest.find_first_not_of(" \t") == std::string::npos) return "";
    if (rest[0] == ' ' || rest[0] == '\t') rest.erase(0, 1);
    return rest;
}

}  // namespace ui
