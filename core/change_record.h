#pragma once
// One change the comparers found, as data: what kind of entry, how it
// changed, where, and the details both pictures hold. The text report and
// the JSON and HTML reports are all rendered from these records.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class EntryKind : uint8_t { FileOrFolder, IniSection, IniKey, RegistryKey, RegistryValue };

enum class Change : uint8_t {
    Added,
    Deleted,
    Changed,
    TypeChanged,     // a registry value whose data text is the same and whose type is not
    AddedOrChanged,  // file-time mode cannot tell the two apart
};

struct ChangeRecord {
    EntryKind kind = EntryKind::FileOrFolder;
    Change change = Change::Added;
    // The full path as the text report prints it: a file's full name, an INI
    // entry's "[Section]Key" (its line up to the "="), a registry key's path,
    // a registry value's key path + "\" + value name.
    std::string path;
    // The watched root, the INI file as listed, or the registry root's name.
    std::string root;
    // A registry value's name ("@" for the default), an INI key's name or an
    // INI section's name; empty for files and registry keys.
    std::string name;
    // The details of each side the pictures hold: a file's stamp as eight
    // hex digits, an INI key's value, a registry value's data text.
    std::string oldData;
    std::string newData;
    // Registry values: the type numbers as the snapshot holds them (raised
    // by 16 for folded data).
    uint32_t oldType = 0;
    uint32_t newType = 0;
    // Registry values: a side's picture does not hold all of its data, or
    // the name lost its line breaks; a file that puts the value back needs
    // the data from elsewhere, and cannot name such a value at all.
    bool oldDataInexact = false;
    bool newDataInexact = false;
    bool nameBlanked = false;
    // An INI key line that has its "=" within the part the comparison reads.
    bool hasValue = false;
    // Why the record was set aside as a background change; empty for the
    // records of the report's main blocks.
    std::string reason;
};

// The records of one block of the report, in the order the comparison met them.
using ChangeRecords = std::vector<ChangeRecord>;

// Where a rendering routine hands its lines.
using LineSink = std::function<void(const std::string&)>;

// Whether a record belongs to one section of a block.
using RecordFilter = std::function<bool(const ChangeRecord&)>;

// A filter for one kind and change.
RecordFilter KindAndChange(EntryKind kind, Change change);

// The "added", "deleted", ... word of a change, for the reports that name it.
std::string_view ChangeName(Change change);
std::string_view EntryKindName(EntryKind kind);

}  // namespace core
