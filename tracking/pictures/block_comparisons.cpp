/*
 * Picks the comparer for each block of a run and hands it the before and after work files, with
 * the disk's records filtered afterwards.
 */
#include "tracking/pictures/block_comparisons.h"

#include "tracking/model/work_file_cleanup.h"

#include "core/status.h"
#include "files/directory_comparer.h"
#include "files/file_time_scan.h"
#include "ini/devices.h"
#include "ini/ini_compare.h"
#include "registry/registry_comparer.h"

namespace tracking {

void CompareDisk(const RunDescription& run, const WorkFileSet& files,
                 core::ChangeRecords& records) {
    // File-time mode records no directory pictures, so there is no pair to compare; the disk
    // itself is scanned from the run's start time.
    if (run.trackMode == kTrackFileTime) {
        files::ScanFileTimeRecords(records, run.startTime, run.watchList, run.status);
    } else {
        files::CompareDirectoryRecords(files.directory[kBefore], files.directory[kAfter], records,
                                       run.status);
    }
    // Deleted files are left as found: a work file that vanished is news.
    files::RemoveSystemFiles(records);
    // The run writes its own snapshots while it is tracking, so they could otherwise show up as
    // changes of the installation.
    DropWorkFiles(records, files);
}

void CompareIni(const RunDescription& run, const IniWorkFiles& ini, core::ChangeRecords& records) {
    core::ReportStatus(run.status, "comparing INI files", ini.item);
    ini::CompareIniRecords(ini.snapshot[kBefore], ini.snapshot[kAfter], ini.item, records);
    // Device snapshots are recorded only under this same flag; without it there is nothing to
    // compare.
    if (ini.tracksDevices) {
        core::ReportStatus(run.status, "comparing INI files", "SYSTEM.INI devices");
        ini::CompareDeviceRecords(ini.devices[kBefore], ini.devices[kAfter], ini.item, records);
    }
}

void CompareRegistry(const RunDescription& run, const WorkFileSet& files,
                     core::ChangeRecords& records) {
    registry::CompareRegistryRecords(files.registry[kBefore], files.registry[kAfter], records,
                                     run.status);
}

}  // namespace tracking
