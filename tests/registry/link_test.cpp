// A registry symbolic link (a key whose SymbolicLinkValue is a REG_LINK, as
// HKLM\SYSTEM\CurrentControlSet is on Windows) is recorded as a key and not
// followed: its target's content is recorded once, where it lies, and a
// change there is reported once.

#include "core/change_record.h"
#include "core/handles.h"
#include "registry/registry_comparer.h"
#include "registry/registry_recorder.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A link key made by the test, removed as a link (deleting it by name would
// open, and so delete, its target).
class LinkKey {
public:
    // Failure is not thrown: the first call that fails leaves its code in error_, so a caller must
    // check Error() before it relies on the link.
    LinkKey(HKEY root, const std::string& path, const std::wstring& target) {
        HKEY key = nullptr;
        // Volatile keys live in memory until the hive is unloaded, so a link that a crashed run
        // leaves behind does not survive a restart.
        error_ = ::RegCreateKeyExA(root, path.c_str(), 0, nullptr,
                                   REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                   KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &key, nullptr);
        if (error_ != ERROR_SUCCESS) return;
        key_.Reset(key);
        // A link target is stored without a closing NUL, so the size is the characters alone, two
        // bytes each. It must be a native path such as \Registry\Machine\..., not one starting
        // with HKEY_LOCAL_MACHINE.
        error_ = ::RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK,
                                  reinterpret_cast<const BYTE*>(target.data()),
                                  static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    }
    ~LinkKey() {
        using DeleteKey = LONG(WINAPI*)(HANDLE);
        auto deleteKey = reinterpret_cast<DeleteKey>(
            ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtDeleteKey"));
        // key_ is empty when creation failed. Otherwise its handle is still held here, because
        // members are destroyed after this body, and NtDeleteKey acts on the link that the handle
        // stands for.
        if (key_.Get() && deleteKey) deleteKey(key_.Get());
    }
    LONG Error() const { return error_; }

private:
    core::RegKey key_;
    LONG error_ = ERROR_SUCCESS;
};

// Gives an empty string on any failure, so a missing value and an empty one look alike. The call
// gets 63 bytes including the NUL, so a text over 62 characters counts as a failure too.
std::string ReadText(HKEY root, const std::string& path, const char* name) {
    char buffer[64] = {};
    DWORD size = sizeof buffer - 1;
    if (::RegGetValueA(root, path.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    return buffer;
}

std::vector<std::string> ReadSnapshot(const std::string& path) {
    return testsupport::SplitCrLfLines(testsupport::ReadFileBytes(path));
}

TEST(RegistryLink, IsRecordedAsAKeyAndAChangeBelowItsTargetIsReportedOnce) {
    testsupport::ScopedRegistryKey branch(HKEY_LOCAL_MACHINE, testsupport::TestKeyName("link"));
    branch.SetValue("Target", "V", REG_SZ, std::string("1") + '\0');
    const std::string target = branch.Path() + "\\Target";
    const std::string linkPath = branch.Path() + "\\Link";
    std::wstring nativeTarget = L"\\Registry\\Machine\\";
    for (char c : target) nativeTarget += static_cast<wchar_t>(c);
    // Declared after branch and so destroyed before it: the link is gone by the time the branch
    // that holds it is cleaned up.
    LinkKey link(HKEY_LOCAL_MACHINE, linkPath, nativeTarget);
    ASSERT_EQ(link.Error(), ERROR_SUCCESS) << "the system cannot make a registry link key";
    // Reading V through the link shows that an ordinary open does follow it. Without this check, a
    // link leading nowhere would also give the single key line expected below.
    ASSERT_EQ(ReadText(HKEY_LOCAL_MACHINE, linkPath, "V"), "1")
        << "the link key does not lead to its target";

    testsupport::TempDir dir;
    registry::RecordRegistry(dir / "REG", ".$$1", {}, nullptr);
    const std::string stored =
        testsupport::StoredKeyPath(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", branch.Path());
    const Lines before = ReadSnapshot(dir / "REG.$$1");
    const Lines linkLines = testsupport::BranchLines(before, stored + "\\Link");
    ASSERT_EQ(linkLines.size(), 1u) << "nothing below the link's key line";
    EXPECT_EQ(linkLines[0].substr(1), "0Link");
    EXPECT_EQ(testsupport::BranchLines(before, stored + "\\Target").size(), 3u)
        << "the target: its key line, the value's name and data lines";

    branch.SetValue("Target", "W", REG_SZ, std::string("2") + '\0');
    registry::RecordRegistry(dir / "REG", ".$$2", {}, nullptr);
    core::ChangeRecords records;
    registry::CompareRegistryRecords(dir / "REG.$$1", dir / "REG.$$2", records, nullptr);
    std::vector<std::string> ours;
    for (const core::ChangeRecord& record : records) {
        // Other programs may change the registry between the two recordings, so findings outside
        // the branch are dropped. A recorder that followed the link would leave two paths here,
        // Link\W beside Target\W.
        if (record.path.find(stored) == 0) ours.push_back(record.path);
    }
    EXPECT_EQ(ours, std::vector<std::string>{stored + "\\Target\\W"});
}

}  // namespace
