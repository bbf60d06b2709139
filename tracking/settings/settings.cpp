/*
 * Carries the Settings struct to the settings key and back. ReadSettings puts a default in place
 * of each missing single value, so a fresh key still yields a complete Settings; WriteSettings
 * calls the smaller writers one after another on the same key. Values take three forms: plain
 * values, list sections where the value names are the items, and switches that are present only
 * while on. The reader's defaults and the writers must agree, because an absent switch is read
 * through its default.
 */
#include "tracking/settings/settings.h"

#include <utility>

namespace tracking {
namespace {

// A list section: emptied, then one value "T" per item, named by the item.
void WriteListSection(SettingsKey& key, std::string_view section,
                      const std::vector<std::string>& items) {
    // Without this, items taken off the list would remain as old values. The items live in the
    // value names and the data "T" is not read back, and since the registry ignores case in names,
    // two items that differ only in case end as one value. An empty list leaves no section behind.
    key.DeleteSection(section);
    for (const std::string& item : items) key.WriteString(section, item, "T");
}

// The names of a list section's values. The unnamed (default) value names
// nothing: a registry editor shows it in every key, and a user may fill it.
std::vector<std::string> NamedValues(const SettingsKey& key, std::string_view section) {
    std::vector<std::string> names = key.ValueNames(section);
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    return names;
}

// A state the rows do not know (edited by hand, or a later version's) is NO:
// a row that shows a state it does not watch misleads.
int32_t KnownDriveState(int32_t state) {
    return state >= kDriveNo && state <= kDriveDir ? state : kDriveNo;
}

}  // namespace

std::string DriveValueName(size_t row) {
    return "d" + std::to_string(row);
}

Settings ReadSettings(const SettingsKey& key, size_t driveRowCount) {
    Settings settings;
    settings.firstTime = key.ReadBool(kSettingsSection, kFirstTimeValue, true);
    settings.trackMode = key.ReadInteger(kSettingsSection, kTrackModeValue, 1);
    // Registry key names ignore case, so this spelling finds the section that WriteIniFiles
    // creates under the other one.
    settings.iniFiles = NamedValues(key, kIniSectionRead);
    settings.keysToIgnore = NamedValues(key, kKeysToIgnoreSection);
    settings.jsonReport = key.ReadBool(kSettingsSection, kJsonReportValue, false);
    settings.htmlReport = key.ReadBool(kSettingsSection, kHtmlReportValue, false);
    settings.backgroundChanges = key.ReadBool(kSettingsSection, kBackgroundChangesValue, false);
    // While the switch is off WriteBackgroundChanges keeps this value and the list out of the key,
    // so 30 seconds and an empty list come back. A stored number is passed on as it is, without a
    // test against kMaxQuietLookSeconds.
    settings.quietLookSeconds =
        key.ReadInteger(kSettingsSection, kQuietLookSecondsValue, kDefaultQuietLookSeconds);
    settings.backgroundList = key.ReadString(kSettingsSection, kBackgroundListSetting, "");
    settings.redoReg = key.ReadBool(kSettingsSection, kRedoRegValue, false);
    settings.undoReg = key.ReadBool(kSettingsSection, kUndoRegValue, false);
    settings.captureFiles = key.ReadBool(kSettingsSection, kCaptureFilesValue, false);
    for (size_t page = 0; page < kSkipPageNames.size(); ++page) {
        // The fallback is the page's own default from the struct: a missing "RegistryKeys" reads
        // as true, the other four as false.
        settings.pagesToSkip[page] =
            key.ReadBool(kPagesToSkipSection, kSkipPageNames[page], settings.pagesToSkip[page]);
    }
    for (size_t row = 0; row < driveRowCount; ++row) {
        StoredDrive drive;
        drive.state = KnownDriveState(key.ReadInteger(kWatchDriveSection, DriveValueName(row), 0));
        // Row 2 gives "c:\". The sum makes drive letters for rows 0 to 25 only.
        std::string letterRoot = std::string(1, static_cast<char>('a' + row)) + ":\\";
        drive.folder = key.ReadString(kWatchDirSection, DriveValueName(row), letterRoot);
        settings.drives.push_back(drive);
    }
    return settings;
}

void WriteDriveRows(SettingsKey& key, const std::vector<StoredDrive>& drives) {
    // The position in the vector becomes the value's number: three rows write d0 to d2 in both
    // sections, and an older d3 stays.
    for (size_t row = 0; row < drives.size(); ++row) {
        key.WriteInteger(kWatchDriveSection, DriveValueName(row), drives[row].state);
        key.WriteString(kWatchDirSection, DriveValueName(row), drives[row].folder);
    }
}

void WriteTrackMode(SettingsKey& key, int32_t trackMode) {
    key.WriteInteger(kSettingsSection, kTrackModeValue, trackMode);
}

void WriteNotFirstTime(SettingsKey& key) {
    key.WriteBool(kSettingsSection, kFirstTimeValue, false);
}

void WriteIniFiles(SettingsKey& key, const std::vector<std::string>& iniFiles) {
    WriteListSection(key, kIniSectionWritten, iniFiles);
}

void WriteKeysToIgnore(SettingsKey& key, const std::vector<std::string>& keys) {
    WriteListSection(key, kKeysToIgnoreSection, keys);
}

void WritePagesToSkip(SettingsKey& key, const SkipPages& pages) {
    key.DeleteSection(kPagesToSkipSection);
    // Both true and false are written here, unlike the switches stored only when on. The last page
    // defaults to true, so a missing value for it would read as skipped.
    for (size_t page = 0; page < kSkipPageNames.size(); ++page) {
        key.WriteBool(kPagesToSkipSection, kSkipPageNames[page], pages[page]);
    }
}

void WriteReportForms(SettingsKey& key, bool jsonReport, bool htmlReport) {
    WriteOnlyWhenOn(key, {{kJsonReportValue, jsonReport}, {kHtmlReportValue, htmlReport}});
}

void WriteUndoOutputs(SettingsKey& key, bool redoReg, bool undoReg, bool captureFiles) {
    WriteOnlyWhenOn(
        key,
        {{kRedoRegValue, redoReg}, {kUndoRegValue, undoReg}, {kCaptureFilesValue, captureFiles}});
}

// Suits only choices that ReadSettings reads with a false default, since a deleted value must come
// back as off.
void WriteOnlyWhenOn(SettingsKey& key,
                     std::initializer_list<std::pair<std::string_view, bool>> choices) {
    // Off is the value's absence: a user who never ticks them keeps the
    // settings key as it always was.
    for (auto [name, on] : choices) {
        if (on)
            key.WriteBool(kSettingsSection, name, true);
        else
            key.DeleteValue(kSettingsSection, name);
    }
}

void WriteBackgroundChanges(SettingsKey& key, const Settings& settings) {
    // Like the report forms: off is the values' absence.
    if (!settings.backgroundChanges) {
        // The seconds and the list go together with the switch, so values edited in the registry
        // do not outlive a save with the switch off.
        for (std::string_view name :
             {kBackgroundChangesValue, kQuietLookSecondsValue, kBackgroundListSetting})
            key.DeleteValue(kSettingsSection, name);
        return;
    }
    key.WriteBool(kSettingsSection, kBackgroundChangesValue, true);
    key.WriteInteger(kSettingsSection, kQuietLookSecondsValue, settings.quietLookSeconds);
    key.WriteString(kSettingsSection, kBackgroundListSetting, settings.backgroundList);
}

void WriteSettings(SettingsKey& key, const Settings& settings) {
    WriteDriveRows(key, settings.drives);
    WriteTrackMode(key, settings.trackMode);
    WriteNotFirstTime(key);
    WriteIniFiles(key, settings.iniFiles);
    WriteKeysToIgnore(key, settings.keysToIgnore);
    WritePagesToSkip(key, settings.pagesToSkip);
    WriteReportForms(key, settings.jsonReport, settings.htmlReport);
    WriteBackgroundChanges(key, settings);
    WriteUndoOutputs(key, settings.redoReg, settings.undoReg, settings.captureFiles);
}

// Keeps the order of the rows, because WriteDriveRows numbers the stored values by position.
std::vector<StoredDrive> StoredDrives(const std::vector<DriveRow>& rows) {
    std::vector<StoredDrive> drives;
    for (const DriveRow& row : rows) drives.push_back({row.state, row.folder});
    return drives;
}

}  // namespace tracking
