// The .reg files of a run, imported by the registry editor itself: undo
// brings the test's branch back to its before picture, redo to its after
// picture, with every type, folded long data, odd names and key deletions.

#include "core/change_record.h"
#include "core/handles.h"
#include "registry/registry_comparer.h"
#include "registry/registry_recorder.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/undo/regedit_run.h"
#include "tracking/replay/reg_file_writer.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>

namespace {

using Lines = std::vector<std::string>;
using testsupport::ScopedRegistryKey;

std::string Sz(const std::string& text) {
    return text + '\0';
}
std::string Dword(uint32_t n) {
    return std::string(reinterpret_cast<const char*>(&n), 4);
}
std::string Qword(uint64_t n) {
    return std::string(reinterpret_cast<const char*>(&n), 8);
}
std::string Bytes(size_t count, int seed) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return bytes;
}

// Every value below a key, with its exact type and bytes, one line each in
// a sorted list: what the pictures fold is compared here in full.
void DumpKey(HKEY key, const std::string& path, Lines& out) {
    char name[16384];
    std::vector<char> data(1 << 20);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = sizeof name;
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (::RegEnumValueA(key, i, name, &nameLength, nullptr, &type,
                            reinterpret_cast<BYTE*>(data.data()), &dataLength) != ERROR_SUCCESS)
            break;
        out.push_back(path + " | " + std::string(name, nameLength) + " | " + std::to_string(type) +
                      " | " + std::string(data.data(), dataLength));
    }
    Lines subkeys;
    for (DWORD i = 0;; ++i) {
        DWORD length = sizeof name;
        if (::RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name, length);
    }
    for (const std::string& subkey : subkeys) {
        out.push_back(path + "\\" + subkey);
        core::RegKey child;
        if (::RegOpenKeyExA(key, subkey.c_str(), 0, KEY_READ, child.Receive()) == ERROR_SUCCESS)
            DumpKey(child.Get(), path + "\\" + subkey, out);
    }
}

Lines Dump(const std::string& path) {
    core::RegKey key;
    Lines out;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive()) ==
        ERROR_SUCCESS) {
        DumpKey(key.Get(), "", out);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class RegFileRoundTrip : public ::testing::Test {
protected:
    RegFileRoundTrip()
        : keyPath_("Software\\SentrixUndoTest-" + std::to_string(::GetCurrentProcessId())),
          branch_(HKEY_CURRENT_USER, keyPath_),
          pictureBranch_(testsupport::CurrentUserBranch() + "\\" + keyPath_) {}

    // A picture of the whole registry (with the full-data side file) and
    // the lines of the test's branch in it.
    Lines Picture(const std::string& suffix, bool keepFullData = false) {
        registry::RecordRegistry(dir_ / "REG", suffix, {}, {},
                                 keepFullData ? dir_ / ("DAT" + suffix) : "");
        return testsupport::BranchLines(
            testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir_ / ("REG" + suffix))),
            pictureBranch_);
    }

    // The records of the test's branch between two pictures.
    core::ChangeRecords BranchRecords() {
        core::ChangeRecords all;
        registry::CompareRegistryRecords(dir_ / "REG.$$1", dir_ / "REG.$$2", all, {});
        core::ChangeRecords ours;
        for (const core::ChangeRecord& record : all) {
            if (record.path.rfind(pictureBranch_ + "\\", 0) == 0) ours.push_back(record);
        }
        return ours;
    }

    const std::string keyPath_;
    ScopedRegistryKey branch_;
    const std::string pictureBranch_;
    testsupport::TempDir dir_;
};

// The before state: a value of each type, long ones that the picture folds,
// odd names (values named @ and "@" beside the default), a key with
// subkeys and values that the install deletes.
void SetUpBefore(const ScopedRegistryKey& b) {
    b.SetValue("", "", REG_SZ, Sz("default before"));
    b.SetValue("", "Text", REG_SZ, Sz("before"));
    b.SetValue("", "@", REG_SZ, Sz("named @ before"));
    b.SetValue("", "\"@\"", REG_SZ, Sz("named \"@\" before"));
    b.SetValue("", "Expand", REG_EXPAND_SZ, Sz("%SystemRoot%\\before"));
    b.SetValue("", "Multi", REG_MULTI_SZ, std::string("one\0\0three\0\0", 12));
    b.SetValue("", "Number", REG_DWORD, Dword(7));
    b.SetValue("", "Big", REG_QWORD, Qword(0x1122334455667788ull));
    b.SetValue("", "Blob", REG_BINARY, Bytes(8, 1));
    b.SetValue("", "LongBlob", REG_BINARY, Bytes(4000, 2));
    b.SetValue("", "LongText", REG_SZ, Sz(std::string(600, 'a') + "before"));
    b.SetValue("", "HugeBlob", REG_BINARY, Bytes(40000, 3));
    b.SetValue("", "Odd type", 0x2A, Bytes(20, 4));
    b.SetValue("", "None", REG_NONE, "");
    b.SetValue("", "TypeOnly", REG_SZ, Sz("42"));
    b.SetValue("", "Quote \"q\" back\\slash = eq", REG_SZ, Sz("say \"hi\" C:\\dir\\"));
    b.SetValue("", "Grüße ünïcødé", REG_SZ, Sz("Straße"));
    b.SetValue("", "Lines", REG_SZ, Sz("one\r\ntwo"));
    b.SetValue("", "NoNul", REG_SZ, "no closing nul");
    b.SetValue("", "InnerNul", REG_SZ, std::string("a\0b\0", 4));
    b.SetValue("", "Removed", REG_DWORD, Dword(1));
    b.SetValue("Gone", "Top", REG_SZ, Sz("top"));
    b.SetValue("Gone\\Deeper", "Blob", REG_BINARY, Bytes(300, 5));
    b.SetValue("Gone\\Deeper\\Deepest", "", REG_EXPAND_SZ, Sz("%TEMP%"));
    b.CreateKey("Gone\\Empty");
    b.SetValue("Kept\\Sub", "Stay", REG_SZ, Sz("stays"));
}

// What the install does: every value changed, some added and deleted, a
// type-only change, a key deleted with its subkeys, a key added with some.
void Install(const ScopedRegistryKey& b) {
    b.SetValue("", "", REG_SZ, Sz("default after"));
    b.SetValue("", "Text", REG_SZ, Sz("after"));
    b.SetValue("", "@", REG_SZ, Sz("named @ after"));
    b.SetValue("", "\"@\"", REG_SZ, Sz("named \"@\" after"));
    b.SetValue("", "Expand", REG_EXPAND_SZ, Sz("%ProgramFiles%\\after"));
    b.SetValue("", "Multi", REG_MULTI_SZ, std::string("\0two\0\0", 6));
    b.SetValue("", "Number", REG_DWORD, Dword(0xFFFFFFFEu));
    b.SetValue("", "Big", REG_QWORD, Qword(42));
    b.SetValue("", "Blob", REG_BINARY, Bytes(12, 9));
    b.SetValue("", "LongBlob", REG_BINARY, Bytes(4000, 3));
    b.SetValue("", "LongText", REG_SZ, Sz(std::string(600, 'b') + "after"));
    b.SetValue("", "HugeBlob", REG_BINARY, Bytes(12, 3));
    b.SetValue("", "Odd type", 0x2A, Bytes(21, 5));
    b.SetValue("", "None", REG_BINARY, "");
    b.SetValue("", "TypeOnly", REG_EXPAND_SZ, Sz("42"));
    b.SetValue("", "Quote \"q\" back\\slash = eq", REG_SZ, Sz("now \"bye\"\\"));
    b.SetValue("", "Grüße ünïcødé", REG_SZ, Sz("Weiß"));
    b.SetValue("", "Lines", REG_SZ, Sz("three\nfour"));
    b.SetValue("", "NoNul", REG_SZ, "still none");
    b.SetValue("", "InnerNul", REG_SZ, std::string("c\0d\0\0", 5));
    b.DeleteValue("", "Removed");
    b.SetValue("", "Added \"new\"", REG_MULTI_SZ, std::string("a\0\0b\0\0", 7));
    b.SetValue("", "Added huge", REG_BINARY, Bytes(50000, 7));
    b.DeleteKey("Gone");
    b.SetValue("New\\Inner", "Long", REG_SZ, Sz(std::string(400, 'n')));
    b.SetValue("New", "", REG_DWORD, Dword(3));
    b.SetValue("Kept\\Sub", "Fresh", REG_QWORD, Qword(1));
}

TEST_F(RegFileRoundTrip, UndoAndRedoGiveBackBothPicturesExactly) {
    SetUpBefore(branch_);
    const Lines before = Picture(".$$1", true);
    const Lines dumpBefore = Dump(keyPath_);
    Install(branch_);
    const Lines after = Picture(".$$2", true);
    const Lines dumpAfter = Dump(keyPath_);
    ASSERT_FALSE(before.empty());
    ASSERT_NE(before, after);

    const core::ChangeRecords records = BranchRecords();
    const tracking::RegFileGaps undoGaps = tracking::WriteRegFile(
        dir_ / "undo.reg", tracking::RegFileKind::Undo, records, dir_ / "DAT.$$1");
    const tracking::RegFileGaps redoGaps = tracking::WriteRegFile(
        dir_ / "redo.reg", tracking::RegFileKind::Redo, records, dir_ / "DAT.$$2");
    EXPECT_TRUE(undoGaps.unknownValues.empty()) << undoGaps.unknownValues.front();
    EXPECT_TRUE(redoGaps.unknownValues.empty()) << redoGaps.unknownValues.front();

    undotest::ImportWithRegedit(dir_ / "undo.reg");
    EXPECT_EQ(Picture(".$$3"), before);
    EXPECT_EQ(Dump(keyPath_), dumpBefore);

    undotest::ImportWithRegedit(dir_ / "redo.reg");
    EXPECT_EQ(Picture(".$$4"), after);
    EXPECT_EQ(Dump(keyPath_), dumpAfter);
}

// Without the side file, the values the picture folds cannot be put back:
// the file says so in a comment and the gaps name them; the rest is written.
TEST_F(RegFileRoundTrip, FoldedValuesWithoutTheirFullDataAreNamedAsGaps) {
    branch_.SetValue("", "LongBlob", REG_BINARY, Bytes(100, 1));
    branch_.SetValue("", "Short", REG_DWORD, Dword(1));
    Picture(".$$1");
    branch_.SetValue("", "LongBlob", REG_BINARY, Bytes(100, 2));
    branch_.SetValue("", "Short", REG_DWORD, Dword(2));
    Picture(".$$2");
    const tracking::RegFileGaps gaps = tracking::WriteRegFile(
        dir_ / "undo.reg", tracking::RegFileKind::Undo, BranchRecords(), dir_ / "DAT.$$1");
    ASSERT_EQ(gaps.unknownValues, Lines{pictureBranch_ + "\\LongBlob"});
    undotest::ImportWithRegedit(dir_ / "undo.reg");
    core::RegKey key;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_READ, key.Receive()),
              ERROR_SUCCESS);
    DWORD number = 0;
    DWORD size = sizeof number;
    ASSERT_EQ(::RegQueryValueExA(key.Get(), "Short", nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 1u);
}

}  // namespace
