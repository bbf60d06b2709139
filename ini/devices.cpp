#include "ini/devices.h"

#include "core/locale_compare.h"
#include "core/text.h"
#include "core/text_file.h"
#include "ini/ini_records.h"

#include <vector>

namespace ini {
namespace {

constexpr std::string_view kDeviceSection = "[386Enh]";

// Characters of code 32 or below off both ends.
std::string_view Trim(std::string_view line) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

bool ContainsDeviceKey(std::string_view text) {
    return core::AsciiUpper(text).find("DEVICE=") != std::string::npos;
}

// The device lines of the first [386Enh] section, in file order. A commented
// line such as ";device=old.386" counts too: only "DEVICE=" inside it matters.
std::vector<std::string> ReadDeviceLines(const std::string& iniPath) {
    core::TextReader in(iniPath, core::TextReader::LineEnds::DosText);
    std::vector<std::string> devices;
    std::string raw;
    bool inSection = false;
    while (in.ReadLine(raw)) {
        std::string_view line = Trim(raw);
        if (!inSection) {
            inSection = core::LocaleEqual(line, kDeviceSection);
        } else if (!line.empty()) {
            if (line.front() == '[') break;
            if (ContainsDeviceKey(line)) devices.emplace_back(line);
        }
    }
    return devices;
}

// One side of the device merge; a finished side sorts above every line.
struct DeviceCursor {
    explicit DeviceCursor(const std::string& path) : reader(path) {}

    core::TextReader reader;
    bool atEnd = false;
    std::string line;
};

void ReadDeviceLine(DeviceCursor& side) {
    if (!side.atEnd && !side.reader.ReadLine(side.line)) side.atEnd = true;
}

int CompareCursors(const DeviceCursor& before, const DeviceCursor& after) {
    if (before.atEnd || after.atEnd) {
        return static_cast<int>(before.atEnd) - static_cast<int>(after.atEnd);
    }
    return core::LocaleCompare(before.line, after.line);
}

bool HoldsDeviceKey(std::string_view entry) {
    return core::AsciiUpper(entry).find("[386ENH]DEVICE=") != std::string::npos;
}

// The INI comparison's entries of the DEVICE= key, however the file spells
// section and key; the other entries keep their order.
void RemoveDeviceKeyEntries(core::ResultList& list) {
    std::erase_if(list, [](const std::string& entry) { return HoldsDeviceKey(entry); });
}

std::string DeviceEntry(const std::string& line) {
    return std::string(kDeviceSection) + line;
}

// A device line is always listed with the keys, whatever its shape.
core::ChangeRecord DeviceRecord(const std::string& line, core::Change change,
                                std::string_view item) {
    core::ChangeRecord record = EntryRecord(DeviceEntry(line), change, item);
    record.kind = core::EntryKind::IniKey;
    return record;
}

}  // namespace

bool NamesSystemIni(std::string_view item) {
    return core::AsciiUpper(item).find("SYSTEM.INI") != std::string::npos;
}

void RecordDevices(const std::string& iniPath, const std::string& snapshotPath) {
    std::vector<std::string> devices = ReadDeviceLines(iniPath);
    core::LocaleSort(devices);
    core::TextWriter out(snapshotPath);
    for (const std::string& device : devices) out.WriteLine(device);
    out.Close();
}

void CompareDevices(const std::string& beforePath, const std::string& afterPath,
                    core::ResultList& keysAdded, core::ResultList& keysDeleted,
                    core::ResultList& keysChanged) {
    RemoveDeviceKeyEntries(keysAdded);
    RemoveDeviceKeyEntries(keysDeleted);
    RemoveDeviceKeyEntries(keysChanged);
    core::ChangeRecords records;
    CompareDeviceRecords(beforePath, afterPath, {}, records);
    for (const core::ChangeRecord& record : records) {
        (record.change == core::Change::Added ? keysAdded : keysDeleted).push_back(IniLine(record));
    }
}

void CompareDeviceRecords(const std::string& beforePath, const std::string& afterPath,
                          std::string_view item, core::ChangeRecords& records) {
    std::erase_if(records, [](const core::ChangeRecord& record) {
        return record.kind == core::EntryKind::IniKey && HoldsDeviceKey(IniLine(record));
    });

    DeviceCursor before(beforePath);
    DeviceCursor after(afterPath);
    ReadDeviceLine(before);
    ReadDeviceLine(after);
    // Before below after: a line gone; equal: unchanged; before above after: a
    // line new. A changed line is one gone and one new: devices are never "changed".
    while (!before.atEnd || !after.atEnd) {
        int order = CompareCursors(before, after);
        if (order < 0) {
            records.push_back(DeviceRecord(before.line, core::Change::Deleted, item));
            ReadDeviceLine(before);
        } else if (order > 0) {
            records.push_back(DeviceRecord(after.line, core::Change::Added, item));
            ReadDeviceLine(after);
        } else {
            ReadDeviceLine(before);
            ReadDeviceLine(after);
        }
    }
}

}  // namespace ini
