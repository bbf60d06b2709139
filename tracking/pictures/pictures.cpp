#include "tracking/pictures/pictures.h"

#include "core/abort.h"
#include "core/file_exists.h"
#include "core/text_file.h"
#include "files/directory_recorder.h"
#include "ini/devices.h"
#include "ini/ini_snapshot.h"
#include "registry/registry_recorder.h"

namespace tracking {
namespace {

bool Aborted() {
    return core::AbortFlag() == -1;
}

void WriteEmptySnapshot(const std::string& path) {
    core::TextWriter(path).Close();
}

// One watched INI file. A file that is missing in this phase (the installer
// creates or deletes it) gets empty snapshots, so the report lists its
// sections and keys as added or deleted instead of failing on a snapshot
// that was never written.
void RecordIni(const RunDescription& run, const IniWorkFiles& ini, Phase phase) {
    ini::RecordIniFileTo(ini.item, ini.snapshot[phase], run.status);
    if (!Aborted() && !core::IsExistingFile(ini::IniFullPath(ini.item))) {
        WriteEmptySnapshot(ini.snapshot[phase]);
    }
    if (!ini.tracksDevices) return;
    // The two phases word this line differently.
    core::ReportStatus(run.status, phase == kBefore ? "Recording INI file:" : "recording INI file",
                       "SYSTEM.INI devices");
    if (core::IsExistingFile(ini.item)) {
        ini::RecordDevices(ini.item, ini.devices[phase]);
    } else {
        WriteEmptySnapshot(ini.devices[phase]);
    }
}

// The full data of the values that the registry snapshot folds is kept in a
// phase whose side a .reg file restores: the before side for undo, the after
// side for redo; and on both sides for a JSON or HTML report, whose install
// summary shows the data of the values it names. A side file left from an
// earlier run would be taken for this one's, so a phase that keeps none
// removes it.
bool KeepsFullData(const RunDescription& run, Phase phase) {
    if (!run.jsonName.empty() || !run.htmlName.empty()) return true;
    return !(phase == kBefore ? run.undoRegName : run.redoRegName).empty();
}

}  // namespace

bool RecordPictures(const RunDescription& run, const WorkFileSet& files, Phase phase) {
    return RecordPictures(run, files, phase, phase);
}

bool RecordPictures(const RunDescription& run, const WorkFileSet& files, Phase phase, Phase side) {
    const bool keepFullData = KeepsFullData(run, side);
    if (run.trackMode == kTrackDiskContents) {
        files::RecordDirectories(files.directory[phase], run.watchList, run.status);
    }
    if (Aborted()) return false;
    if (IsDosExeType(run.exeType)) return true;
    if (!keepFullData) ::DeleteFileA(files.registryFullData[phase].c_str());

    for (const IniWorkFiles& ini : files.ini) {
        RecordIni(run, ini, phase);
        if (Aborted()) return false;
    }
    registry::RecordRegistry(files.registryBase, PhaseSuffix(phase), run.ignoreList, run.status,
                             keepFullData ? files.registryFullData[phase] : "");
    return !Aborted();
}

}  // namespace tracking
