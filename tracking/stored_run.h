#pragma once
// The stored run: the "Survival" section of the settings key, which carries a
// run across a two-phase pause or a Windows restart to the next start.

#include "tracking/drive_rows.h"
#include "tracking/settings_key.h"

#include <windows.h>

#include <cstdint>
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

    ResumeKind Kind() const { return ResumeKindOf(marker); }
};

// The "Survival" values with their defaults for the absent ones.
StoredRun ReadStoredRun(const SettingsKey& key);

// Deletes "Survival" with all its values: the next start is a normal one.
void EraseStoredRun(SettingsKey& key);

// The two-phase pause: "Survival" gets "TwoPhase", the description, the
// report name and StartTime; every drive row goes to "WatchDrive"/"WatchDir".
// Raises RegistryError.
void StoreTwoPhasePause(SettingsKey& key, const std::string& description,
                        const std::string& reportName, const FILETIME& startTime,
                        const std::vector<DriveRow>& rows);

// "ExeType" of the stored run, for a store that knows the install program.
void StoreExeType(SettingsKey& key, int32_t exeType);

// A shutdown during a run: "TrackMode", then "Survival" with "YES", the
// description, ExeType, the report name and StartTime. Raises RegistryError.
void StoreRunForRestart(SettingsKey& key, uint8_t trackMode, const std::string& description,
                        int32_t exeType, const std::string& reportName, const FILETIME& startTime);

}  // namespace tracking
