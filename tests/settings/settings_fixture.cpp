/*
 * Gives each test process a key of its own below HKEY_CURRENT_USER and reads back, through plain
 * registry calls, what was stored there. The constructor clears the key left under this process
 * number, then builds keyPath_ two levels below it. The reads open the key anew on each call and
 * keep nothing, so they show what is stored at that moment. Set goes through parent_ instead,
 * which takes paths relative to itself.
 */
#include "tests/settings/settings_fixture.h"

#include "core/handles.h"

namespace testsupport {

namespace {

// The fixture's key, with whatever an earlier process of the same number
// left there removed (Wine hands out process numbers again, and a test
// process that was killed removed nothing).
std::string FreshKeyPath() {
    std::string path = "Software\\SentrixTest-" + std::to_string(::GetCurrentProcessId());
    ::RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
    return path;
}

}  // namespace

// keyPath_ is built from parent_, so parent_ has to stay declared first in the class.
SettingsFixture::SettingsFixture()
    : parent_(HKEY_CURRENT_USER, FreshKeyPath()), keyPath_(parent_.Path() + "\\Sentrix\\1") {}

std::optional<std::string> UserText(const std::string& path, const std::string& name) {
    char data[4096];
    DWORD size = sizeof data;
    DWORD type = 0;
    // Any type is let through here so that the test below can turn away what is not REG_SZ. Data
    // that does not fit the 4096 bytes fails the call and reads as absent.
    if (::RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_ANY, &type, data,
                       &size) != ERROR_SUCCESS ||
        type != REG_SZ || size == 0) {
        return std::nullopt;
    }
    // The size counts the closing NUL: "T" comes back with size 2 and gives one character.
    return std::string(data, size - 1);
}

std::optional<std::string> SettingsFixture::Text(const std::string& section,
                                                 const std::string& name) const {
    return UserText(keyPath_ + "\\" + section, name);
}

bool SettingsFixture::SectionExists(const std::string& section) const {
    core::RegKey key;
    return ::RegOpenKeyExA(HKEY_CURRENT_USER, (keyPath_ + "\\" + section).c_str(), 0, KEY_READ,
                           key.Receive()) == ERROR_SUCCESS;
}

std::vector<std::string> SettingsFixture::ValueNames(const std::string& section) const {
    std::vector<std::string> names;
    core::RegKey key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, (keyPath_ + "\\" + section).c_str(), 0, KEY_READ,
                        key.Receive()) != ERROR_SUCCESS) {
        return names;
    }
    char name[16384];
    for (DWORD i = 0;; ++i) {
        // The call overwrites length with the name's length, so it must be set to the full buffer
        // again for each value.
        DWORD length = sizeof name;
        if (::RegEnumValueA(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    return names;
}

void SettingsFixture::Set(const std::string& section, const std::string& name,
                          const std::string& text) const {
    // Cuts the parent's path and the backslash after it, which leaves for example
    // Sentrix\1\Settings.
    std::string relative = keyPath_.substr(parent_.Path().size() + 1) + "\\" + section;
    parent_.SetValue(relative, name, REG_SZ, text + '\0');
}

}  // namespace testsupport
