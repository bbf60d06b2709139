#include "tracking/run.h"

#include "core/abort.h"
#include "core/file_exists.h"
#include "core/locale_compare.h"
#include "core/text_file.h"
#include "files/directory_comparer.h"
#include "files/directory_recorder.h"
#include "files/file_time_scan.h"
#include "ini/devices.h"
#include "ini/ini_snapshot.h"
#include "registry/registry_recorder.h"
#include "tracking/report_writer.h"

#include <algorithm>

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
// side for redo. A side file left from an earlier run would be taken for
// this one's, so a phase that keeps none removes it.
bool KeepsFullData(const RunDescription& run, Phase phase) {
    return !(phase == kBefore ? run.undoRegName : run.redoRegName).empty();
}

// The recorders of one phase. False when the run was aborted at a checkpoint.
bool RecordPhase(const RunDescription& run, const WorkFileSet& files, Phase phase) {
    if (run.trackMode == kTrackDiskContents) {
        files::RecordDirectories(files.directory[phase], run.watchList, run.status);
    }
    if (Aborted()) return false;
    if (IsDosExeType(run.exeType)) return true;
    if (!KeepsFullData(run, phase)) ::DeleteFileA(files.registryFullData[phase].c_str());

    for (const IniWorkFiles& ini : files.ini) {
        RecordIni(run, ini, phase);
        if (Aborted()) return false;
    }
    registry::RecordRegistry(files.registryBase, PhaseSuffix(phase), run.ignoreList, run.status,
                             KeepsFullData(run, phase) ? files.registryFullData[phase] : "");
    return !Aborted();
}

}  // namespace

PhaseEnd RunBeforePhase(RunDescription& run, const WorkFileSet& files) {
    if (!RecordPhase(run, files, kBefore)) return PhaseEnd::Aborted;
    ::GetSystemTimeAsFileTime(&run.startTime);
    return PhaseEnd::Completed;
}

PhaseEnd RunAfterPhase(const RunDescription& run, const WorkFileSet& files) {
    if (!RecordPhase(run, files, kAfter)) return PhaseEnd::Aborted;

    core::ChangeRecords diskRecords;
    if (run.trackMode == kTrackFileTime) {
        files::ScanFileTimeRecords(diskRecords, run.startTime, run.watchList, run.status);
    } else {
        files::CompareDirectoryRecords(files.directory[kBefore], files.directory[kAfter],
                                       diskRecords, run.status);
    }
    // Deleted files are left as found: a work file that vanished is news.
    files::RemoveSystemFiles(diskRecords);
    DropWorkFiles(diskRecords, files);
    if (Aborted()) return PhaseEnd::Aborted;

    WriteReport(run, files, diskRecords);
    return PhaseEnd::Completed;
}

namespace {

// The device snapshots of further SYSTEM.INI items, beside the fixed ones.
std::vector<std::string> DeviceVariants(const WorkFileSet& files) {
    std::vector<std::string> names;
    for (const IniWorkFiles& ini : files.ini) {
        if (!ini.tracksDevices || ini.devices[kBefore] == files.devices[kBefore]) continue;
        names.insert(names.end(), std::begin(ini.devices), std::end(ini.devices));
    }
    return names;
}

}  // namespace

namespace {

template <typename Drop>
void DropEachWorkFile(const WorkFileSet& files, const Drop& drop) {
    for (const std::string& name : files.directory) drop(name);
    for (const std::string& name : files.devices) drop(name);
    for (const std::string& name : files.registry) drop(name);
    for (const std::string& name : files.registryFullData) drop(name);
    for (const IniWorkFiles& ini : files.ini) {
        for (const std::string& name : ini.snapshot) drop(name);
    }
    for (const std::string& name : DeviceVariants(files)) drop(name);
}

}  // namespace

void DropWorkFiles(core::ResultList& list, const WorkFileSet& files) {
    DropEachWorkFile(files, [&list](const std::string& name) {
        auto found = std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
            return core::LocaleEqual(entry, name);
        });
        if (found != list.end()) list.erase(found);
    });
}

void DropWorkFiles(core::ChangeRecords& records, const WorkFileSet& files) {
    DropEachWorkFile(files, [&records](const std::string& name) {
        auto found = std::find_if(records.begin(), records.end(), [&](const core::ChangeRecord& r) {
            return r.change != core::Change::Deleted && core::LocaleEqual(r.path, name);
        });
        if (found != records.end()) records.erase(found);
    });
}

void DeleteWorkFiles(const WorkFileSet& files) {
    for (const std::string& name : WorkFileNames(files)) ::DeleteFileA(name.c_str());
}

std::vector<std::string> WorkFileNames(const WorkFileSet& files) {
    std::vector<std::string> names;
    auto add = [&names](const std::string(&pair)[2]) { names.insert(names.end(), pair, pair + 2); };
    add(files.directory);
    add(files.registry);
    add(files.devices);
    add(files.registryFullData);
    for (const IniWorkFiles& ini : files.ini) add(ini.snapshot);
    std::vector<std::string> variants = DeviceVariants(files);
    names.insert(names.end(), variants.begin(), variants.end());
    return names;
}

}  // namespace tracking
