// Record, change the registry as an installer would, record again, compare:
// the report lists exactly the changes made below the test branch.

#include "core/handles.h"
#include "registry/registry_comparer.h"
#include "registry/registry_recorder.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using Lines = std::vector<std::string>;

// Opens root\path, creating what is missing, one key at a time from its
// parent's handle: the 8-bit calls refuse a path of more than 260 characters.
core::RegKey CreateKeyByParts(HKEY root, const std::string& path) {
    core::RegKey key;
    HKEY parent = root;
    for (size_t start = 0; start < path.size();) {
        size_t end = std::min(path.find('\\', start), path.size());
        core::RegKey next;
        EXPECT_EQ(::RegCreateKeyExA(parent, path.substr(start, end - start).c_str(), 0, nullptr, 0,
                                    KEY_ALL_ACCESS, nullptr, next.Receive(), nullptr),
                  ERROR_SUCCESS)
            << path.substr(0, end);
        key = std::move(next);
        parent = key.Get();
        start = end + 1;
    }
    return key;
}

void SetText(HKEY key, const std::string& name, const std::string& text) {
    EXPECT_EQ(
        ::RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1)),
        ERROR_SUCCESS);
}

struct Findings {
    Lines keysAdded, keysDeleted, valuesChanged, valuesAdded, valuesDeleted;
};

class RoundTripTest : public ::testing::Test {
protected:
    RoundTripTest() : branch_(HKEY_LOCAL_MACHINE, testsupport::TestKeyName("roundtrip")) {
        branch_.SetValue("App", "Version", REG_SZ, std::string("1.0") + '\0');
        branch_.SetValue("App", "Blob", REG_BINARY, std::string(100, 'x'));
        branch_.SetValue("App\\Components\\Core", "Path", REG_SZ, std::string("C:\\App") + '\0');
        branch_.SetValue("App\\Plugins", "Count", REG_DWORD, std::string("\2\0\0\0", 4));
        branch_.SetValue("Old\\Sub", "Gone", REG_SZ, std::string("bye") + '\0');
    }

    // Findings below the test branch (the rest of the registry is not ours).
    Findings RecordChangeCompare(const std::function<void()>& change) {
        registry::RecordRegistry(dir_ / "REG", ".$$1", {}, {});
        change();
        registry::RecordRegistry(dir_ / "REG", ".$$2", {}, {});
        Findings all;
        registry::CompareRegistry(dir_ / "REG.$$1", dir_ / "REG.$$2", all.keysAdded,
                                  all.keysDeleted, all.valuesChanged, all.valuesAdded,
                                  all.valuesDeleted, {});
        Findings ours;
        auto mine = [&](const std::string& line) { return line.rfind(full_ + "\\", 0) == 0; };
        for (auto [from, to] : {std::pair{&all.keysAdded, &ours.keysAdded},
                                {&all.keysDeleted, &ours.keysDeleted},
                                {&all.valuesAdded, &ours.valuesAdded},
                                {&all.valuesDeleted, &ours.valuesDeleted}}) {
            for (const std::string& line : *from) {
                if (mine(line)) to->push_back(line);
            }
        }
        for (size_t i = 0; i + 1 < all.valuesChanged.size(); i += 2) {
            if (!mine(all.valuesChanged[i])) continue;
            ours.valuesChanged.push_back(all.valuesChanged[i]);
            ours.valuesChanged.push_back(all.valuesChanged[i + 1]);
        }
        return ours;
    }

    std::string Full(const std::string& sub = "") const {
        return sub.empty() ? full_ : full_ + "\\" + sub;
    }

    testsupport::ScopedRegistryKey branch_;
    const std::string full_ =
        testsupport::StoredKeyPath(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", branch_.Path());
    testsupport::TempDir dir_;
};

TEST_F(RoundTripTest, InstallerChangesAreListedExactly) {
    Findings found = RecordChangeCompare([&] {
        branch_.SetValue("App", "Version", REG_SZ, std::string("2.0") + '\0');
        branch_.SetValue("App", "Blob", REG_BINARY, std::string(100, 'y'));
        branch_.SetValue("App\\Components\\Extra", "", REG_SZ, std::string("extra") + '\0');
        branch_.SetValue("App\\Components\\Extra", "Size", REG_DWORD, std::string("\x10\0\0\0", 4));
        branch_.DeleteKey("Old");
    });
    EXPECT_EQ(found.keysAdded, Lines{Full("App\\Components\\Extra")});
    EXPECT_EQ(found.keysDeleted, (Lines{Full("Old"), Full("Old\\Sub")}));
    EXPECT_EQ(found.valuesChanged,
              (Lines{Full("App"), "Value \"Blob\": binary data changed", Full("App"),
                     "Value \"Version\": from \"1.0\" to \"2.0\""}));
    EXPECT_EQ(found.valuesAdded, (Lines{Full("App\\Components\\Extra\\@") + "=\"extra\"",
                                        Full("App\\Components\\Extra\\Size") + "=\"16\""}));
    EXPECT_EQ(found.valuesDeleted, Lines{Full("Old\\Sub\\Gone") + "=\"bye\""});
}

// "Zzz" sorts after the subkeys Components and Plugins, which follow the
// values in the file: still exactly one line, and nothing else.
TEST_F(RoundTripTest, ValueAddedOrDeletedBesideSubkeysGivesOneLine) {
    Findings added = RecordChangeCompare(
        [&] { branch_.SetValue("App", "Zzz", REG_SZ, std::string("new") + '\0'); });
    EXPECT_EQ(added.valuesAdded, Lines{Full("App\\Zzz") + "=\"new\""});
    EXPECT_TRUE(added.keysAdded.empty() && added.keysDeleted.empty() &&
                added.valuesChanged.empty() && added.valuesDeleted.empty());

    Findings deleted = RecordChangeCompare([&] { branch_.DeleteValue("App", "Zzz"); });
    EXPECT_EQ(deleted.valuesDeleted, Lines{Full("App\\Zzz") + "=\"new\""});
    EXPECT_TRUE(deleted.keysAdded.empty() && deleted.keysDeleted.empty() &&
                deleted.valuesChanged.empty() && deleted.valuesAdded.empty());
}

TEST_F(RoundTripTest, DefaultValueAddedBesideAValueThatSortsBeforeTheAtSign) {
    branch_.SetValue("App", "$ref", REG_SZ, std::string("r") + '\0');
    Findings found = RecordChangeCompare(
        [&] { branch_.SetValue("App", "", REG_SZ, std::string("default") + '\0'); });
    EXPECT_EQ(found.valuesAdded, Lines{Full("App\\@") + "=\"default\""});
    EXPECT_TRUE(found.valuesDeleted.empty());
}

// An installer that turns the string "42" into the number 42: one finding,
// the type change; the values around it stay unlisted.
TEST_F(RoundTripTest, TypeChangeAloneIsReported) {
    branch_.SetValue("App", "Level", REG_SZ, std::string("42") + '\0');
    Findings found = RecordChangeCompare(
        [&] { branch_.SetValue("App", "Level", REG_DWORD, std::string("\x2A\0\0\0", 4)); });
    EXPECT_EQ(found.valuesChanged,
              (Lines{Full("App"), "Value \"Level\": type changed from REG_SZ to REG_DWORD"}));
    EXPECT_TRUE(found.keysAdded.empty() && found.keysDeleted.empty() && found.valuesAdded.empty() &&
                found.valuesDeleted.empty());
}

// Keys whose paths below the root are 250, 270 and 400 characters long: each
// is recorded with its value, and a change and a new key below it are listed.
TEST_F(RoundTripTest, KeysBelowLongPathsAreRecordedAndCompared) {
    std::vector<std::string> deepKeys;  // paths below the branch
    for (size_t length : {250, 270, 400}) {
        std::string path = "Long" + std::to_string(length);
        // Parts of at most 150 characters, each name well within the limit of 255.
        while (branch_.Path().size() + 1 + path.size() < length) {
            size_t part = std::min<size_t>(150, length - branch_.Path().size() - path.size() - 2);
            path += "\\" + std::string(std::max<size_t>(part, 1), 'k');
        }
        ASSERT_EQ(branch_.Path().size() + 1 + path.size(), length) << path;
        SetText(CreateKeyByParts(HKEY_LOCAL_MACHINE, branch_.Path() + "\\" + path).Get(), "v",
                "before");
        deepKeys.push_back(path);
    }

    Lines expectedAdded, expectedChanged, expectedValuesAdded;
    Findings found = RecordChangeCompare([&] {
        for (const std::string& path : deepKeys) {
            core::RegKey deep = CreateKeyByParts(HKEY_LOCAL_MACHINE, branch_.Path() + "\\" + path);
            SetText(deep.Get(), "v", "after");
            SetText(CreateKeyByParts(deep.Get(), "Added").Get(), "w", "new");
        }
    });
    for (const std::string& path : deepKeys) {
        expectedAdded.push_back(Full(path + "\\Added"));
        expectedChanged.push_back(Full(path));
        expectedChanged.push_back("Value \"v\": from \"before\" to \"after\"");
        expectedValuesAdded.push_back(Full(path + "\\Added\\w") + "=\"new\"");
    }
    // The merge meets the keys in the order of their names: Long250, Long270, Long400.
    EXPECT_EQ(found.keysAdded, expectedAdded);
    EXPECT_EQ(found.valuesChanged, expectedChanged);
    EXPECT_EQ(found.valuesAdded, expectedValuesAdded);
    EXPECT_TRUE(found.keysDeleted.empty() && found.valuesDeleted.empty());
}

}  // namespace
