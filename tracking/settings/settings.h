#pragma once
// The wizard's choices as the settings key holds them, section by section,
// and their reading and writing.

#include "tracking/model/drive_rows.h"
#include "tracking/settings/settings_key.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tracking {

inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kFirstTimeValue = "First Time";
inline constexpr std::string_view kTrackModeValue = "TrackMode";
inline constexpr std::string_view kJsonReportValue = "JsonReport";
inline constexpr std::string_view kHtmlReportValue = "HtmlReport";
// Background changes set aside: the switch, the quiet look's seconds and the
// list of background locations (empty: the shipped list; "none": no list).
// The two last are read back from the key, where an administrator may edit them.
inline constexpr std::string_view kBackgroundChangesValue = "BackgroundChanges";
inline constexpr std::string_view kQuietLookSecondsValue = "QuietLookSeconds";
inline constexpr std::string_view kBackgroundListSetting = "BackgroundList";
inline constexpr int32_t kDefaultQuietLookSeconds = 30;
inline constexpr int32_t kMaxQuietLookSeconds = 3600;
inline constexpr std::string_view kRedoRegValue = "RedoRegFile";
inline constexpr std::string_view kUndoRegValue = "UndoRegFile";
inline constexpr std::string_view kCaptureFilesValue = "CaptureFiles";
// One subkey under two spellings: the save writes the first, the load reads the second.
inline constexpr std::string_view kIniSectionWritten = "Ini Files to Watch";
inline constexpr std::string_view kIniSectionRead = "INI Files To Watch";
inline constexpr std::string_view kKeysToIgnoreSection = "Keys To Ignore";
inline constexpr std::string_view kPagesToSkipSection = "Pages to skip";
inline constexpr std::string_view kWatchDriveSection = "WatchDrive";
inline constexpr std::string_view kWatchDirSection = "WatchDir";

inline constexpr std::string_view kDefaultIgnoredBranch = "HKEY_LOCAL_MACHINE\\ENUM\\ROOT";

// The wizard pages 3 to 7 that have a skip box, by their stored names.
inline constexpr int kFirstSkipPage = 3;
inline constexpr int kDriveChoicesPage = 5;
inline constexpr std::array<std::string_view, 5> kSkipPageNames = {
    "OutputReport", "TrackingStyle", "DriveChoices", "IniFiles", "RegistryKeys"};
using SkipPages = std::array<bool, 5>;  // pages 3 to 7

// One drive row as stored: "WatchDrive"\dN and "WatchDir"\dN.
struct StoredDrive {
    int32_t state = 0;
    std::string folder;
};

struct Settings {
    bool firstTime = true;
    int32_t trackMode = 1;                  // as stored; any number but 0 means disk contents
    std::vector<std::string> iniFiles;      // value names, in the registry's order
    std::vector<std::string> keysToIgnore;  // value names as stored
    SkipPages pagesToSkip = {false, false, false, false, true};
    std::vector<StoredDrive> drives;  // rows 0 to the count asked for
    // The JSON and HTML reports beside the text report; stored only when on.
    bool jsonReport = false;
    bool htmlReport = false;
    // Background changes set aside; the three values stored only when on.
    bool backgroundChanges = false;
    int32_t quietLookSeconds = kDefaultQuietLookSeconds;
    std::string backgroundList;
    // The redo and undo .reg files and the capture of the files, beside the
    // report; stored only when on.
    bool redoReg = false;
    bool undoReg = false;
    bool captureFiles = false;
};

// Every section with its defaults. `driveRows` rows are read; an absent
// folder reads as the row's letter (a for row 0, b for row 1, ...) and ":\",
// a state other than 0, 1 or 2 as 0. Unnamed values of the list sections are
// left out.
Settings ReadSettings(const SettingsKey& key, size_t driveRowCount);

// What the close of the window stores, in its order: the drive rows (rows
// beyond them keep their values), "TrackMode", "First Time" "0", then the INI
// list, the ignored branches and the skip boxes, each section emptied first.
// Raises RegistryError.
void WriteSettings(SettingsKey& key, const Settings& settings);

// The pieces of WriteSettings, for the stores that write only some of them.
void WriteDriveRows(SettingsKey& key, const std::vector<StoredDrive>& drives);
void WriteTrackMode(SettingsKey& key, int32_t trackMode);
void WriteNotFirstTime(SettingsKey& key);
void WriteIniFiles(SettingsKey& key, const std::vector<std::string>& iniFiles);
void WriteKeysToIgnore(SettingsKey& key, const std::vector<std::string>& keys);
void WritePagesToSkip(SettingsKey& key, const SkipPages& pages);
void WriteReportForms(SettingsKey& key, bool jsonReport, bool htmlReport);
void WriteBackgroundChanges(SettingsKey& key, const Settings& settings);
// The same for the .reg files and the capture.
void WriteUndoOutputs(SettingsKey& key, bool redoReg, bool undoReg, bool captureFiles);
// Each choice as a "1" value when on, no value when off.
void WriteOnlyWhenOn(SettingsKey& key,
                     std::initializer_list<std::pair<std::string_view, bool>> choices);

// The rows' states and folders as stored.
std::vector<StoredDrive> StoredDrives(const std::vector<DriveRow>& rows);

// "d" followed by the row number.
std::string DriveValueName(size_t row);

}  // namespace tracking
