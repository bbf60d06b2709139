/*
 * Gives typed access to sections, the subkeys of one key below HKEY_CURRENT_USER. Each read opens
 * its section anew and answers a missing or unsuitable value with the caller's fallback or an
 * empty result, while each write creates the section when needed and raises RegistryError on
 * failure. Numbers and switches are written as text, so integer reads try text first and binary
 * types second. An instance made for reading may hold no open handle; its reads then find nothing.
 */
#include "tracking/settings/settings_key.h"

#include "tracking/settings/stored_number.h"

namespace tracking {
namespace {

constexpr DWORD kMaxValueName = 16384;  // the registry's limit, with the terminator

std::string Joined(const std::string& path, std::string_view section) {
    return section.empty() ? path : path + "\\" + std::string(section);
}

}  // namespace

// Opens the key when it exists and creates it otherwise, along with missing levels of the path.
// Both read and write access are asked for, so a key that can only be read raises here.
core::RegKey CreateUserKey(const std::string& path) {
    core::RegKey key;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                          nullptr, key.Receive(), nullptr) != ERROR_SUCCESS) {
        throw RegistryError("Failed to create key " + path);
    }
    return key;
}

// key_ is made from path_, not from the parameter, which has been moved from by then. This relies
// on path_ being declared before key_ in the class, as members are initialised in that order.
SettingsKey::SettingsKey(std::string path) : path_(std::move(path)), key_(CreateUserKey(path_)) {}

SettingsKey SettingsKey::ForReading(std::string path) {
    core::RegKey key;
    // A key that can be read but not written (a policy, a locked profile)
    // still gives its values; a closed handle below makes every read a default.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS) {
        key.Reset();
    }
    return SettingsKey(std::move(path), std::move(key), /*readOnly=*/true);
}

SettingsKey SettingsKey::ForLoading(std::string path) {
    try {
        // The path is copied here, not moved, because the handler below still needs it when the
        // constructor raises.
        return SettingsKey(path);
    } catch (const RegistryError&) {
        return ForReading(std::move(path));
    }
}

core::RegKey SettingsKey::OpenSection(std::string_view section) const {
    core::RegKey key;
    if (!key_ || ::RegOpenKeyExA(key_.Get(), std::string(section).c_str(), 0, KEY_READ,
                                 key.Receive()) != ERROR_SUCCESS) {
        key.Reset();
    }
    return key;
}

// The Write methods all reach the registry through here, so the one test of readOnly_ makes each
// of them raise on an instance made for reading, even when its handle is open.
core::RegKey SettingsKey::CreateSection(std::string_view section) {
    core::RegKey key;
    if (readOnly_ || !key_ ||
        ::RegCreateKeyExA(key_.Get(), std::string(section).c_str(), 0, nullptr, 0,
                          KEY_READ | KEY_WRITE, nullptr, key.Receive(), nullptr) != ERROR_SUCCESS) {
        throw RegistryError("Failed to create key " + Joined(path_, section));
    }
    return key;
}

std::optional<std::string> SettingsKey::ReadText(std::string_view section,
                                                 std::string_view name) const {
    core::RegKey key = OpenSection(section);
    if (!key) return std::nullopt;
    std::string valueName(name);
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the type and size; the second fetches the
    // data. A value that grows between the two no longer fits, and the read gives nullopt.
    // REG_EXPAND_SZ text is returned with its variables unexpanded.
    if (::RegQueryValueExA(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::string data(size, '\0');
    if (::RegQueryValueExA(key.Get(), valueName.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The second query sets size to the bytes it really delivered, which may be fewer than the
    // first one announced.
    data.resize(size);
    // The text ends at its first terminator; a value stored without one keeps all its bytes.
    size_t end = data.find('\0');
    if (end != std::string::npos) data.resize(end);
    return data;
}

std::string SettingsKey::ReadString(std::string_view section, std::string_view name,
                                    const std::string& fallback) const {
    return ReadText(section, name).value_or(fallback);
}

int32_t SettingsKey::ReadInteger(std::string_view section, std::string_view name,
                                 int32_t fallback) const {
    std::optional<std::string> text = ReadText(section, name);
    // Text settles the matter once it is there: if it is no number, the parser has the fallback
    // and the binary types are not tried. They get their turn only when ReadText finds no text
    // value.
    if (text) return ParseStoredInteger(*text, fallback);
    return ReadBinaryNumber(section, name).value_or(fallback);
}

std::optional<int32_t> SettingsKey::ReadBinaryNumber(std::string_view section,
                                                     std::string_view name) const {
    core::RegKey key = OpenSection(section);
    if (!key) return std::nullopt;
    DWORD type = 0;
    // Starts at zero and is wide enough for both types. A REG_DWORD fills the first four bytes,
    // which are the low half on little-endian Windows.
    uint64_t number = 0;
    DWORD size = sizeof number;
    if (::RegQueryValueExA(key.Get(), std::string(name).c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        // The bits are kept and the sign may change: 0xFFFFFFFF reads as -1.
        return static_cast<int32_t>(static_cast<uint32_t>(number));
    }
    // A larger REG_QWORD is turned down instead of cut short; 4294967296 would otherwise become 0.
    if (type == REG_QWORD && size == sizeof number && number <= INT32_MAX) {
        return static_cast<int32_t>(number);
    }
    return std::nullopt;
}

// Any number but 0 is true, so a stored 2 reads as on.
bool SettingsKey::ReadBool(std::string_view section, std::string_view name, bool fallback) const {
    return ReadInteger(section, name, fallback ? 1 : 0) != 0;
}

std::vector<std::string> SettingsKey::ValueNames(std::string_view section) const {
    std::vector<std::string> names;
    core::RegKey key = OpenSection(section);
    if (!key) return names;
    std::string buffer(kMaxValueName, '\0');
    for (DWORD index = 0;; ++index) {
        // The call takes the buffer's size in length and leaves the name's length there, so it
        // must be set afresh on each turn.
        DWORD length = kMaxValueName;
        LONG result = ::RegEnumValueA(key.Get(), index, buffer.data(), &length, nullptr, nullptr,
                                      nullptr, nullptr);
        // The end of the values and a real error both stop the loop, and the names read so far are
        // returned. The unnamed value comes out as an empty string, which callers have to expect.
        if (result != ERROR_SUCCESS) break;
        names.emplace_back(buffer.data(), length);
    }
    return names;
}

std::optional<FILETIME> SettingsKey::ReadFileTime(std::string_view section,
                                                  std::string_view name) const {
    core::RegKey key = OpenSection(section);
    if (!key) return std::nullopt;
    FILETIME time{};
    DWORD type = 0;
    DWORD size = sizeof time;
    // Only REG_BINARY data of exactly eight bytes, the size of a FILETIME, is accepted. Longer
    // data does not fit and fails the query, and shorter data fails the size test.
    if (::RegQueryValueExA(key.Get(), std::string(name).c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(&time), &size) != ERROR_SUCCESS ||
        type != REG_BINARY || size != sizeof time) {
        return std::nullopt;
    }
    return time;
}

bool SettingsKey::SectionExists(std::string_view section) const {
    return OpenSection(section).Valid();
}

void SettingsKey::SetValue(const core::RegKey& key, std::string_view name, DWORD type,
                           const void* data, size_t size) {
    std::string valueName(name);
    if (::RegSetValueExA(key.Get(), valueName.c_str(), 0, type, static_cast<const BYTE*>(data),
                         static_cast<DWORD>(size)) != ERROR_SUCCESS) {
        throw RegistryError("Failed to set data for '" + valueName + "'");
    }
}

void SettingsKey::WriteString(std::string_view section, std::string_view name,
                              std::string_view value) {
    std::string text(value);
    // The view need not end in a zero, so the copy supplies one and the + 1 stores it. The
    // section's temporary handle lives until SetValue returns.
    SetValue(CreateSection(section), name, REG_SZ, text.c_str(), text.size() + 1);
}

void SettingsKey::WriteInteger(std::string_view section, std::string_view name, int32_t value) {
    WriteString(section, name, std::to_string(value));
}

void SettingsKey::WriteBool(std::string_view section, std::string_view name, bool value) {
    WriteString(section, name, value ? "1" : "0");
}

void SettingsKey::WriteFileTime(std::string_view section, std::string_view name,
                                const FILETIME& value) {
    SetValue(CreateSection(section), name, REG_BINARY, &value, sizeof value);
}

void SettingsKey::DeleteSection(std::string_view section) {
    // Removes the section with all that lies below it. The result is not looked at, so clearing a
    // section that was never written is no error.
    if (key_) ::RegDeleteTreeA(key_.Get(), std::string(section).c_str());
}

// A missing value passes without error, which lets WriteOnlyWhenOn delete switches that were never
// stored.
void SettingsKey::DeleteValue(std::string_view section, std::string_view name) {
    ::RegDeleteKeyValueA(key_.Get(), std::string(section).c_str(), std::string(name).c_str());
}

}  // namespace tracking
