#pragma once
// The names of every work file of one run, fixed once from the program's
// folder and the watched INI files, so the recorders, the comparers, the
// report, the clean-up of the file lists and the final deletion all agree.

#include <string>
#include <vector>

namespace tracking {

enum Phase { kBefore = 0, kAfter = 1 };

struct IniWorkFiles {
    std::string item;         // the watched INI file as listed
    std::string snapshot[2];  // per phase
    bool tracksDevices = false;
    std::string devices[2];  // per phase, when tracksDevices
};

struct WorkFileSet {
    std::string directory[2];
    std::string registryBase;  // the recorder appends the phase suffix
    std::string registry[2];
    // The full data of the values the registry snapshots do not hold
    // exactly; written only by a run that writes .reg files.
    std::string registryFullData[2];
    // The SYSTEM.INI device snapshot names, which are work files of every run,
    // whether or not an INI item names SYSTEM.INI: they are kept out of the
    // report's file lists and deleted like the others.
    std::string devices[2];
    std::vector<IniWorkFiles> ini;  // one per watched INI file, in list order
    // What changed during a quiet look before the install, when the run takes one.
    std::string quietLook;
};

// An INI file keeps the usual snapshot name (its name with the phase suffix
// as extension) unless an earlier item, or one of the fixed work files,
// already uses it; it then gets "~2", "~3", ... after the name. Device
// snapshots of further SYSTEM.INI items get the same kind of variant.
WorkFileSet MakeWorkFileSet(const std::string& programDir,
                            const std::vector<std::string>& iniFiles);

// The phase suffix, ".$$1" or ".$$2".
std::string_view PhaseSuffix(Phase phase);

}  // namespace tracking
