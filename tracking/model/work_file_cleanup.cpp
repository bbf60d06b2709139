/*
 * Takes the run's own work files out of its result lists and deletes them from disk. Both
 * DropWorkFiles overloads share one walk over the names and differ in what counts as a match,
 * while DeleteWorkFiles goes by WorkFileNames. The two walks are written separately and in
 * different orders, so a new kind of work file has to be added to both.
 */
#include "tracking/model/work_file_cleanup.h"

#include "core/locale_compare.h"

#include <windows.h>

#include <algorithm>

namespace tracking {

namespace {

// The device snapshots of further SYSTEM.INI items, beside the fixed ones.
std::vector<std::string> DeviceVariants(const WorkFileSet& files) {
    std::vector<std::string> names;
    for (const IniWorkFiles& ini : files.ini) {
        // The item that shares the fixed device names is skipped because the callers already take
        // those from files.devices; a second pass over the same name could remove a second entry.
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

void DropWorkFiles(core::ChangeRecords& records, const WorkFileSet& files) {
    DropEachWorkFile(files, [&records](const std::string& name) {
        auto found = std::find_if(records.begin(), records.end(), [&](const core::ChangeRecord& r) {
            // A Deleted record is passed over and the search goes on, so a deletion stays in the
            // results even under a work file's name.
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
    // The parameter is a reference to an array of exactly two names, which is what makes pair + 2
    // its end.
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
