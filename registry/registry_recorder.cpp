#include "registry/registry_recorder.h"

#include "core/abort.h"
#include "core/handles.h"
#include "core/message_box.h"
#include "core/text.h"
#include "core/text_file.h"
#include "registry/full_data.h"
#include "registry/ignore_list.h"
#include "registry/key_contents.h"
#include "registry/snapshot_format.h"
#include "registry/snapshot_order.h"
#include "registry/value_data.h"

#include <windows.h>

#include <optional>
#include <utility>

namespace registry {
namespace {

constexpr std::string_view kStatusCaption = "Recording Registry keys:";
constexpr std::string_view kKeysErrorLine = "ERROR GETTING KEYS/VALUES: ";
constexpr std::string_view kDataErrorLine = "ERROR GETTING DATA: ";
constexpr std::string_view kSupportContact = "Kestrelworks technical support";
constexpr size_t kLongestExtension = 4;
// Status lines for the root and the two levels below it.
constexpr int kDeepestStatusLevel = 3;

struct RecordedValue {
    std::string name;      // as written: "@" for the default value, line ends made blanks
    std::string dataLine;  // the value-data line
};

struct Subkey {
    std::string name;     // as the registry gives it, to open the key by
    std::string written;  // as the key line holds it
};

class Recorder {
public:
    Recorder(core::TextWriter& out, FullDataWriter* fullData,
             const std::vector<std::string>& ignoreList, const core::StatusProc& status)
        : out_(out), fullData_(fullData), ignoreList_(ignoreList), status_(status) {}

    void RecordRoot(HKEY root, std::string_view rootName) {
        rootName_ = rootName;
        WriteEntry('0', kKeyKind, rootName_);
        RecordKey(root, "", "", DepthCharacter(1));
    }

private:
    void RecordKey(HKEY parent, const std::string& name, const std::string& keyPath, char depth);
    void RecordContents(HKEY key, const std::string& keyPath, char depth);
    void ReadValues(HKEY key, const KeyCounts& counts, const std::string& keyPath, char depth);
    std::vector<Subkey> ReadSubkeys(HKEY key, const KeyCounts& counts);
    void WriteEntry(char depth, char kind, std::string_view text);
    void WriteErrorLine(std::string_view head, std::string_view text);
    void KeepFullData(HKEY key, const std::string& keyPath, const std::string& writtenName);

    core::TextWriter& out_;
    FullDataWriter* fullData_;  // null unless the full data is kept
    const std::vector<std::string>& ignoreList_;
    const core::StatusProc& status_;
    std::string rootName_;
    ValueReader valueReader_;
    std::vector<RecordedValue> values_;
    bool linkValueSeen_ = false;  // values_ holds a SymbolicLinkValue of type REG_LINK
    std::string line_;
};

void Recorder::WriteEntry(char depth, char kind, std::string_view text) {
    line_.clear();
    line_ += depth;
    line_ += kind;
    line_ += text;
    out_.WriteLine(line_);
}

// On the way out of a failure: the error line is written if the file still
// takes it, and the original failure goes on.
void Recorder::WriteErrorLine(std::string_view head, std::string_view text) {
    try {
        out_.WriteLine(std::string(head) + std::string(text));
    } catch (...) {
    }
}

// `parent` is the open key that holds this one, and `name` the key's name in
// it; for a root, `parent` is the root itself and the name and path are empty.
void Recorder::RecordKey(HKEY parent, const std::string& name, const std::string& keyPath,
                         char depth) {
    if (core::AbortRequested()) return;
    std::string fullPath = rootName_ + keyPath;
    if (IsOwnSettingsKey(fullPath) || IsIgnoredKey(fullPath, ignoreList_)) return;

    // Read rights only: a tool that only looks asks for nothing more, and a
    // user who is not elevated gets read access to far more of the registry.
    // Each key is opened by its own name from its parent's handle: the 8-bit
    // calls refuse a path of more than 260 characters, so a key below a long
    // path opened from the root would be lost with its whole branch.
    // A symbolic link (HKLM\SYSTEM\CurrentControlSet on Windows) is opened as
    // itself, not as its target: its target is recorded where it really lies,
    // and a change there is reported once, at its real path.
    core::RegKey opened;
    HKEY key = parent;
    if (!keyPath.empty()) {
        if (::RegOpenKeyExA(parent, name.c_str(), REG_OPTION_OPEN_LINK, KEY_READ,
                            opened.Receive()) != ERROR_SUCCESS) {
            return;
        }
        key = opened.Get();
    }
    try {
        if (LevelOf(depth) <= kDeepestStatusLevel) {
            core::ReportStatus(status_, std::string(kStatusCaption), fullPath);
        }
        RecordContents(key, keyPath, depth);
    } catch (...) {
        WriteErrorLine(kKeysErrorLine, keyPath);
        throw;
    }
}

// Values first, then each subkey followed by everything below it. The key
// stays open while its subkeys are visited, so that each is opened from it:
// the keys open at a time are those on the current path.
void Recorder::RecordContents(HKEY key, const std::string& keyPath, char depth) {
    // A level the depth characters cannot mark is recorded by its key line only.
    if (LevelOf(depth) + 1 > kDeepestLevel) return;

    KeyCounts counts = QueryCounts(key);
    ReadValues(key, counts, keyPath, depth);
    std::vector<Subkey> subkeys = ReadSubkeys(key, counts);
    // A link key holds only its SymbolicLinkValue: its key line is all it gets.
    if (linkValueSeen_ && values_.size() == 1 && subkeys.empty()) {
        values_.clear();
        return;
    }

    for (const RecordedValue& value : values_) {
        WriteEntry(depth, kValueNameKind, value.name);
        out_.WriteLine(value.dataLine);
    }
    values_.clear();

    const char next = static_cast<char>(depth + 1);
    for (const Subkey& subkey : subkeys) {
        WriteEntry(depth, kKeyKind, subkey.written);
        RecordKey(key, subkey.name, keyPath + "\\" + subkey.name, next);
    }
}

void Recorder::ReadValues(HKEY key, const KeyCounts& counts, const std::string& keyPath,
                          char depth) {
    values_.clear();
    linkValueSeen_ = false;
    const char dataDepth = static_cast<char>(depth + 1);
    for (DWORD index = 0; !counts.known || index < counts.values; ++index) {
        ListStep step = valueReader_.Read(key, index);
        if (step == ListStep::End) break;
        if (step == ListStep::Skipped) {
            if (!counts.known) break;
            continue;
        }
        const std::string& name = valueReader_.Name();
        if (valueReader_.Type() == REG_LINK && core::AsciiUpper(name) == "SYMBOLICLINKVALUE") {
            linkValueSeen_ = true;
        }
        RecordedValue value;
        try {
            value.name = name.empty() ? std::string(kDefaultValueName) : OneLineName(name);
            value.dataLine = valueReader_.DataFailed()
                                 ? std::string{dataDepth, TypeCharacter(valueReader_.Type(), false)}
                                 : ValueDataText(valueReader_.Type(), valueReader_.Data(),
                                                 valueReader_.Size(), dataDepth);
        } catch (...) {
            WriteErrorLine(kDataErrorLine,
                           (keyPath.empty() ? keyPath : keyPath.substr(1)) + " (" + name + ")");
            throw;
        }
        if (fullData_ && !valueReader_.DataFailed()) KeepFullData(key, keyPath, value.name);
        values_.push_back(std::move(value));
    }
    SortUnique(values_, CompareValueNames,
               [](const RecordedValue& v) -> std::string_view { return v.name; });
}

// The value just read, when its data text will not give it back exactly. Data
// the reader left unread (32768 bytes and more) is asked for on its own.
void Recorder::KeepFullData(HKEY key, const std::string& keyPath, const std::string& writtenName) {
    const std::string_view data = valueReader_.Data();
    if (SnapshotHoldsExactly(valueReader_.Type(), data, valueReader_.Size())) return;
    const std::string valuePath = rootName_ + keyPath + "\\" + writtenName;
    if (data.size() == valueReader_.Size()) {
        fullData_->Add(valuePath, valueReader_.Type(), data);
        return;
    }
    DWORD type = REG_NONE;
    DWORD size = 0;
    const std::string& name = valueReader_.Name();
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return;
    std::string whole(size, '\0');
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(whole.data()),
                           &size) != ERROR_SUCCESS)
        return;
    whole.resize(size);
    fullData_->Add(valuePath, type, whole);
}

std::vector<Subkey> Recorder::ReadSubkeys(HKEY key, const KeyCounts& counts) {
    std::vector<Subkey> subkeys;
    if (counts.known) subkeys.reserve(counts.subkeys);
    std::string name;
    for (DWORD index = 0; !counts.known || index < counts.subkeys; ++index) {
        ListStep step = ReadSubkeyName(key, index, name);
        if (step == ListStep::End) break;
        if (step == ListStep::Skipped) {
            if (!counts.known) break;
            continue;
        }
        if (name.empty()) continue;
        subkeys.push_back({name, OneLineName(name)});
    }
    SortUnique(subkeys, CompareKeyNames,
               [](const Subkey& s) -> std::string_view { return s.written; });
    return subkeys;
}

std::string FullFileName(const std::string& path) {
    char buffer[MAX_PATH * 4];
    DWORD length = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer) return path;
    return std::string(buffer, length);
}

}  // namespace

void RecordRegistry(const std::string& baseName, std::string_view extension,
                    const std::vector<std::string>& ignoreList, const core::StatusProc& status,
                    const std::string& fullDataPath) {
    const std::string path = baseName + std::string(extension.substr(0, kLongestExtension));
    core::TextWriter out(path);
    std::optional<FullDataWriter> fullData;
    if (!fullDataPath.empty()) fullData.emplace(fullDataPath);
    try {
        Recorder recorder(out, fullData ? &*fullData : nullptr, ignoreList, status);
        recorder.RecordRoot(HKEY_USERS, "HKEY_USERS");
        recorder.RecordRoot(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE");
        out.Close();
        if (fullData) fullData->Close();
    } catch (...) {
        try {
            out.Close();
        } catch (...) {
        }
        core::ShowMessageBox("An error occurred. email " + FullFileName(path) + " to " +
                                 std::string(kSupportContact),
                             "Sentrix", MB_OK | MB_ICONERROR);
        throw;
    }
}

}  // namespace registry
