#pragma once
// Registry fixtures: a key of the test's own that is removed with everything
// below it, and reading the lines of one branch out of a whole snapshot.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class ScopedRegistryKey {
public:
    // Creates root\path (and the keys on the way); on destruction removes the
    // topmost key that it created, with everything below it.
    ScopedRegistryKey(HKEY root, std::string path);
    ~ScopedRegistryKey();
    ScopedRegistryKey(const ScopedRegistryKey&) = delete;
    ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;

    // Creates a subkey (relative path) of this key.
    void CreateKey(const std::string& subkey) const;
    // Sets a value of this key (subkey "" ) or of one of its subkeys, created as needed.
    void SetValue(const std::string& subkey, const std::string& name, DWORD type,
                  std::string_view data) const;
    void DeleteValue(const std::string& subkey, const std::string& name) const;
    void DeleteKey(const std::string& subkey) const;
    // Makes a subkey impossible to open (a DACL that grants nothing) until the fixture ends.
    void LockKey(const std::string& subkey);

    const std::string& Path() const { return path_; }

private:
    HKEY root_;
    std::string path_;
    std::string created_;  // topmost key created, empty when all existed
    std::vector<std::string> locked_;
};

// Makes an existing key readable but not writable for its lifetime (a DACL
// that grants everyone KEY_READ alone: no value set, no subkey created);
// afterwards the key has no DACL, and everyone may do anything with it.
class ReadOnlyKeyScope {
public:
    ReadOnlyKeyScope(HKEY root, std::string path);
    ~ReadOnlyKeyScope();
    ReadOnlyKeyScope(const ReadOnlyKeyScope&) = delete;
    ReadOnlyKeyScope& operator=(const ReadOnlyKeyScope&) = delete;

private:
    HKEY root_;
    std::string path_;
};

// "HKEY_LOCAL_MACHINE\SOFTWARE\SentrixTest-<pid>" style names for a test branch below SOFTWARE.
std::string TestKeyName(std::string_view purpose);

// The snapshot's lines from the key line of `keyPath` (root name, backslash,
// path) to the last line below it; empty when the key line is not there.
std::vector<std::string> BranchLines(const std::vector<std::string>& snapshot,
                                     std::string_view keyPath);

// rootName + "\\" + path, each key name spelled as the registry stores it
// (HKEY_LOCAL_MACHINE\SOFTWARE is "Software" under Wine), as a snapshot writes it.
std::string StoredKeyPath(HKEY root, const std::string& rootName, const std::string& path);

// The current user's branch below HKEY_USERS, e.g. "HKEY_USERS\S-1-5-21-...".
std::string CurrentUserBranch();

}  // namespace testsupport
