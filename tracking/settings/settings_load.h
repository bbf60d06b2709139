#pragma once
// What the start-up load makes of the stored settings: the rules over data,
// so the window only puts the results on its controls and shows the warnings.

#include "tracking/model/drive_rows.h"
#include "tracking/settings/settings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tracking {

inline constexpr unsigned kIniFilesHelpContext = 54;
inline constexpr unsigned kDriveChoicesHelpContext = 5;

// A warning box with OK and Help: its text and help context.
struct SettingsWarning {
    std::string text;
    unsigned helpContext = 0;
};

struct LoadedChoices {
    bool firstStart = true;
    uint8_t trackMode = 1;    // 0 file time, 1 disk contents
    bool jsonReport = false;  // the JSON and HTML reports beside the text one
    bool htmlReport = false;
    bool backgroundChanges = false;  // the quiet look and the list, with their values
    int32_t quietLookSeconds = kDefaultQuietLookSeconds;  // as stored, within 0 to the most
    std::string backgroundList;                           // as stored; empty: the shipped list
    bool redoReg = false;  // the .reg files and the capture beside it
    bool undoReg = false;
    bool captureFiles = false;
    std::vector<std::string> iniFiles;         // for lbIniFiles, in locale order
    std::vector<std::string> ignoredBranches;  // for lbRegistryKeys, upper case, in locale order
    SkipPages skipPages{};                     // SkipBoxes at the page indices 3 to 7
    bool drivesUnchanged = false;              // the stored rows were applied; when not, on a later
                                               // start, DriveChoices is no longer skipped
    std::vector<DriveRow> rows;                // the rows as given, with the stored ones applied
    std::vector<SettingsWarning> warnings;     // in the order they are shown
};

using FileExistsProc = std::function<bool(const std::string& path)>;

// The load rules over what ReadSettings gave: first-start defaults, the
// missing-INI warning (one for all the missing items, naming the first ten
// and counting the rest; each missing one dropped), the upper-cased ignore
// list, the skip boxes, and the drive test against `rows` (the window's
// current rows) with its warning. With `runStored` (a stored run is about to
// resume) the INI list is the run's own and is kept whole: a file missing now
// was recorded by the run, and its comparison reports it. `windowsDir` ends
// with a backslash.
LoadedChoices ApplyLoadRules(const Settings& stored, std::vector<DriveRow> rows,
                             const std::string& windowsDir, bool runStored,
                             const FileExistsProc& fileExists);

// The drive test: for every row, the first letter of its stored folder
// equals that of the row's folder, case ignored; an empty stored folder never matches.
bool DrivesUnchanged(const std::vector<StoredDrive>& stored, const std::vector<DriveRow>& rows);

// Reads the key, deletes "Keys To Ignore" on the first start, and applies the
// rules with the system's file test. Raises RegistryError only when the key
// cannot be created.
LoadedChoices LoadChoices(SettingsKey& key, std::vector<DriveRow> rows,
                          const std::string& windowsDir, bool runStored);

// A sorted list box's order: locale order, case ignored; equal items kept.
void SortLikeListBox(std::vector<std::string>& items);

}  // namespace tracking
