/*
 * Prepares registry keys for tests and cleans up when the scope objects end, and works out key
 * names, paths and snapshot branches for comparisons. ScopedRegistryKey remembers the topmost key
 * it had to create and the keys it locked, and its destructor needs both. Locking and read-only
 * access work by replacing a key's DACL; Unlock later puts a null DACL there, not the earlier one.
 * Members that take a subkey join it to path_, an empty subkey meaning path_ itself.
 */
#include "tests/support/registry_fixtures.h"

#include "core/handles.h"
#include "core/text.h"

#include <gtest/gtest.h>
#include <sddl.h>

namespace testsupport {
namespace {

std::string Join(const std::string& path, const std::string& subkey) {
    return subkey.empty() ? path : path + "\\" + subkey;
}

// Asks for WRITE_DAC alone because a key's owner keeps that right even under an empty DACL. A key
// that can't be opened, for instance because the test deleted it, is passed over silently.
void Unlock(HKEY root, const std::string& path) {
    core::RegKey key;
    if (::RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC, key.Receive()) != ERROR_SUCCESS) return;
    SECURITY_DESCRIPTOR open;
    ::InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE);  // no DACL: everyone may
    ::RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &open);
}

}  // namespace

ScopedRegistryKey::ScopedRegistryKey(HKEY root, std::string path)
    : root_(root), path_(std::move(path)) {
    std::string sofar;
    // Creates the path one prefix at a time, since a single call for the whole path would not tell
    // which key was the first new one.
    for (size_t start = 0; start <= path_.size();) {
        size_t end = path_.find('\\', start);
        if (end == std::string::npos) end = path_.size();
        sofar = path_.substr(0, end);
        core::RegKey key;
        DWORD disposition = 0;
        LSTATUS status = ::RegCreateKeyExA(root_, sofar.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                           nullptr, key.Receive(), &disposition);
        EXPECT_EQ(status, ERROR_SUCCESS) << "cannot create " << sofar;
        // For "SOFTWARE\A\B" where only "SOFTWARE" exists, created_ becomes "SOFTWARE\A", so the
        // destructor's tree deletion leaves "SOFTWARE" in place.
        if (disposition == REG_CREATED_NEW_KEY && created_.empty()) created_ = sofar;
        start = end + 1;
    }
}

ScopedRegistryKey::~ScopedRegistryKey() {
    // Unlocking comes first because the tree deletion has to open the locked keys. When the whole
    // path existed beforehand, created_ is empty and nothing is deleted.
    for (const std::string& path : locked_) Unlock(root_, path);
    if (created_.empty()) return;
    ::RegDeleteTreeA(root_, created_.c_str());
}

void ScopedRegistryKey::CreateKey(const std::string& subkey) const {
    core::RegKey key;
    ASSERT_EQ(::RegCreateKeyExA(root_, Join(path_, subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS)
        << subkey;
}

// Creates the subkey if it is missing. The data is stored with exactly the given size, so a string
// value has a terminating null only if the caller includes it in data.
void ScopedRegistryKey::SetValue(const std::string& subkey, const std::string& name, DWORD type,
                                 std::string_view data) const {
    core::RegKey key;
    ASSERT_EQ(::RegCreateKeyExA(root_, Join(path_, subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExA(key.Get(), name.c_str(), 0, type,
                               reinterpret_cast<const BYTE*>(data.data()),
                               static_cast<DWORD>(data.size())),
              ERROR_SUCCESS)
        << name;
}

void ScopedRegistryKey::DeleteValue(const std::string& subkey, const std::string& name) const {
    core::RegKey key;
    ASSERT_EQ(::RegOpenKeyExA(root_, Join(path_, subkey).c_str(), 0, KEY_ALL_ACCESS, key.Receive()),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegDeleteValueA(key.Get(), name.c_str()), ERROR_SUCCESS) << name;
}

void ScopedRegistryKey::DeleteKey(const std::string& subkey) const {
    // Given a subkey, RegDeleteTree removes that key as well as everything below it.
    ASSERT_EQ(::RegDeleteTreeA(root_, Join(path_, subkey).c_str()), ERROR_SUCCESS) << subkey;
}

void ScopedRegistryKey::LockKey(const std::string& subkey) {
    std::string path = Join(path_, subkey);
    core::RegKey key;
    ASSERT_EQ(::RegOpenKeyExA(root_, path.c_str(), 0, KEY_ALL_ACCESS, key.Receive()),
              ERROR_SUCCESS);
    SECURITY_DESCRIPTOR locked;
    ::InitializeSecurityDescriptor(&locked, SECURITY_DESCRIPTOR_REVISION);
    // An ACL without entries is just its header, so the plain struct is large enough.
    ACL empty;
    ::InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    ::SetSecurityDescriptorDacl(&locked, TRUE, &empty, FALSE);  // an empty DACL: nobody may
    // Access is checked when a key is opened, so handles opened earlier keep their rights.
    ASSERT_EQ(::RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &locked), ERROR_SUCCESS);
    // Recorded only once the lock is in place; the destructor unlocks what is listed here.
    locked_.push_back(path);
}

ReadOnlyKeyScope::ReadOnlyKeyScope(HKEY root, std::string path)
    : root_(root), path_(std::move(path)) {
    core::RegKey key;
    EXPECT_EQ(::RegOpenKeyExA(root_, path_.c_str(), 0, WRITE_DAC, key.Receive()), ERROR_SUCCESS)
        << path_;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                    &everyone)) {
        ADD_FAILURE() << "no SID for everyone";
        return;
    }
    // The entries follow the ACL header in the same memory, hence a raw buffer with DWORD
    // alignment. One entry for this SID needs 8 + 20 = 28 bytes of it.
    alignas(DWORD) BYTE aclBytes[256];
    PACL acl = reinterpret_cast<PACL>(aclBytes);
    ::InitializeAcl(acl, sizeof aclBytes, ACL_REVISION);
    ::AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ, everyone);
    SECURITY_DESCRIPTOR readOnly;
    ::InitializeSecurityDescriptor(&readOnly, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&readOnly, TRUE, acl, FALSE);
    EXPECT_EQ(::RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &readOnly), ERROR_SUCCESS);
    ::FreeSid(everyone);
}

ReadOnlyKeyScope::~ReadOnlyKeyScope() {
    Unlock(root_, path_);
}

// The process id keeps test processes running at the same time from sharing a key.
std::string TestKeyName(std::string_view purpose) {
    return "SOFTWARE\\SentrixTest-" + std::string(purpose) + "-" +
           std::to_string(::GetCurrentProcessId());
}

std::vector<std::string> BranchLines(const std::vector<std::string>& snapshot,
                                     std::string_view keyPath) {
    // Follow the key lines (kind '0') level by level until the wanted key appears.
    std::vector<std::string> keys;
    std::vector<std::string> branch;
    const std::string wanted = core::AsciiUpper(keyPath);
    for (size_t i = 0; i < snapshot.size(); ++i) {
        const std::string& line = snapshot[i];
        if (line.size() < 2 || line[1] != '0') continue;
        // The first character encodes the depth, counting up from '0'. One below '0' wraps to a
        // huge number, which the next check rejects along with a key more than one level deeper
        // than its predecessor.
        size_t level = static_cast<unsigned char>(line[0]) - '0';
        if (level > keys.size()) continue;
        // Drops the previous key of this level and all below it: with keys {A, B}, the line "10C"
        // leaves {A, C}, the path "A\C".
        keys.resize(level);
        keys.push_back(line.substr(2));
        std::string path;
        for (const std::string& key : keys) path += (path.empty() ? "" : "\\") + key;
        if (core::AsciiUpper(path) != wanted) continue;
        branch.push_back(line);
        for (size_t j = i + 1; j < snapshot.size(); ++j) {
            // The branch runs until a line whose level character is not greater than the key's
            // own, such as the next sibling key.
            if (static_cast<unsigned char>(snapshot[j][0]) <= static_cast<unsigned char>(line[0]))
                break;
            branch.push_back(snapshot[j]);
        }
        break;
    }
    return branch;
}

std::string StoredKeyPath(HKEY root, const std::string& rootName, const std::string& path) {
    std::string stored = rootName;
    std::string below;
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        const std::string wanted = path.substr(start, end - start);
        // Keeps the caller's spelling when the parent can't be opened or has no such key, so a
        // path that doesn't exist still gives a result.
        std::string spelled = wanted;
        core::RegKey parent;
        if (::RegOpenKeyExA(root, below.c_str(), 0, KEY_READ, parent.Receive()) == ERROR_SUCCESS) {
            char name[1024];
            for (DWORD i = 0;; ++i) {
                // RegEnumKeyExA overwrites length with the name's length, so the full buffer size
                // must be set again for each call.
                DWORD length = sizeof name;
                if (::RegEnumKeyExA(parent.Get(), i, name, &length, nullptr, nullptr, nullptr,
                                    nullptr) != ERROR_SUCCESS) {
                    break;
                }
                if (core::AsciiEqualNoCase(name, wanted)) {
                    spelled = name;
                    break;
                }
            }
        }
        stored += "\\" + spelled;
        below += (below.empty() ? "" : "\\") + spelled;
        start = end + 1;
    }
    return stored;
}

std::string CurrentUserBranch() {
    core::KernelHandle token;
    EXPECT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Receive()));
    // Receives the TOKEN_USER and, behind it, the SID it points to. A SID takes at most 68 bytes,
    // so both fit.
    char buffer[256];
    DWORD size = 0;
    EXPECT_TRUE(::GetTokenInformation(token.Get(), TokenUser, buffer, sizeof buffer, &size));
    char* sid = nullptr;
    EXPECT_TRUE(::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid));
    // The string was allocated by the conversion call; owned holds it until the return value has
    // been built from it.
    core::LocalMemory owned(sid);
    return std::string("HKEY_USERS\\") + sid;
}

}  // namespace testsupport
