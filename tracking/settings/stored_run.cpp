/*
 * Keeps one run in the settings key so that a later start can take it up again. StoreRun writes
 * the general settings, then the survival section with the marker at its end; ReadStoredRun reads
 * that section back with defaults, and WhyStoredRunCannotResume holds the result against the files
 * and folders on disk. The marker alone decides whether a run counts as stored, so the order of
 * the writes matters. Writer and reader share the value names below, so changing one makes runs
 * already stored read as if that value were absent.
 */
#include "tracking/settings/stored_run.h"

#include "core/file_exists.h"
#include "tracking/settings/settings.h"

#include <algorithm>

namespace tracking {
namespace {

constexpr std::string_view kMarkerValue = "SurvivedRestart";
constexpr std::string_view kDescriptionValue = "Description";
constexpr std::string_view kExeTypeValue = "ExeType";
constexpr std::string_view kReportNameValue = "ReportName";
constexpr std::string_view kStartTimeValue = "StartTime";
constexpr std::string_view kWatchRootCountValue = "WatchRoots";
constexpr std::string_view kStoredJsonValue = "Json";
constexpr std::string_view kStoredHtmlValue = "Html";
constexpr std::string_view kStoredRedoRegValue = "RedoReg";
constexpr std::string_view kStoredUndoRegValue = "UndoReg";
constexpr std::string_view kStoredCaptureValue = "Capture";
constexpr std::string_view kInstallProgramValue = "InstallProgram";

// A value of a file the run may name: written only when it does, so a run
// without one is stored exactly as before.
void WriteNamedFile(SettingsKey& key, std::string_view value, const std::string& name) {
    if (!name.empty()) key.WriteString(kSurvivalSection, value, name);
}
constexpr std::string_view kQuietLookValue = "QuietLook";
constexpr std::string_view kStampKindValue = "StampKind";
constexpr std::string_view kBackgroundListValue = "BackgroundList";

// Names count from one, so index 0 is "WatchRoot1"; the writer and the reader both rely on this.
std::string WatchRootValue(size_t index) {
    return "WatchRoot" + std::to_string(index + 1);
}

// Keeps three cases apart: no count leaves watchRoots without a value, a count of 0 gives an empty
// list, and a bad count or a gap sets watchRootsIncomplete.
void ReadWatchRoots(const SettingsKey& key, StoredRun& run) {
    if (!key.ReadText(kSurvivalSection, kWatchRootCountValue)) return;
    // The fallback of -1 marks a count that is present but unreadable: "abc" ends as incomplete,
    // not as a run with no roots.
    const int32_t count = key.ReadInteger(kSurvivalSection, kWatchRootCountValue, -1);
    run.watchRoots.emplace();
    if (count < 0) {
        run.watchRootsIncomplete = true;
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::optional<std::string> root = key.ReadText(kSurvivalSection, WatchRootValue(i));
        // Roots read before a gap stay in the list, so the flag must be checked too: with a count
        // of 3 and no "WatchRoot2", the list holds one root.
        if (!root || root->empty()) {
            run.watchRootsIncomplete = true;
            return;
        }
        run.watchRoots->push_back(*root);
    }
}

void WriteSurvivalValues(SettingsKey& key, std::string_view marker, const RunDescription& run,
                         std::optional<int32_t> exeType) {
    key.WriteString(kSurvivalSection, kDescriptionValue, run.description);
    key.WriteString(kSurvivalSection, kReportNameValue, run.reportName);
    // Left out when the caller gives none; as StoreRun has emptied the section, it then reads back
    // as -1.
    if (exeType) key.WriteInteger(kSurvivalSection, kExeTypeValue, *exeType);
    key.WriteFileTime(kSurvivalSection, kStartTimeValue, run.startTime);
    key.WriteInteger(kSurvivalSection, kWatchRootCountValue,
                     static_cast<int32_t>(run.watchList.size()));
    for (size_t i = 0; i < run.watchList.size(); ++i)
        key.WriteString(kSurvivalSection, WatchRootValue(i), run.watchList[i]);
    WriteNamedFile(key, kStoredJsonValue, run.jsonName);
    WriteNamedFile(key, kStoredHtmlValue, run.htmlName);
    WriteNamedFile(key, kStoredRedoRegValue, run.redoRegName);
    WriteNamedFile(key, kStoredUndoRegValue, run.undoRegName);
    WriteNamedFile(key, kStoredCaptureValue, run.captureFolder);
    if (!run.installProgram.empty())
        key.WriteString(kSurvivalSection, kInstallProgramValue, run.installProgram);
    // A run without a quiet look stores nothing here, and the absent value reads back as 0.
    if (run.quietLookSeconds > 0) {
        key.WriteInteger(kSurvivalSection, kQuietLookValue,
                         static_cast<int32_t>(run.quietLookSeconds));
    }
    if (!run.backgroundListName.empty())
        key.WriteString(kSurvivalSection, kBackgroundListValue, run.backgroundListName);
    // Written for every run, so a section without it reads as kind 0, which never equals the
    // current kind.
    key.WriteInteger(kSurvivalSection, kStampKindValue, kCurrentStampKind);
    // Must stay the last write: until it is there, the marker reads as "NO" and the values above
    // count as no run.
    key.WriteString(kSurvivalSection, kMarkerValue, marker);
}

// A watched root as it stands now: a drive root or a folder.
bool RootExists(const std::string& root) {
    return core::IsExistingFolder(root);
}

}  // namespace

// The match is exact, case included: "yes" or an empty text counts as two-phase.
ResumeKind ResumeKindOf(std::string_view marker) {
    if (marker == kNoRunMarker) return ResumeKind::None;
    if (marker == kRestartMarker) return ResumeKind::Restart;
    return ResumeKind::TwoPhase;
}

// None would also get the two-phase words, so ask only for a run that is there.
std::string ResumeDetail(ResumeKind kind) {
    return kind == ResumeKind::Restart ? "because Windows restarted." : "in two-phase mode.";
}

StoredRun ReadStoredRun(const SettingsKey& key) {
    StoredRun run;
    run.marker = key.ReadString(kSurvivalSection, kMarkerValue, std::string(kNoRunMarker));
    run.description = key.ReadString(kSurvivalSection, kDescriptionValue, "");
    run.exeType = key.ReadInteger(kSurvivalSection, kExeTypeValue, -1);
    run.reportName = key.ReadString(kSurvivalSection, kReportNameValue, "");
    if (std::optional<FILETIME> time = key.ReadFileTime(kSurvivalSection, kStartTimeValue)) {
        run.startTime = *time;
        run.hasStartTime = true;
    }
    ReadWatchRoots(key, run);
    run.jsonName = key.ReadString(kSurvivalSection, kStoredJsonValue, "");
    run.htmlName = key.ReadString(kSurvivalSection, kStoredHtmlValue, "");
    run.redoRegName = key.ReadString(kSurvivalSection, kStoredRedoRegValue, "");
    run.undoRegName = key.ReadString(kSurvivalSection, kStoredUndoRegValue, "");
    run.captureFolder = key.ReadString(kSurvivalSection, kStoredCaptureValue, "");
    run.installProgram = key.ReadString(kSurvivalSection, kInstallProgramValue, "");
    // Clamped while still signed: a stored -1 becomes 0, where a direct cast to unsigned would
    // make it a huge number of seconds.
    run.quietLookSeconds = static_cast<unsigned long>(std::clamp<int32_t>(
        key.ReadInteger(kSurvivalSection, kQuietLookValue, 0), 0, kMaxQuietLookSeconds));
    run.backgroundList = key.ReadString(kSurvivalSection, kBackgroundListValue, "");
    run.stampKind = key.ReadInteger(kSurvivalSection, kStampKindValue, 0);
    return run;
}

bool StoredRunIn(const std::string& settingsKeyPath) {
    try {
        // This constructor creates a missing key. A new key has no marker and gives false, as does
        // one that cannot be created.
        const SettingsKey key(settingsKeyPath);
        return ReadStoredRun(key).Kind() != ResumeKind::None;
    } catch (const RegistryError&) {
        return false;
    }
}

void EraseStoredRun(SettingsKey& key) {
    key.DeleteSection(kSurvivalSection);
}

void StoreRun(SettingsKey& key, std::string_view marker, const RunDescription& run,
              std::optional<int32_t> exeType, const std::vector<DriveRow>& rows) {
    try {
        // A marker left from an earlier store would make a half-written run
        // look whole: the section starts empty.
        EraseStoredRun(key);
        // These settings lie outside the survival section, so a later failure does not put their
        // earlier values back.
        WriteTrackMode(key, run.trackMode);
        WriteNotFirstTime(key);
        WriteIniFiles(key, run.iniFiles);
        WriteKeysToIgnore(key, run.ignoreList);
        WriteDriveRows(key, StoredDrives(rows));
        WriteSurvivalValues(key, marker, run, exeType);
    } catch (...) {
        // Half a stored run would be resumed at the next start: none is better.
        try {
            // An error from this clean-up is swallowed so that the rethrow below still passes on
            // the one that stopped the store.
            EraseStoredRun(key);
        } catch (...) {
        }
        throw;
    }
}

std::string WhyStoredRunCannotResume(const StoredRun& stored, const RunDescription& run,
                                     const WorkFileSet& files) {
    // The first obstacle found is the one reported. The stored values come first, since the later
    // checks build on them: with a root missing from the settings, testing the remaining ones on
    // disk would prove nothing.
    if (!stored.hasStartTime) return "its start time is missing from the settings";
    if (stored.watchRootsIncomplete) return "its watched folders are missing from the settings";
    // Only a disk-contents run is held to its directory picture; a run in the other mode is not
    // refused for lacking one.
    if (run.trackMode == kTrackDiskContents && !core::IsExistingFile(files.directory[kBefore]))
        return "its before-picture " + files.directory[kBefore] + " is missing";
    // Stamps of another kind differ for every file: the report would list
    // the whole tree as changed.
    if (run.trackMode == kTrackDiskContents && stored.stampKind != kCurrentStampKind)
        return "its before-picture " + files.directory[kBefore] +
               " was recorded by another version of Sentrix, whose file stamps this version "
               "cannot compare";
    // A DOS program type is exempt, so such a run is not refused over an absent registry picture.
    if (!IsDosExeType(run.exeType) && !core::IsExistingFile(files.registry[kBefore]))
        return "its before-picture " + files.registry[kBefore] + " is missing";
    for (const std::string& root : run.watchList) {
        if (!RootExists(root)) return "its watched folder " + root + " is missing";
    }
    // The record is required only when the run stored a quiet look; with 0 seconds its absence is
    // no obstacle.
    if (stored.quietLookSeconds > 0 && !core::IsExistingFile(files.quietLook))
        return "the record of its quiet look " + files.quietLook + " is missing";
    return {};
}

}  // namespace tracking
