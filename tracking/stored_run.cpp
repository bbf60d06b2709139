/*
 * Saves what identifies a run as values of one settings section and reads them back, so that a
 * later start can pick the run up. The marker decides how: each of the two store functions writes
 * its own, and ResumeKindOf interprets it. Erasing the section takes the marker along, so the next
 * read falls back to the default marker, which means no run.
 */
#include "tracking/stored_run.h"

#include "tracking/settings.h"

namespace tracking {
namespace {

constexpr std::string_view kMarkerValue = "SurvivedRestart";
constexpr std::string_view kDescriptionValue = "Description";
constexpr std::string_view kExeTypeValue = "ExeType";
constexpr std::string_view kReportNameValue = "ReportName";
constexpr std::string_view kStartTimeValue = "StartTime";

void WriteCommonValues(SettingsKey& key, std::string_view marker, const std::string& description,
                       const std::string& reportName) {
    key.WriteString(kSurvivalSection, kMarkerValue, marker);
    key.WriteString(kSurvivalSection, kDescriptionValue, description);
    key.WriteString(kSurvivalSection, kReportNameValue, reportName);
}

}  // namespace

// The match is exact, case included: a marker of "yes" or of empty text counts as two-phase, not
// as a restart or as no run.
ResumeKind ResumeKindOf(std::string_view marker) {
    if (marker == kNoRunMarker) return ResumeKind::None;
    if (marker == kRestartMarker) return ResumeKind::Restart;
    return ResumeKind::TwoPhase;
}

// None gets the two-phase wording too, so ask only when a run is stored.
std::string ResumeDetail(ResumeKind kind) {
    return kind == ResumeKind::Restart ? "because Windows restarted." : "in two-phase mode.";
}

StoredRun ReadStoredRun(const SettingsKey& key) {
    StoredRun run;
    run.marker = key.ReadString(kSurvivalSection, kMarkerValue, std::string(kNoRunMarker));
    run.description = key.ReadString(kSurvivalSection, kDescriptionValue, "");
    // -1 stands for a type that was not stored: StoreTwoPhasePause leaves this value to a separate
    // StoreExeType call, while StoreRunForRestart writes it itself.
    run.exeType = key.ReadInteger(kSurvivalSection, kExeTypeValue, -1);
    run.reportName = key.ReadString(kSurvivalSection, kReportNameValue, "");
    run.startTime = key.ReadFileTime(kSurvivalSection, kStartTimeValue).value_or(FILETIME{});
    return run;
}

void EraseStoredRun(SettingsKey& key) {
    key.DeleteSection(kSurvivalSection);
}

void StoreTwoPhasePause(SettingsKey& key, const std::string& description,
                        const std::string& reportName, const FILETIME& startTime,
                        const std::vector<DriveRow>& rows) {
    WriteCommonValues(key, kTwoPhaseMarker, description, reportName);
    WriteDriveRows(key, StoredDrives(rows));
    key.WriteFileTime(kSurvivalSection, kStartTimeValue, startTime);
}

void StoreExeType(SettingsKey& key, int32_t exeType) {
    key.WriteInteger(kSurvivalSection, kExeTypeValue, exeType);
}

void StoreRunForRestart(SettingsKey& key, uint8_t trackMode, const std::string& description,
                        int32_t exeType, const std::string& reportName, const FILETIME& startTime) {
    WriteTrackMode(key, trackMode);
    WriteCommonValues(key, kRestartMarker, description, reportName);
    StoreExeType(key, exeType);
    key.WriteFileTime(kSurvivalSection, kStartTimeValue, startTime);
}

}  // namespace tracking
