#pragma once
// INI files, snapshots and the five result lists as the INI tests use them.

#include "core/lists.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace initest {

using Lines = std::vector<std::string>;

// The five lists of one INI comparison, named by what they hold.
struct IniLists {
    core::ResultList keysAdded{}, keysDeleted{}, keysChanged{}, sectionsAdded{}, sectionsDeleted{};
    bool operator==(const IniLists&) const = default;
};
void PrintTo(const IniLists& lists, std::ostream* out);

// The lines of the snapshot that the recorder writes for an INI file holding these bytes.
Lines SnapshotOfIni(std::string_view iniBytes);

// Compares two snapshot files that hold these lines.
IniLists CompareSnapshots(const Lines& before, const Lines& after);

// Records both INI texts as a run does and compares their snapshots; for a
// SYSTEM.INI text the device lines are recorded and compared as well.
IniLists CompareIniTexts(std::string_view beforeIni, std::string_view afterIni,
                         bool withDevices = false);

}  // namespace initest
