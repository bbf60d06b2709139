#pragma once
// What one tracking run watches and writes: the description that the window
// and the console program fill from their own controls and options.

#include "core/lists.h"
#include "core/status.h"
#include "tracking/background/background_choice.h"
#include "tracking/platform/exe_type.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tracking {

inline constexpr uint8_t kTrackFileTime = 0;
inline constexpr uint8_t kTrackDiskContents = 1;

// The report header's name of a tracking mode.
inline const char* TrackModeText(uint8_t trackMode) {
    return trackMode == kTrackFileTime ? "File time comparison" : "Disk contents comparison";
}

struct RunDescription {
    core::WatchList watchList;            // watched roots, in drive-row order
    std::vector<std::string> iniFiles;    // watched INI files, as listed
    std::vector<std::string> ignoreList;  // registry branches to ignore, upper case
    int32_t exeType = 0;
    uint8_t trackMode = kTrackDiskContents;
    FILETIME startTime{};  // set by the before-phase
    std::string programDir;
    std::string reportName;     // full name of the report file
    std::string description;    // the report's first line
    std::string platformText;   // the report's platform line
    std::string trackModeText;  // "File time comparison" or "Disk contents comparison"
    core::StatusProc status;
    std::function<SYSTEMTIME()> localClock;  // empty: the system's local time
    // The install program as started (InstallProgramLine; empty in a
    // two-phase run, the stored one in a resumed run) and its exit code once
    // it has ended (none when the run stopped waiting first or was resumed
    // after a restart); for the JSON and HTML reports' headers.
    std::string installProgram;
    std::optional<unsigned long> installExitCode;
    // Further reports of the same run, written beside the text report when named.
    std::string jsonName;
    std::string htmlName;
    // Files that act on the run's changes, when named: .reg files that replay
    // (redo) or take back (undo) its registry changes, and the folder that
    // receives copies of the files it added and changed.
    std::string redoRegName;
    std::string undoRegName;
    std::string captureFolder;
    // Background changes, set aside instead of listed as the installer's: a
    // quiet look of this many seconds before the install (0: none), with a
    // start of our harmless program (a console one for a console installer),
    // and the list of known background locations (no name: none).
    unsigned long quietLookSeconds = 0;
    bool consoleInstaller = false;
    std::string backgroundListName;
    std::shared_ptr<const BackgroundList> backgroundList;
};

// Puts the background choice on the run, for its phases and its reports.
inline void SetBackground(RunDescription& run, const BackgroundChoice& choice) {
    run.quietLookSeconds = choice.quietLookSeconds;
    run.backgroundListName = choice.listName;
    run.backgroundList = choice.list;
}

// The install program as the reports' headers name it: the program, with its
// parameters after a blank when it has any; empty without a program.
inline std::string InstallProgramLine(const std::string& program, const std::string& parameters) {
    if (program.empty() || parameters.empty()) return program;
    return program + " " + parameters;
}

// A DOS install program: its INI files and registry are not tracked.
inline bool IsDosExeType(int32_t exeType) {
    return exeType == kExeTypeDosExe || exeType == kExeTypeDosCom || exeType == kExeTypeBatch;
}

}  // namespace tracking
