#pragma once
// The stored run: the "Survival" section of the settings key, which carries a
// run across a two-phase pause or a Windows restart to the next start.

#include "core/lists.h"
#include "tracking/model/drive_rows.h"
#include "tracking/model/run_description.h"
#include "tracking/settings/settings_key.h"
#include "tracking/model/work_file_set.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracking {

inline constexpr std::string_view kSurvivalSection = "Survival";
inline constexpr std::string_view kNoRunMarker = "NO";
inline constexpr std::string_view kRestartMarker = "YES";
inline constexpr std::string_view kTwoPhaseMarker = "TwoPhase";

enum class ResumeKind { None, Restart, TwoPhase };

// Exactly "NO": no run; exactly "YES": after a restart; any other text: two-phase.
ResumeKind ResumeKindOf(std::string_view marker);

// The status lines of a resumed run: "Sentrix  restarted", then
// "because Windows restarted." or "in two-phase mode.".
inline constexpr std::string_view kResumeCaption = "Sentrix  restarted";
std::string ResumeDetail(ResumeKind kind);

struct StoredRun {
    std::string marker = std::string(kNoRunMarker);  // "SurvivedRestart"
    std::string description;
    int32_t exeType = -1;
    std::string reportName;
    FILETIME startTime{};  // 0 when absent
    bool hasStartTime = false;
    // The roots the before-pictures watched. Nothing for a run stored without
    // them (by an earlier version): its roots are the stored drive rows.
    std::optional<core::WatchList> watchRoots;
    bool watchRootsIncomplete = false;  // a counted root is missing
    // The run's other outputs, stored only when named: the JSON and HTML
    // reports, and the files that act on its changes.
    std::string jsonName;
    std::string htmlName;
    std::string redoRegName;
    std::string undoRegName;
    std::string captureFolder;
    // The install program the run started (InstallProgramLine), stored only
    // when it started one: a resumed run names it in its reports' headers.
    std::string installProgram;
    // What the run sets aside as background: its quiet look's seconds (0:
    // none) and its list of background locations (empty: none).
    unsigned long quietLookSeconds = 0;
    std::string backgroundList;
    // The kind of file stamp in its directory pictures: 0 for a run stored by
    // an earlier version, whose stamps this version cannot compare.
    int32_t stampKind = 0;

    ResumeKind Kind() const { return ResumeKindOf(marker); }
};

// The "Survival" values with their defaults for the absent ones.
StoredRun ReadStoredRun(const SettingsKey& key);

// Whether a run is stored below HKEY_CURRENT_USER\`settingsKeyPath`; a key
// that cannot be opened holds none.
bool StoredRunIn(const std::string& settingsKeyPath);

// Deletes "Survival" with all its values: the next start is a normal one.
void EraseStoredRun(SettingsKey& key);

// Stores a run whose before-pictures are taken, with everything its
// after-phase reads, at once: "TrackMode", "First Time", the INI list, the
// ignored branches and the drive rows, then in "Survival" the description,
// the report name, `exeType` when given, StartTime, the watched roots, what
// the run sets aside as background (only when it sets any aside), the JSON
// and HTML reports, the redo and undo .reg files and the capture folder (only
// when the run names them),
// the install program (only when the run started one),
// and last the marker, so a store cut short is never resumed. A failure erases
// "Survival" and raises RegistryError. The INI list is stored as the run
// names it: the caller gives it in the window's order, each file once.
void StoreRun(SettingsKey& key, std::string_view marker, const RunDescription& run,
              std::optional<int32_t> exeType, const std::vector<DriveRow>& rows);

// The stamp kind this version writes into directory pictures.
inline constexpr int32_t kCurrentStampKind = 2;

// Why the stored run cannot be finished, or empty when it can: a value it
// needs that is missing (StartTime, a watched root), a before-picture that
// is gone or whose file stamps are of an earlier kind, a watched root that
// no longer exists, or the record of its quiet look that is gone. `run` and `files` are
// the run as it would be resumed.
std::string WhyStoredRunCannotResume(const StoredRun& stored, const RunDescription& run,
                                     const WorkFileSet& files);

}  // namespace tracking
