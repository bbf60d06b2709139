/*
 * Runs the two halves of a tracked install and looks after the work files they use. The first half
 * records the before-pictures, stamps the start time and may hold a quiet look; the second records
 * the after-pictures, compares the disk and writes the report. The second takes the run as const,
 * so the start time and before-pictures must already be in place when it begins. The remaining
 * functions walk the names in a WorkFileSet, either to delete the files or to take them out of
 * results.
 */
#include "tracking/run.h"

#include "core/abort.h"
#include "core/file_exists.h"
#include "core/io_error.h"
#include "core/locale_compare.h"
#include "core/remove_file.h"
#include "core/text_file.h"
#include "ini/devices.h"
#include "tracking/block_comparisons.h"
#include "tracking/pictures.h"
#include "tracking/quiet_look.h"
#include "tracking/report_destination.h"
#include "tracking/report_writer.h"

#include <algorithm>

namespace tracking {
namespace {

// Just the value -1 counts as an abort; with any other value of the flag the phase goes on.
bool Aborted() {
    return core::AbortFlag() == -1;
}

}  // namespace

PhaseEnd RunBeforePhase(RunDescription& run, const WorkFileSet& files) {
    // The start time is taken after the before-pictures are complete, so the time spent on them
    // lies before it. An aborted recording leaves startTime as it was.
    if (!RecordPictures(run, files, kBefore)) return PhaseEnd::Aborted;
    ::GetSystemTimeAsFileTime(&run.startTime);
    if (run.quietLookSeconds == 0) return PhaseEnd::Completed;
    return RunQuietLook(run, files);
}

PhaseEnd RunAfterPhase(const RunDescription& run, const WorkFileSet& files) {
    // The capture folder was checked before the run; a file put there since
    // (by the installer or anyone) would end up beside the copies. Found now,
    // before the after-pictures, the run can go on with another folder.
    if (!run.captureFolder.empty()) {
        if (std::string why = ProbeCaptureFolder(run.captureFolder); !why.empty())
            throw core::IoError(ERROR_DIR_NOT_EMPTY, run.captureFolder, "the capture folder " + why);
    }
    if (!RecordPictures(run, files, kAfter)) return PhaseEnd::Aborted;

    core::ChangeRecords diskRecords;
    // No result is taken from CompareDisk, so an abort during it shows only in the flag. The test
    // below must stay ahead of WriteReport, or an aborted comparison would still end in a report.
    CompareDisk(run, files, diskRecords);
    if (Aborted()) return PhaseEnd::Aborted;

    WriteReport(run, files, diskRecords);
    return PhaseEnd::Completed;
}

namespace {

// The device snapshots of further SYSTEM.INI items, beside the fixed ones.
std::vector<std::string> DeviceVariants(const WorkFileSet& files) {
    std::vector<std::string> names;
    for (const IniWorkFiles& ini : files.ini) {
        // An INI file whose device snapshots are the fixed pair adds nothing, as files.devices
        // already names them. Listed twice, a name would make DropWorkFiles erase a second
        // matching entry.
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
    drop(files.quietLook);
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

// A Deleted record is passed over even when its path is a work file's, and stays in the list. For
// each name at most one other record goes, the first that matches.
void DropWorkFiles(core::ChangeRecords& records, const WorkFileSet& files) {
    DropEachWorkFile(files, [&records](const std::string& name) {
        auto found = std::find_if(records.begin(), records.end(), [&](const core::ChangeRecord& r) {
            return r.change != core::Change::Deleted && core::LocaleEqual(r.path, name);
        });
        if (found != records.end()) records.erase(found);
    });
}

void DeleteWorkFiles(const WorkFileSet& files) {
    for (const std::string& name : WorkFileNames(files)) core::RemoveFile(name);
}

// Lists the names without looking at the disk, so the quiet look's file is there even when the run
// held none. Two INI files that track no devices give 8 fixed names, 4 snapshots and the quiet
// look, 13 in all.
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
    names.push_back(files.quietLook);
    return names;
}

}  // namespace tracking
