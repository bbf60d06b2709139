#include "tracking/model/work_file_set.h"

#include "core/text.h"
#include "core/work_files.h"
#include "ini/devices.h"

#include <set>

namespace tracking {
namespace {

// Work-file base names in use, compared as the file system does (case ignored).
class BaseNames {
public:
    BaseNames() {
        for (std::string_view fixed :
             {core::kDirectorySnapshotBase, core::kRegistrySnapshotBase, core::kDeviceSnapshotBase,
              core::kQuietLookBase, core::kRegistryFullDataBase}) {
            used_.insert(core::AsciiUpper(fixed));
        }
    }

    // `wanted` when it is still free, otherwise the first free wanted~N (N from 2).
    std::string Claim(const std::string& wanted) {
        std::string name = wanted;
        for (int n = 2; used_.count(core::AsciiUpper(name)); ++n)
            name = wanted + "~" + std::to_string(n);
        used_.insert(core::AsciiUpper(name));
        return name;
    }

private:
    std::set<std::string> used_;
};

// The file name without folder and without extension (from its last "."):
// the INI snapshot name is this base followed by the phase suffix.
std::string BaseOf(std::string_view item) {
    std::string_view name = core::FileNamePart(item);
    size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace

std::string_view PhaseSuffix(Phase phase) {
    return phase == kBefore ? core::kBeforeSuffix : core::kAfterSuffix;
}

WorkFileSet MakeWorkFileSet(const std::string& programDir,
                            const std::vector<std::string>& iniFiles) {
    WorkFileSet set;
    set.registryBase = core::RegistrySnapshotBaseName(programDir);
    for (Phase phase : {kBefore, kAfter}) {
        set.directory[phase] = core::DirectorySnapshotName(programDir, PhaseSuffix(phase));
        set.registry[phase] = set.registryBase + std::string(PhaseSuffix(phase));
        set.devices[phase] = core::DeviceSnapshotName(programDir, PhaseSuffix(phase));
        set.registryFullData[phase] = core::RegistryFullDataName(programDir, PhaseSuffix(phase));
    }
    set.quietLook =
        programDir + std::string(core::kQuietLookBase) + std::string(core::kBeforeSuffix);

    BaseNames names;
    bool firstDeviceItem = true;
    for (const std::string& item : iniFiles) {
        IniWorkFiles files;
        files.item = item;
        std::string base = names.Claim(BaseOf(item));
        for (Phase phase : {kBefore, kAfter}) {
            files.snapshot[phase] = programDir + base + std::string(PhaseSuffix(phase));
        }
        files.tracksDevices = ini::NamesSystemIni(item);
        if (files.tracksDevices) {
            // The first SYSTEM.INI item keeps the fixed names, reserved from the start;
            // further ones get variants.
            if (firstDeviceItem) {
                files.devices[kBefore] = set.devices[kBefore];
                files.devices[kAfter] = set.devices[kAfter];
            } else {
                std::string deviceBase = names.Claim(std::string(core::kDeviceSnapshotBase));
                for (Phase phase : {kBefore, kAfter}) {
                    files.devices[phase] =
                        programDir + deviceBase + std::string(PhaseSuffix(phase));
                }
            }
            firstDeviceItem = false;
        }
        set.ini.push_back(std::move(files));
    }
    return set;
}

}  // namespace tracking
