// The registry comparer on hand-written snapshots: each case is a before and
// an after file and the five lists expected.

#include "core/io_error.h"
#include "registry/registry_comparer.h"
#include "registry/snapshot_entry.h"
#include "tests/support/abort_scope.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

struct Results {
    Lines keysAdded, keysDeleted, valuesChanged, valuesAdded, valuesDeleted;
    bool operator==(const Results&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Results& r) {
    auto print = [&](const char* name, const Lines& lines) {
        out << "\n  " << name << ":";
        for (const std::string& line : lines) out << "\n    " << line;
    };
    print("keysAdded", r.keysAdded);
    print("keysDeleted", r.keysDeleted);
    print("valuesChanged", r.valuesChanged);
    print("valuesAdded", r.valuesAdded);
    print("valuesDeleted", r.valuesDeleted);
    return out;
}

class ComparerTest : public ::testing::Test {
protected:
    // Writes the two snapshots (lines without CR LF) and compares them.
    Results Compare(const Lines& before, const Lines& after, const core::StatusProc& status = {}) {
        testsupport::WriteFileBytes(dir_ / "before", testsupport::JoinCrLfLines(before));
        testsupport::WriteFileBytes(dir_ / "after", testsupport::JoinCrLfLines(after));
        Results r;
        r.keysAdded = {"left over"};  // the comparer empties every list first
        r.valuesDeleted = {"left over"};
        registry::CompareRegistry(dir_ / "before", dir_ / "after", r.keysAdded, r.keysDeleted,
                                  r.valuesChanged, r.valuesAdded, r.valuesDeleted, status);
        return r;
    }

    testsupport::TempDir dir_;
};

// HKEY_LOCAL_MACHINE\SOFTWARE\Acme with two values and a subkey Tools with one.
const Lines kBase = {
    "00HKEY_USERS", "10.DEFAULT", "00HKEY_LOCAL_MACHINE",
    "10SOFTWARE",   "20Acme",     "31@",
    "43Acme tools", "31Count",    "463",
    "30Tools",      "41Path",     "53C:\\Acme",
    "20Zeta",
};

Lines With(Lines lines, size_t at, const Lines& inserted) {
    lines.insert(lines.begin() + at, inserted.begin(), inserted.end());
    return lines;
}

Lines Without(Lines lines, size_t at, size_t count) {
    lines.erase(lines.begin() + at, lines.begin() + at + count);
    return lines;
}

Lines Replaced(Lines lines, size_t at, const std::string& line) {
    lines[at] = line;
    return lines;
}

TEST_F(ComparerTest, IdenticalSnapshotsGiveFiveEmptyLists) {
    EXPECT_EQ(Compare(kBase, kBase), Results{});
}

TEST_F(ComparerTest, ChangedShortValueGivesTheKeyPathAndOneMessage) {
    Results expected;
    expected.valuesChanged = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme",
                              "Value \"Count\": from \"3\" to \"4\""};
    EXPECT_EQ(Compare(kBase, Replaced(kBase, 8, "464")), expected);
}

TEST_F(ComparerTest, ChangedFoldedDataSaysOnlyWhatKindChanged) {
    struct Case {
        const char* before;
        const char* after;
        const char* message;
    };
    const Case cases[] = {
        {"4C00,01", "4C00,02", "Value \"Count\": string data changed"},
        {"4D00,01", "4D00,02", "Value \"Count\": string data changed"},
        {"4E00,01", "4E00,02", "Value \"Count\": binary data changed"},
        {"4I00,01", "4I00,02", "Value \"Count\": binary data changed"},
        // The before type decides: a text that grew into a fold still shows both texts.
        {"43short", "4C00,02", "Value \"Count\": from \"short\" to \"00,02\""},
        // Letter case counts in data.
        {"43abc", "43ABC", "Value \"Count\": from \"abc\" to \"ABC\""},
    };
    for (const Case& c : cases) {
        Results expected;
        expected.valuesChanged = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme", c.message};
        EXPECT_EQ(Compare(Replaced(kBase, 8, c.before), Replaced(kBase, 8, c.after)), expected)
            << c.before << " -> " << c.after;
    }
}

// A type change is reported only when the data text stayed the same; a text
// change keeps its own message. The other values of the key are not listed.
TEST_F(ComparerTest, TypeChangeWithTheSameTextIsReported) {
    struct Case {
        std::string before;
        std::string after;
        const char* message;  // null: no change
    };
    const std::string kFold = "00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F";
    const Case cases[] = {
        {"4342", "4642", "Value \"Count\": type changed from REG_SZ to REG_DWORD"},
        {"463", "433", "Value \"Count\": type changed from REG_DWORD to REG_SZ"},
        {"43", "49", "Value \"Count\": type changed from REG_SZ to REG_MULTI_SZ"},
        {"4C" + kFold, "4D" + kFold, "Value \"Count\": type changed from REG_SZ to REG_EXPAND_SZ"},
        {"4=01,02", "4501,02", "Value \"Count\": type changed from REG_QWORD to REG_BINARY"},
        {"4700", "4200", "Value \"Count\": type changed from REG_DWORD_BIG_ENDIAN to REG_NONE"},
        {"4E" + kFold, "4I" + kFold,
         "Value \"Count\": type changed from REG_BINARY to REG_MULTI_SZ"},
        // Types the system does not define, by number; the recorder writes them whole.
        {"4>01",
         "4\xAA"
         "01",
         "Value \"Count\": type changed from type 12 to type 120"},
        {"4F" + kFold, "4E" + kFold, "Value \"Count\": type changed from type 20 to REG_BINARY"},
        // A type the type character cannot hold is known only as not the other one.
        {"4501",
         "4\xFF"
         "01",
         "Value \"Count\": type changed from REG_BINARY to unknown"},
        {"4\xFF" + kFold, "4E" + kFold, "Value \"Count\": type changed from unknown to REG_BINARY"},
        // Type and text changed: the text change, as before.
        {"4342", "4643", "Value \"Count\": from \"42\" to \"43\""},
        // The same type, written once whole and once folded: no change to show.
        {"45" + kFold, "4E" + kFold, nullptr},
    };
    for (const Case& c : cases) {
        Results expected;
        if (c.message) expected.valuesChanged = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme", c.message};
        EXPECT_EQ(Compare(Replaced(kBase, 8, c.before), Replaced(kBase, 8, c.after)), expected)
            << c.before << " -> " << c.after;
    }
}

TEST_F(ComparerTest, NewKeyWithValuesGivesOneKeyLineAndItsValues) {
    Lines after = With(kBase, 12, {"20Beta", "31@", "43default", "31Size", "4612"});
    Results expected;
    expected.keysAdded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Beta"};
    expected.valuesAdded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Beta\\@=\"default\"",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Beta\\Size=\"12\""};
    EXPECT_EQ(Compare(kBase, after), expected);
}

TEST_F(ComparerTest, DeletedBranchListsEveryKeyAndValueInFileOrder) {
    Results expected;
    expected.keysDeleted = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Tools"};
    expected.valuesDeleted = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\@=\"Acme tools\"",
                              "HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Count=\"3\"",
                              "HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Tools\\Path=\"C:\\Acme\""};
    EXPECT_EQ(Compare(kBase, Without(kBase, 4, 8)), expected);
}

TEST_F(ComparerTest, WhenOneFileEndsEveryRemainingEntryOfTheOtherIsReported) {
    Lines shorter = Without(kBase, 12, 1);  // without the last key, Zeta
    Results deleted;
    deleted.keysDeleted = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zeta"};
    EXPECT_EQ(Compare(kBase, shorter), deleted);
    Results added;
    added.keysAdded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zeta"};
    EXPECT_EQ(Compare(shorter, kBase), added);

    // Both last entries differ: both are reported.
    Results both;
    both.keysAdded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zulu"};
    both.keysDeleted = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zeta"};
    EXPECT_EQ(Compare(kBase, Replaced(kBase, 12, "20Zulu")), both);
}

TEST_F(ComparerTest, KeyAddedAtTheEndOfTheFirstRootIsReportedOnce) {
    Lines after = With(kBase, 2, {"10Zz", "21v", "33x"});
    Results expected;
    expected.keysAdded = {"HKEY_USERS\\Zz"};
    expected.valuesAdded = {"HKEY_USERS\\Zz\\v=\"x\""};
    EXPECT_EQ(Compare(kBase, after), expected);
}

// A value added to or deleted from a key whose subkeys sort below its name:
// values come before subkeys in the file, and the merge ranks them so.
TEST_F(ComparerTest, ValueBesideSubkeysGivesExactlyOneLine) {
    Lines withValue = With(kBase, 9, {"31Zoom", "43fast"});  // Zoom sorts after Tools
    Results added;
    added.valuesAdded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Zoom=\"fast\""};
    EXPECT_EQ(Compare(kBase, withValue), added);
    Results deleted;
    deleted.valuesDeleted = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Zoom=\"fast\""};
    EXPECT_EQ(Compare(withValue, kBase), deleted);
}

TEST_F(ComparerTest, ValueAndSubkeyOfTheSameNameAreDifferentEntries) {
    Lines after = With(kBase, 9, {"31Tools", "43x"});
    Results expected;
    expected.valuesAdded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Tools=\"x\""};
    EXPECT_EQ(Compare(kBase, after), expected);
}

TEST_F(ComparerTest, DefaultValueAddedBesideValuesThatSortBeforeTheAtSign) {
    Lines before = Without(kBase, 5, 2);  // Acme without its default value
    before = With(before, 5, {"31$path", "43x"});
    Lines after = With(before, 5, {"31@", "43new"});
    Results expected;
    expected.valuesAdded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\@=\"new\""};
    EXPECT_EQ(Compare(before, after), expected);
}

// A name-line kind of '/' (data not held in full) or '.' (a name that held
// line breaks) marks the record's side; an older picture's '1' beside a
// newer one's mark is the same value, changed only when its text is.
TEST_F(ComparerTest, NameLineKindsMarkWhatThePictureDoesNotGiveBack) {
    struct Case {
        std::string before, after;
        bool oldInexact, newInexact, blanked;
    };
    const Case cases[] = {
        {"3/Count", "3/Count", true, true, false},
        {"31Count", "3/Count", false, true, false},
        {"3/Count", "31Count", true, false, false},
        {"3.Count", "3.Count", true, true, true},
    };
    for (const Case& c : cases) {
        testsupport::WriteFileBytes(dir_ / "before",
                                    testsupport::JoinCrLfLines(Replaced(kBase, 7, c.before)));
        testsupport::WriteFileBytes(
            dir_ / "after",
            testsupport::JoinCrLfLines(Replaced(Replaced(kBase, 7, c.after), 8, "464")));
        core::ChangeRecords records;
        registry::CompareRegistryRecords(dir_ / "before", dir_ / "after", records, {});
        ASSERT_EQ(records.size(), 1u) << c.before << " -> " << c.after;
        EXPECT_EQ(records[0].change, core::Change::Changed);
        EXPECT_EQ(records[0].name, "Count");
        EXPECT_EQ(records[0].oldDataInexact, c.oldInexact) << c.before << " -> " << c.after;
        EXPECT_EQ(records[0].newDataInexact, c.newInexact) << c.before << " -> " << c.after;
        EXPECT_EQ(records[0].nameBlanked, c.blanked) << c.before << " -> " << c.after;
    }
    // The value named @ ("\"@\"") and the default value ("@") are two values.
    Lines after = With(kBase, 7, {"31\"@\"", "43named"});
    Results expected;
    expected.valuesAdded = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\\"@\"=\"named\""};
    EXPECT_EQ(Compare(kBase, after), expected);
}

TEST_F(ComparerTest, DamagedSnapshotsFailAsCorruptedAndKeepWhatWasFound) {
    const Lines cases[] = {
        Without(kBase, 8, 5),           // ends on a value-name line
        Replaced(kBase, 8, "563"),      // data line one level too deep
        Replaced(kBase, 8, "413"),      // data line of kind 1
        Replaced(kBase, 8, ""),         // empty data line
        Replaced(kBase, 9, ""),         // empty line where an entry is expected
        Replaced(kBase, 9, "50Tools"),  // a key two levels below the one before
        Replaced(kBase, 9, "3"),        // a line without a kind character
        Replaced(kBase, 9, "35Tools"),  // a data line where an entry is expected
        With(kBase, 13, {"ERROR GETTING KEYS/VALUES: \\SOFTWARE"}),
        Lines{"10.DEFAULT"},  // no root line before it
    };
    for (const Lines& damaged : cases) {
        testsupport::WriteFileBytes(dir_ / "before", testsupport::JoinCrLfLines(kBase));
        testsupport::WriteFileBytes(dir_ / "after", testsupport::JoinCrLfLines(damaged));
        Results r;
        try {
            registry::CompareRegistry(dir_ / "before", dir_ / "after", r.keysAdded, r.keysDeleted,
                                      r.valuesChanged, r.valuesAdded, r.valuesDeleted, {});
            ADD_FAILURE() << "no failure for:\n" << testsupport::JoinCrLfLines(damaged);
        } catch (const registry::CorruptSnapshot& e) {
            EXPECT_STREQ(e.what(), "Stored Registry data is corrupted");
        }
    }
    // The lines found before the damage stay.
    Lines damaged = Without(With(kBase, 4, {"20Aardvark"}), 9, 4);
    testsupport::WriteFileBytes(dir_ / "after", testsupport::JoinCrLfLines(damaged));
    Results r;
    EXPECT_THROW(
        registry::CompareRegistry(dir_ / "before", dir_ / "after", r.keysAdded, r.keysDeleted,
                                  r.valuesChanged, r.valuesAdded, r.valuesDeleted, {}),
        registry::CorruptSnapshot);
    EXPECT_EQ(r.keysAdded, Lines{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Aardvark"});
}

TEST_F(ComparerTest, MissingSnapshotRaisesFileNotFound) {
    testsupport::WriteFileBytes(dir_ / "before", testsupport::JoinCrLfLines(kBase));
    Results r;
    try {
        registry::CompareRegistry(dir_ / "before", dir_ / "nothing", r.keysAdded, r.keysDeleted,
                                  r.valuesChanged, r.valuesAdded, r.valuesDeleted, {});
        ADD_FAILURE() << "no failure";
    } catch (const core::IoError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
}

TEST_F(ComparerTest, StatusForEntriesDownToLevelTwoAndAfterTheBeforeFileEnds) {
    Lines calls;
    Lines after = With(kBase, 13, {"20Zulu"});
    Compare(kBase, after, [&](const std::string& caption, const std::string& detail) {
        EXPECT_EQ(caption, "Comparing Registry keys:");
        calls.push_back(detail);
    });
    EXPECT_EQ(calls, (Lines{"HKEY_USERS", "HKEY_USERS\\.DEFAULT", "HKEY_LOCAL_MACHINE",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme",
                            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zeta", ""}));
}

TEST_F(ComparerTest, AbortStopsTheMergeAndKeepsTheLinesFoundSoFar) {
    Lines after = With(Without(kBase, 12, 1), 2, {"10Added"});  // one added, one deleted later
    testsupport::AbortAfterChecks abort(3);
    Results r = Compare(kBase, after);
    EXPECT_EQ(r.keysAdded, Lines{"HKEY_USERS\\Added"});
    EXPECT_TRUE(r.keysDeleted.empty());
    EXPECT_EQ(abort.checks, 4);
}

TEST(ComparePaths, OrderOfTwoEntries) {
    using registry::SnapshotEntry;
    auto key = [](Lines path) { return SnapshotEntry{path, '0', "", int(path.size()) - 1}; };
    auto value = [](Lines path) { return SnapshotEntry{path, '3', "", int(path.size()) - 1}; };
    struct Case {
        SnapshotEntry before, after;
        int expected;
    };
    const Case cases[] = {
        {key({}), key({}), 0},
        {key({}), key({"HKEY_USERS"}), 1},
        {key({"HKEY_USERS"}), key({}), -1},
        {key({"HKEY_USERS"}), key({"HKEY_LOCAL_MACHINE"}), -1},        // recorded first
        {key({"HKEY_USERS", "A"}), key({"HKEY_USERS", "A", "B"}), 1},  // deeper first
        {key({"R", "abc"}), key({"R", "ABC"}), 0},
        {key({"R", "ABC"}), key({"R", "ABC.TXT"}), -1},
        {key({"R", "A!"}), key({"R", "A"}), 1},
        {key({"R", "K", "b"}), key({"R", "L", "a"}), -1},
        {value({"R", "K", "zz"}), key({"R", "K", "Sub"}), -1},  // values before subkeys
        {key({"R", "K", "Sub"}), value({"R", "K", "zz"}), 1},
        {value({"R", "K", "Same"}), key({"R", "K", "Same"}), -1},
        {value({"R", "K", "@"}), value({"R", "K", "$x"}), -1},  // the default value first
        {value({"R", "K", "v"}), value({"R", "K", "V"}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry::ComparePaths(c.before, c.after), c.expected)
            << registry::JoinPath(c.before.path) << " / " << registry::JoinPath(c.after.path);
    }
}

TEST(JoinPath, JoinsWithBackslashes) {
    EXPECT_EQ(registry::JoinPath({}), "");
    EXPECT_EQ(registry::JoinPath({"HKEY_USERS"}), "HKEY_USERS");
    EXPECT_EQ(registry::JoinPath({"A", "B", "@"}), "A\\B\\@");
    EXPECT_EQ(registry::JoinParentPath({}), "");
    EXPECT_EQ(registry::JoinParentPath({"A"}), "");
    EXPECT_EQ(registry::JoinParentPath({"A", "B", "@"}), "A\\B");
}

}  // namespace
