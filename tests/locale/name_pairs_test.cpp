// Names that differ only in letter case, in ASCII and beyond it. The user's
// locale takes each pair for one name, so a file or folder, an INI section or
// key, or a registry key or value renamed from one spelling to the other is no
// change; and the recorders write such names in the order their comparers
// merge them.

#include "core/handles.h"
#include "core/locale_compare.h"
#include "files/directory_comparer.h"
#include "files/directory_recorder.h"
#include "files/entry_order.h"
#include "ini/ini_compare.h"
#include "ini/ini_snapshot.h"
#include "registry/registry_comparer.h"
#include "registry/registry_recorder.h"
#include "registry/snapshot_order.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

struct NamePair {
    const char* lower;
    const char* upper;
};

// The one table every comparer below goes through.
const NamePair kPairs[] = {
    {"ü", "Ü"}, {"é", "É"}, {"д", "Д"}, {"ω", "Ω"}, {"u", "U"},  // ASCII: the control
};

// Names in the user's order: each letter beside its base letter, Latin before
// Greek before Cyrillic. The bytes of these names sort otherwise.
const Lines kOrdered = {"d", "e", "é", "f", "t", "u", "ü", "v", "ψ", "ω", "г", "д", "е"};

std::string Listed(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n    " + line;
    return text;
}

// Renames through a third name: a rename to the same name in other letter
// case is taken as "already there" by some file systems.
void RenameInCase(const std::string& from, const std::string& to) {
    const std::string between = from + ".renaming";
    ASSERT_TRUE(::MoveFileA(from.c_str(), between.c_str())) << from;
    ASSERT_TRUE(::MoveFileA(between.c_str(), to.c_str())) << to;
}

Lines FolderNames(const std::string& folder) {
    Lines names;
    WIN32_FIND_DATAA found;
    core::FindHandle find(::FindFirstFileA((folder + "\\*").c_str(), &found));
    if (!find.Valid()) return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(find.Get(), &found));
    return names;
}

TEST(NamePairs, TheLocaleTakesEachPairForOneNameInItsPlace) {
    for (const NamePair& pair : kPairs) {
        EXPECT_EQ(core::LocaleCompare(pair.lower, pair.upper), 0) << pair.lower;
    }
    for (size_t i = 1; i < kOrdered.size(); ++i) {
        EXPECT_LT(core::LocaleCompare(kOrdered[i - 1], kOrdered[i]), 0)
            << kOrdered[i - 1] << " before " << kOrdered[i];
    }
}

TEST(NamePairs, DirectoryComparerSeesARenameInCaseAsNoChange) {
    testsupport::TempDir dir;
    const std::string root = dir / "tree";
    ASSERT_TRUE(::CreateDirectoryA(root.c_str(), nullptr));
    for (const NamePair& pair : kPairs) {
        testsupport::WriteFileBytes(root + "\\" + pair.lower + ".txt", pair.lower);
        const std::string folder = root + "\\" + pair.lower + "-dir";
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
        testsupport::WriteFileBytes(folder + "\\inner.txt", "inner");
    }
    files::RecordDirectories(dir / "before", {root}, {});
    for (const NamePair& pair : kPairs) {
        RenameInCase(root + "\\" + pair.lower + ".txt", root + "\\" + pair.upper + ".txt");
        RenameInCase(root + "\\" + pair.lower + "-dir", root + "\\" + pair.upper + "-dir");
    }
    const Lines now = FolderNames(root);
    for (const NamePair& pair : kPairs) {
        ASSERT_NE(std::find(now.begin(), now.end(), std::string(pair.upper) + ".txt"), now.end())
            << "the rename to " << pair.upper << " did not take";
    }
    files::RecordDirectories(dir / "after", {root}, {});

    core::ResultList added, deleted, changed;
    files::CompareDirectories(dir / "before", dir / "after", added, deleted, changed, {});
    EXPECT_TRUE(added.empty()) << Listed(added);
    EXPECT_TRUE(deleted.empty()) << Listed(deleted);
    EXPECT_TRUE(changed.empty()) << Listed(changed);
}

TEST(NamePairs, IniComparerSeesSectionsAndKeysInOtherCaseAsNoChange) {
    testsupport::TempDir dir;
    std::string before, after;
    for (const NamePair& pair : kPairs) {
        before += std::string("[Section ") + pair.lower + "]\r\nKey " + pair.lower + "=1\r\n";
        after += std::string("[Section ") + pair.upper + "]\r\nKey " + pair.upper + "=1\r\n";
    }
    testsupport::WriteFileBytes(dir / "before.ini", before);
    testsupport::WriteFileBytes(dir / "after.ini", after);
    ini::RecordIniFileTo(dir / "before.ini", dir / "before.$$1", {});
    ini::RecordIniFileTo(dir / "after.ini", dir / "after.$$2", {});
    ASSERT_EQ(testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "before.$$1")).size(),
              2 * std::size(kPairs));

    core::ResultList keysAdded, keysDeleted, keysChanged, sectionsAdded, sectionsDeleted;
    ini::CompareIniFiles(dir / "before.$$1", dir / "after.$$2", keysAdded, keysDeleted, keysChanged,
                         sectionsAdded, sectionsDeleted);
    for (const core::ResultList* list :
         {&keysAdded, &keysDeleted, &keysChanged, &sectionsAdded, &sectionsDeleted}) {
        EXPECT_TRUE(list->empty()) << Listed(*list);
    }
}

// The whole registry is recorded twice, so the registry's two checks share
// one pair of pictures: a branch whose keys and values are renamed in case,
// and a key whose subkeys are named out of byte order.
class RegistryNamePairs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        branch_ = new testsupport::ScopedRegistryKey(HKEY_LOCAL_MACHINE,
                                                     testsupport::TestKeyName("namepairs"));
        for (const NamePair& pair : kPairs) {
            branch_->SetValue(std::string("Key ") + pair.lower, pair.lower, REG_SZ,
                              std::string("1") + '\0');
        }
        for (auto name = kOrdered.rbegin(); name != kOrdered.rend(); ++name) {
            branch_->CreateKey("Order\\" + *name);
        }
        dir_ = new testsupport::TempDir;
        registry::RecordRegistry(*dir_ / "REG", ".$$1", {}, {});
        for (const NamePair& pair : kPairs) {
            branch_->DeleteKey(std::string("Key ") + pair.lower);
            branch_->SetValue(std::string("Key ") + pair.upper, pair.upper, REG_SZ,
                              std::string("1") + '\0');
        }
        registry::RecordRegistry(*dir_ / "REG", ".$$2", {}, {});
    }
    static void TearDownTestSuite() {
        delete dir_;
        delete branch_;
    }

    static std::string Full() {
        return testsupport::StoredKeyPath(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE",
                                          branch_->Path());
    }

    static inline testsupport::ScopedRegistryKey* branch_ = nullptr;
    static inline testsupport::TempDir* dir_ = nullptr;
};

TEST_F(RegistryNamePairs, ComparerSeesKeysAndValuesInOtherCaseAsNoChange) {
    // The picture after the rename does hold the new spellings.
    const Lines after = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(*dir_ / "REG.$$2"));
    for (const NamePair& pair : kPairs) {
        EXPECT_EQ(
            testsupport::BranchLines(after, Full() + "\\Key " + pair.upper),
            (Lines{std::string("30Key ") + pair.upper, std::string("41") + pair.upper, "531"}));
    }

    core::ResultList keysAdded, keysDeleted, valuesChanged, valuesAdded, valuesDeleted;
    registry::CompareRegistry(*dir_ / "REG.$$1", *dir_ / "REG.$$2", keysAdded, keysDeleted,
                              valuesChanged, valuesAdded, valuesDeleted, {});
    const std::string prefix = Full() + "\\";
    for (const core::ResultList* list :
         {&keysAdded, &keysDeleted, &valuesChanged, &valuesAdded, &valuesDeleted}) {
        Lines ours;
        for (const std::string& line : *list) {
            if (line.rfind(prefix, 0) == 0) ours.push_back(line);
        }
        EXPECT_TRUE(ours.empty()) << Listed(ours);
    }
}

TEST_F(RegistryNamePairs, RecorderWritesSubkeysInTheOrderTheComparerMerges) {
    const Lines before = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(*dir_ / "REG.$$1"));
    Lines expected{"30Order"};
    for (const std::string& name : kOrdered) expected.push_back("40" + name);
    EXPECT_EQ(testsupport::BranchLines(before, Full() + "\\Order"), expected);
    for (size_t i = 1; i < kOrdered.size(); ++i) {
        EXPECT_LT(registry::CompareKeyNames(kOrdered[i - 1], kOrdered[i]), 0) << kOrdered[i];
    }
}

// The directory recorder first sorts by a quick guess that knows only ASCII,
// then by the locale where the guess was wrong: its file must come out in the
// comparer's order, so that one file added among these names is one finding.
TEST(NamePairs, DirectoryRecorderWritesTheOrderTheComparerMerges) {
    testsupport::TempDir dir;
    const std::string root = dir / "order";
    ASSERT_TRUE(::CreateDirectoryA(root.c_str(), nullptr));
    for (auto name = kOrdered.rbegin(); name != kOrdered.rend(); ++name) {
        testsupport::WriteFileBytes(root + "\\" + *name + ".txt", *name);
    }
    files::RecordDirectories(dir / "before", {root}, {});

    Lines names;
    for (const std::string& line :
         testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "before"))) {
        if (line[0] != '0') names.push_back(line.substr(5));  // level byte, four stamp bytes
    }
    Lines expected;
    for (const std::string& name : kOrdered) expected.push_back(name + ".txt");
    EXPECT_EQ(names, expected);
    for (size_t i = 1; i < names.size(); ++i) {
        EXPECT_LT(files::CompareNames(names[i - 1], names[i]), 0) << names[i];
    }

    testsupport::WriteFileBytes(root + "\\" + "Ü2.txt", "new");
    files::RecordDirectories(dir / "after", {root}, {});
    core::ResultList added, deleted, changed;
    files::CompareDirectories(dir / "before", dir / "after", added, deleted, changed, {});
    EXPECT_EQ(added, Lines{root + "\\Ü2.txt"});
    EXPECT_TRUE(deleted.empty()) << Listed(deleted);
    EXPECT_TRUE(changed.empty()) << Listed(changed);
}

}  // namespace
