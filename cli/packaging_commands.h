#pragma once
// sentrix-cli winget and detect: a package manager's installer manifest and a
// device-management system's detection rules, from a JSON report.

#include "cli/command.h"

namespace cli {

// winget REPORT.json [--id ID] [--url URL] [--entry KEY] [--out FILE]
int RunWinget(const Args& args);

// detect REPORT.json [--entry KEY] [--out FILE] | detect --check RULES.json
int RunDetect(const Args& args);

}  // namespace cli
