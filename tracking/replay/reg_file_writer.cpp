#include "tracking/replay/reg_file_writer.h"

#include "core/file_exists.h"
#include "core/handles.h"
#include "core/long_path.h"
#include "core/text_file.h"
#include "registry/full_data.h"
#include "registry/snapshot_format.h"
#include "tracking/background/left_out_note.h"

#include <windows.h>

#include <cwchar>
#include <unordered_set>

namespace tracking {
namespace {

constexpr std::wstring_view kFirstLine = L"Windows Registry Editor Version 5.00";
constexpr wchar_t kHexDigits[] = L"0123456789abcdef";

// The comment line of a value the file cannot put back (a gap) is "; ", the
// value's path, ": " and one of these; every one ends in kGapEnd.
constexpr std::wstring_view kGapEnd = L"is not restored";
constexpr std::wstring_view kDataGap = L"its data is not known and is not restored";
constexpr std::wstring_view kNoNulGap =
    L"its string data lacks a closing NUL, which the registry editor would add; it is not "
    L"restored";
constexpr std::wstring_view kNameGap =
    L"its name holds a line break, which the picture does not keep; it is not restored";

bool IsValue(const core::ChangeRecord& record) {
    return record.kind == core::EntryKind::RegistryValue;
}

// Whether the file makes the entry exist (in the state it restores) or go.
bool Appears(const core::ChangeRecord& record, RegFileKind kind) {
    if (record.change == core::Change::Added) return kind == RegFileKind::Redo;
    if (record.change == core::Change::Deleted) return kind == RegFileKind::Undo;
    return true;  // changed values: set to the restored state
}

// The data text and type number of the side the file restores.
const std::string& DataTextOf(const core::ChangeRecord& record, RegFileKind kind) {
    return kind == RegFileKind::Redo ? record.newData : record.oldData;
}
uint32_t TypeOf(const core::ChangeRecord& record, RegFileKind kind) {
    return kind == RegFileKind::Redo ? record.newType : record.oldType;
}

// The key that holds a value: its path without "\" and the value's name.
std::string_view KeyOfValue(const core::ChangeRecord& record) {
    return std::string_view(record.path).substr(0, record.path.size() - record.name.size() - 1);
}

bool LiesBelow(std::string_view path, std::string_view key) {
    return path.size() > key.size() && path[key.size()] == L'\\' &&
           path.substr(0, key.size()) == key;
}

std::wstring Quoted(std::string_view text) {
    std::wstring quoted = L"\"";
    for (wchar_t c : core::Wide(text)) {
        if (c == L'\\' || c == L'"') quoted += L'\\';
        quoted += c;
    }
    return quoted + L"\"";
}

std::wstring HexBytes(std::string_view bytes) {
    std::wstring text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) text += L',';
        auto byte = static_cast<unsigned char>(bytes[i]);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

// The bytes of string data as the registry keeps it: the 8-bit calls gave
// it in the process code page, the wide form is UTF-16, NULs and all.
std::string Utf16Bytes(std::string_view data) {
    std::wstring wide = core::Wide(data);
    return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

// A string that the quoted form gives back exactly: one closing NUL and no
// other NUL or line break.
bool IsPlainString(std::string_view data) {
    return !data.empty() && data.back() == '\0' &&
           data.substr(0, data.size() - 1).find_first_of(std::string_view("\0\r\n", 3)) ==
               std::string_view::npos;
}

// String data whose last character is not a NUL: the registry counts in a
// NUL that follows the data it is given, and the registry editor's data is
// followed by one, so the value would come back with a NUL it did not have.
bool GainsNul(const registry::FullValue& value) {
    const bool stringType =
        value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ;
    return stringType && !value.data.empty() && value.data.back() != '\0';
}

std::wstring HexOfType(uint32_t type) {
    std::wstring digits;
    do {
        digits.insert(digits.begin(), kHexDigits[type & 15]);
        type >>= 4;
    } while (type != 0);
    return digits;
}

// The right-hand side of a value line for each type.
std::wstring DataPart(const registry::FullValue& value) {
    const std::string& data = value.data;
    switch (value.type) {
        case REG_SZ:
            if (IsPlainString(data))
                return Quoted(std::string_view(data).substr(0, data.size() - 1));
            return L"hex(1):" + HexBytes(Utf16Bytes(data));
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ:
            return L"hex(" + HexOfType(value.type) + L"):" + HexBytes(Utf16Bytes(data));
        case REG_DWORD:
            if (data.size() == 4) {
                wchar_t number[9];
                uint32_t n = 0;
                for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(data[i]);
                std::swprintf(number, 9, L"%08x", static_cast<unsigned>(n));
                return std::wstring(L"dword:") + number;
            }
            break;
        case REG_BINARY:
            return L"hex:" + HexBytes(data);
        default:
            break;
    }
    return L"hex(" + HexOfType(value.type) + L"):" + HexBytes(data);
}

class RegFileText {
public:
    RegFileText(RegFileKind kind, const registry::FullValues& full, size_t leftOut)
        : kind_(kind), full_(full) {
        text_ = std::wstring(kFirstLine) + L"\r\n";
        if (leftOut != 0)
            text_ += L"; " + core::Wide(LeftOutNote(leftOut, "registry", "this file")) + L"\r\n";
    }

    void Add(const core::ChangeRecord& record) {
        if (!gone_.empty() && LiesBelow(record.path, gone_)) return;
        if (!IsValue(record)) return AddKey(record);
        Section(KeyOfValue(record));
        // A name whose line breaks the picture made blanks would name
        // another value: such a value is left alone, whatever the change.
        if (record.nameBlanked) return Gap(record, kNameGap);
        const std::string realName = registry::RegistryValueName(record.name);
        const std::wstring name = realName.empty() ? L"@" : Quoted(realName);
        if (!Appears(record, kind_)) {
            text_ += name + L"=-\r\n";
            return;
        }
        std::optional<registry::FullValue> value = ValueOf(record);
        if (!value) return Gap(record, kDataGap);
        if (GainsNul(*value)) return Gap(record, kNoNulGap);
        text_ += name + L"=" + DataPart(*value) + L"\r\n";
    }

    const std::wstring& Text() const { return text_; }
    RegFileGaps& Gaps() { return gaps_; }

private:
    void AddKey(const core::ChangeRecord& record) {
        if (Appears(record, kind_)) {
            Section(record.path);
            return;
        }
        // Everything below a key that goes goes with it.
        text_ += L"\r\n[-" + core::Wide(record.path) + L"]\r\n";
        gone_ = record.path;
        section_.clear();
    }

    void Section(std::string_view key) {
        if (!section_.empty() && key == section_) return;
        section_ = key;
        text_ += L"\r\n[" + core::Wide(key) + L"]\r\n";
    }

    // The value's data from the full-data file, or from the picture's text
    // when the picture marked that text as all of the data.
    std::optional<registry::FullValue> ValueOf(const core::ChangeRecord& record) const {
        if (auto found = full_.find(record.path); found != full_.end()) return found->second;
        const bool inexact =
            kind_ == RegFileKind::Redo ? record.newDataInexact : record.oldDataInexact;
        if (inexact) return std::nullopt;
        return registry::DataOfText(TypeOf(record, kind_), DataTextOf(record, kind_));
    }

    void Gap(const core::ChangeRecord& record, std::wstring_view why) {
        gaps_.unknownValues.push_back(record.path);
        text_ += L"; " + core::Wide(record.path) + L": " + std::wstring(why) + L"\r\n";
    }

    RegFileKind kind_;
    const registry::FullValues& full_;
    std::wstring text_;
    std::string section_;  // the key of the last section header; empty after a deletion
    std::string gone_;     // the last key deleted
    RegFileGaps gaps_;
};

void WriteUtf16File(const std::string& path, std::wstring_view text) {
    core::TextWriter out(path);
    out.Write("\xFF\xFE");
    out.Write(std::string_view(reinterpret_cast<const char*>(text.data()),
                               text.size() * sizeof(wchar_t)));
    out.Close();
}

// The values whose restored data the full-data file may hold.
std::unordered_set<std::string> WantedValues(const core::ChangeRecords& records, RegFileKind kind) {
    std::unordered_set<std::string> wanted;
    for (const core::ChangeRecord& record : records) {
        if (IsValue(record) && Appears(record, kind)) wanted.insert(record.path);
    }
    return wanted;
}

}  // namespace

RegFileGaps WriteRegFile(const std::string& path, RegFileKind kind,
                         const core::ChangeRecords& records, const std::string& fullDataPath,
                         size_t leftOut) {
    registry::FullValues full;
    std::unordered_set<std::string> wanted = WantedValues(records, kind);
    if (!wanted.empty() && !fullDataPath.empty() && core::IsExistingFile(fullDataPath)) {
        full = registry::ReadFullData(fullDataPath, wanted);
    }
    RegFileText text(kind, full, leftOut);
    for (const core::ChangeRecord& record : records) text.Add(record);
    WriteUtf16File(path, text.Text());
    return std::move(text.Gaps());
}

namespace {

// The whole file; empty when it cannot be read.
std::string FileBytes(const std::string& path) {
    core::FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return {};
    std::string bytes;
    char buffer[1 << 16];
    DWORD got = 0;
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got != 0)
        bytes.append(buffer, got);
    return bytes;
}

}  // namespace

size_t CountRegFileGaps(const std::string& path) {
    const std::string bytes = FileBytes(path);
    if (bytes.size() < 2) return 0;
    const std::wstring_view text(reinterpret_cast<const wchar_t*>(bytes.data() + 2),
                                 (bytes.size() - 2) / sizeof(wchar_t));
    size_t gaps = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring_view::npos) end = text.size();
        const std::wstring_view line = text.substr(start, end - start);
        if (line.substr(0, 2) == L"; " && line.size() >= kGapEnd.size() &&
            line.substr(line.size() - kGapEnd.size()) == kGapEnd) {
            ++gaps;
        }
        start = end + 2;
    }
    return gaps;
}

std::vector<RegFileGapCount> RegFileGapCounts(const RunDescription& run) {
    std::vector<RegFileGapCount> counts;
    for (const std::string* name : {&run.redoRegName, &run.undoRegName}) {
        if (name->empty()) continue;
        if (size_t gaps = CountRegFileGaps(*name); gaps != 0) counts.push_back({*name, gaps});
    }
    return counts;
}

void WriteEmptyRegFile(const std::string& path) {
    WriteUtf16File(path, std::wstring(kFirstLine) + L"\r\n");
}

}  // namespace tracking
