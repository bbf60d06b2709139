#pragma once
// The options of `sentrix-cli track`, parsed and completed with their defaults.

#include "cli/command.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

struct TrackOptions {
    uint8_t trackMode = 1;  // --mode disk (1) | time (0)
    std::vector<std::string> watch;
    std::vector<std::string> iniFiles;
    std::vector<std::string> ignore;
    std::string description;
    std::string report;
    bool waitTree = false;
    std::string program;
    std::string parameters;  // the arguments after PROGRAM, joined as a command line
};

// Raises UsageError. Defaults: the drive of the Windows folder, WIN.INI and
// SYSTEM.INI of the Windows folder (none with --no-ini), the ENUM\ROOT branch,
// and the next free numbered report in the program's folder. Without
// `withProgram` the options stand alone ("--" and a program are refused).
TrackOptions ParseTrackOptions(const Args& args, bool withProgram = true);

// A watched root as the run lists it: a drive root as "c:\" (lower-case
// letter), a folder as its full path without a trailing backslash.
std::string NormalizeWatchRoot(const std::string& root);

}  // namespace cli
