#pragma once
// The DEVICE= lines of the first [386Enh] section of SYSTEM.INI, tracked one
// by one from the file's text: the profile service holds one value per key
// name, so the INI snapshot cannot tell these lines apart.

#include "core/change_record.h"
#include "core/lists.h"

#include <string>
#include <string_view>

namespace ini {

// True when the item, upper-cased for a to z only, contains "SYSTEM.INI".
bool NamesSystemIni(std::string_view item);

// Reads iniPath as DOS text, as given (a bare name is looked for in the current
// folder), and writes the trimmed device lines of its first [386Enh] section,
// sorted, into snapshotPath. Raises IoError when iniPath cannot be read or the
// snapshot cannot be written.
void RecordDevices(const std::string& iniPath, const std::string& snapshotPath);

// Takes every entry of the [386Enh] DEVICE= key out of the three lists as the
// INI comparison left them, then appends the device lines only after to
// keysAdded and only before to keysDeleted, as "[386Enh]" + line. Raises
// IoError when a device snapshot cannot be opened or read.
void CompareDevices(const std::string& beforePath, const std::string& afterPath,
                    core::ResultList& keysAdded, core::ResultList& keysDeleted,
                    core::ResultList& keysChanged);

// The same over an INI file's change records: takes out every key record
// whose report line holds the [386Enh] DEVICE= key, then appends the device
// lines only after and only before as added and deleted key records of `item`.
void CompareDeviceRecords(const std::string& beforePath, const std::string& afterPath,
                          std::string_view item, core::ChangeRecords& records);

}  // namespace ini
