/*
 * Turns the stored settings into the choices and warnings a start shows, as plain data.
 * LoadChoices reads the key and, on a first start, deletes one section; ApplyLoadRules then works
 * on the values alone, with the file test handed in as a function. The helpers for the INI list,
 * the ignored branches and the drive test fill one LoadedChoices. Its warnings follow the order of
 * the rules: missing INI files first, changed drives second.
 */
#include "tracking/settings/settings_load.h"

#include "core/file_exists.h"
#include "core/locale_compare.h"
#include "core/text.h"

#include <algorithm>
#include <cctype>

namespace tracking {
namespace {

// One warning for all the missing files: a list of thousands would
// otherwise be as many boxes before the window appears.
constexpr size_t kMissingIniFilesNamed = 10;

// Expects at least one missing file, since the plural text would otherwise end without a name.
// With 12 missing, ten are named and the last line reads "and 2 more."; with exactly ten that line
// is left out.
std::string MissingIniText(const std::vector<std::string>& missing) {
    if (missing.size() == 1) {
        return "The file " + missing[0] +
               ", specified as an INI File for Sentrix  to Watch, does not exist!";
    }
    std::string text = "These files, specified as INI Files for Sentrix  to Watch, do not exist:";
    const size_t named = std::min(missing.size(), kMissingIniFilesNamed);
    for (size_t i = 0; i < named; ++i) text += "\n" + missing[i];
    if (missing.size() > named)
        text += "\nand " + std::to_string(missing.size() - named) + " more.";
    return text;
}

constexpr const char* kDrivesChangedText =
    "Available drives have changed. You will have to make your drive and directory choices "
    "again.";

std::vector<std::string> IniFilesAtStart(const Settings& stored, const std::string& windowsDir,
                                         bool firstStart, bool runStored,
                                         const FileExistsProc& fileExists,
                                         std::vector<SettingsWarning>& warnings) {
    std::vector<std::string> files = stored.iniFiles;
    // Sorting comes before the split below, so the kept files and the names in the warning both
    // come out in list order.
    SortLikeListBox(files);
    if (files.empty()) {
        // Only a first start fills an empty list with the two Windows files; on a later start an
        // empty list stays empty.
        if (firstStart) files = {windowsDir + "WIN.INI", windowsDir + "SYSTEM.INI"};
        SortLikeListBox(files);
        return files;
    }
    if (runStored) return files;
    std::vector<std::string> kept;
    std::vector<std::string> missing;
    // The existence test picks the target list before push_back moves the string, so the test
    // still sees the full path.
    for (std::string& file : files) (fileExists(file) ? kept : missing).push_back(std::move(file));
    if (!missing.empty()) warnings.push_back({MissingIniText(missing), kIniFilesHelpContext});
    return kept;
}

// A first start passes over the stored names and gives the default branch alone, in step with
// LoadChoices, which deletes their section.
std::vector<std::string> IgnoredBranches(const Settings& stored, bool firstStart) {
    if (firstStart) return {std::string(kDefaultIgnoredBranch)};
    std::vector<std::string> branches;
    for (const std::string& name : stored.keysToIgnore) branches.push_back(core::AsciiUpper(name));
    SortLikeListBox(branches);
    return branches;
}

}  // namespace

void SortLikeListBox(std::vector<std::string>& items) {
    core::LocaleSort(items);
}

bool DrivesUnchanged(const std::vector<StoredDrive>& stored, const std::vector<DriveRow>& rows) {
    // Surplus stored rows are accepted, too few are not. This check also keeps stored[i] in range,
    // here and where ApplyLoadRules copies the rows.
    if (stored.size() < rows.size()) return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& folder = stored[i].folder;
        if (folder.empty() || rows[i].folder.empty()) return false;
        // The cast matters: tolower is undefined for a negative char, which a letter outside ASCII
        // can be.
        auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
        // Only the first letter counts: a stored "C:\Work" matches a row at "c:\", while "D:\"
        // does not.
        if (lower(folder[0]) != lower(rows[i].folder[0])) return false;
    }
    return true;
}

LoadedChoices ApplyLoadRules(const Settings& stored, std::vector<DriveRow> rows,
                             const std::string& windowsDir, bool runStored,
                             const FileExistsProc& fileExists) {
    LoadedChoices choices;
    choices.firstStart = stored.firstTime;
    // The radio buttons know two modes: any stored number but 0 is disk contents.
    choices.trackMode = stored.trackMode != 0 ? 1 : 0;
    choices.iniFiles = IniFilesAtStart(stored, windowsDir, choices.firstStart, runStored,
                                       fileExists, choices.warnings);
    choices.ignoredBranches = IgnoredBranches(stored, choices.firstStart);
    choices.skipPages = stored.pagesToSkip;
    choices.jsonReport = stored.jsonReport;
    choices.htmlReport = stored.htmlReport;
    choices.backgroundChanges = stored.backgroundChanges;
    // A number out of range moves to the nearer end, so -5 becomes 0.
    choices.quietLookSeconds =
        std::clamp<int32_t>(stored.quietLookSeconds, 0, kMaxQuietLookSeconds);
    choices.backgroundList = stored.backgroundList;
    choices.redoReg = stored.redoReg;
    choices.undoReg = stored.undoReg;
    choices.captureFiles = stored.captureFiles;

    choices.drivesUnchanged = DrivesUnchanged(stored.drives, rows);
    if (choices.drivesUnchanged) {
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].state = stored.drives[i].state;
            rows[i].folder = stored.drives[i].folder;
        }
    } else if (!choices.firstStart) {
        // skipPages starts at kFirstSkipPage, hence the subtraction. Showing the page again lets
        // the user make the choices the warning asks for; a first start gets neither.
        choices.skipPages[kDriveChoicesPage - kFirstSkipPage] = false;
        choices.warnings.push_back({kDrivesChangedText, kDriveChoicesHelpContext});
    }
    choices.rows = std::move(rows);
    return choices;
}

LoadedChoices LoadChoices(SettingsKey& key, std::vector<DriveRow> rows,
                          const std::string& windowsDir, bool runStored) {
    Settings stored = ReadSettings(key, rows.size());
    // This follows ReadSettings, which needs the section still in place. With a key opened for
    // reading only, a refused delete is silent and the load goes on.
    if (stored.firstTime) key.DeleteSection(kKeysToIgnoreSection);
    return ApplyLoadRules(stored, std::move(rows), windowsDir, runStored,
                          [](const std::string& path) { return core::IsExistingFile(path); });
}

}  // namespace tracking
