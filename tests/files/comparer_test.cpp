// The merge of two directory snapshots: hand-made snapshots for the merge's
// rules, real trees under Wine for what a user sees.

#include "core/abort.h"
#include "core/corrupt_snapshot.h"
#include "core/io_error.h"
#include "files/directory_comparer.h"
#include "files/directory_recorder.h"
#include "tests/files/tree_fixture.h"
#include "tests/support/abort_scope.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

namespace {

using filetests::Entry;
using filetests::MakeFile;
using filetests::MakeFolder;
using filetests::Root;
using Lines = std::vector<std::string>;

// What one comparison reported. The defaulted equality compares the lists element by element, so
// the tests also fix the order in which paths are reported.
struct Found {
    Lines added, deleted, changed;
    bool operator==(const Found&) const = default;
};

// gtest uses this to print both sides of a failed comparison; the brackets keep blanks and empty
// names visible.
std::ostream& operator<<(std::ostream& out, const Found& found) {
    auto print = [&](const char* what, const Lines& lines) {
        out << what << ":";
        for (const std::string& line : lines) out << " [" << line << "]";
        out << "  ";
    };
    print("added", found.added);
    print("deleted", found.deleted);
    print("changed", found.changed);
    return out;
}

class ComparerTest : public ::testing::Test {
protected:
    // Writes both texts as the snapshot files and compares them. Each call replaces the files of
    // the call before, which lets the table tests run many cases in one fixture.
    Found Compare(const std::string& before, const std::string& after,
                  const core::StatusProc& status = nullptr) {
        testsupport::WriteFileBytes(beforePath_, before);
        testsupport::WriteFileBytes(afterPath_, after);
        return CompareFiles(status);
    }

    // Compares whatever the two files hold now. The lists start with an entry in them, so a
    // comparison that appended instead of clearing would leave "stale" in the result and fail even
    // the cases that expect nothing.
    Found CompareFiles(const core::StatusProc& status = nullptr) {
        Found found{{"stale"}, {"stale"}, {"stale"}};  // emptied first
        files::CompareDirectories(beforePath_, afterPath_, found.added, found.deleted,
                                  found.changed, status);
        return found;
    }

    // Must stay above the two paths: members are initialized in the order of declaration, and both
    // paths are built from this folder.
    testsupport::TempDir work_;
    std::string beforePath_ = work_ / "Sentrx$$.$$1";
    std::string afterPath_ = work_ / "Sentrx$$.$$2";
};

// The digit is the depth below the root, and an entry belongs to the nearest one above it that is
// one level up. So X at level 2 is c:\A\X, while B at level 1 is back directly under c:\.
const std::string kMergeBefore =
    Root("c:\\") + Entry('1', "aaaa", "A") + Entry('2', "xxxx", "X") + Entry('1', "bbbb", "B");
// Against the text before, A has another stamp (changed), X is the same, Y is new below A, B is
// gone and C is new. That touches the three lists in one merge.
const std::string kMergeAfter = Root("c:\\") + Entry('1', "AAAA", "A") + Entry('2', "xxxx", "X") +
                                Entry('2', "yyyy", "Y") + Entry('1', "cccc", "C");

TEST_F(ComparerTest, HandMadeSnapshots) {
    // A row holds two snapshot texts and the lists the merge must give for them, with full paths
    // rebuilt from root, level and name.
    struct Case {
        const char* what;
        std::string before, after;
        Found expected;
    };
    const std::string unchanged = Root("c:\\") + Entry('1', "aaaa", "APP") +
                                  Entry('2', "bbbb", "OLD.TXT") + Entry('1', "cccc", "ZED");
    // A folder that exists on one side brings its whole content into the list: GONE at level 2, G1
    // at 3 and G2 at 4 give three deleted paths, and OLD.TXT at level 2 is then back under APP. A
    // path present on both sides with different stamps counts as changed, even where a file became
    // a folder.
    const Case cases[] = {
        {"the merge example",
         kMergeBefore,
         kMergeAfter,
         {{"c:\\A\\Y", "c:\\C"}, {"c:\\B"}, {"c:\\A"}}},
        {"identical", unchanged, unchanged, {}},
        {"both empty", "", "", {}},
        {"new folder with content",
         unchanged,
         Root("c:\\") + Entry('1', "AAAA", "APP") + Entry('2', "nnnn", "NEW") +
             Entry('3', "1111", "N1") + Entry('3', "2222", "N2") + Entry('2', "bbbb", "OLD.TXT") +
             Entry('1', "cccc", "ZED"),
         {{"c:\\APP\\NEW", "c:\\APP\\NEW\\N1", "c:\\APP\\NEW\\N2"}, {}, {"c:\\APP"}}},
        {"deleted folder with content",
         Root("c:\\") + Entry('1', "aaaa", "APP") + Entry('2', "gggg", "GONE") +
             Entry('3', "1111", "G1") + Entry('4', "2222", "G2") + Entry('2', "bbbb", "OLD.TXT") +
             Entry('1', "cccc", "ZED"),
         unchanged,
         {{}, {"c:\\APP\\GONE", "c:\\APP\\GONE\\G1", "c:\\APP\\GONE\\G1\\G2"}, {}}},
        {"case-only rename",
         Root("c:\\") + Entry('1', "aaaa", "readme.txt"),
         Root("c:\\") + Entry('1', "aaaa", "README.TXT"),
         {}},
        {"file replaced by folder",
         Root("c:\\") + Entry('1', "ffff", "THING"),
         Root("c:\\") + Entry('1', "dddd", "THING") + Entry('2', "iiii", "INSIDE"),
         {{"c:\\THING\\INSIDE"}, {}, {"c:\\THING"}}},
        {"last lines differ",
         unchanged,
         Root("c:\\") + Entry('1', "aaaa", "APP") + Entry('2', "bbbb", "OLD.TXT") +
             Entry('1', "cccc", "ZOO"),
         {{"c:\\ZOO"}, {"c:\\ZED"}, {}}},
        {"stamp bytes compared exactly",
         Root("c:\\") + Entry('1', "a\x80\xFF\x20", "F"),
         Root("c:\\") + Entry('1', "a\x80\xFF\x21", "F"),
         {{}, {}, {"c:\\F"}}},
        // The recorder writes ABC before ABC.TXT and A before A!; the merge
        // must walk the same order or it reports unchanged entries twice.
        {"new file beside a folder it extends",
         Root("c:\\") + Entry('1', "aaaa", "ABC") + Entry('2', "iiii", "IN"),
         Root("c:\\") + Entry('1', "aaaa", "ABC") + Entry('2', "iiii", "IN") +
             Entry('1', "tttt", "ABC.TXT"),
         {{"c:\\ABC.TXT"}, {}, {}}},
        {"change below a folder whose name extends another",
         Root("c:\\") + Entry('1', "aaaa", "A") + Entry('2', "zzzz", "Z") +
             Entry('1', "bbbb", "A!") + Entry('2', "1111", "B"),
         Root("c:\\") + Entry('1', "aaaa", "A") + Entry('2', "zzzz", "Z") +
             Entry('1', "bbbb", "A!") + Entry('2', "2222", "B"),
         {{}, {}, {"c:\\A!\\B"}}},
        {"folder root and a second root",
         Root("D:\\DATA") + Entry('1', "aaaa", "F") + Root("e:\\") + Entry('1', "bbbb", "G"),
         Root("D:\\DATA") + Entry('1', "aaaa", "F") + Entry('1', "nnnn", "H") + Root("e:\\"),
         {{"D:\\DATA\\H"}, {"e:\\G"}, {}}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's text
    // tells which one it was.
    for (const Case& c : cases) EXPECT_EQ(Compare(c.before, c.after), c.expected) << c.what;
}

// The status text follows the before side, also on steps where the merge takes an entry from the
// after side.
TEST_F(ComparerTest, StatusShowsTheBeforePathDownToTwoLevels) {
    std::vector<std::string> details;
    auto status = [&](const std::string& caption, const std::string& detail) {
        EXPECT_EQ(caption, "Comparing directory:");
        details.push_back(detail);
    };
    Compare(kMergeBefore, kMergeAfter, status);
    // After the start and the root come A and X. Y is then added while the before side already
    // stands at B, so B shows twice: once for Y, once for its own deletion. C is added when the
    // before side has ended, which shows as an empty text.
    EXPECT_EQ(details, (Lines{"", "c:\\", "c:\\A", "c:\\A\\X", "c:\\B", "c:\\B", ""}));

    details.clear();
    // C lies at level 3 and causes no call, so the list stops at c:\A\B. Both sides end together
    // here, so no empty text follows.
    const std::string deep =
        Root("c:\\") + Entry('1', "aaaa", "A") + Entry('2', "bbbb", "B") + Entry('3', "cccc", "C");
    Compare(deep, deep, status);
    EXPECT_EQ(details, (Lines{"", "c:\\", "c:\\A", "c:\\A\\B"}));
}

TEST_F(ComparerTest, AbortKeepsWhatWasFound) {
    testsupport::AbortAfterChecks abort(3);  // the start, the roots, then A
    // Three checks pass and the next one stops the merge before X. A was already found changed and
    // stays in its list; Y, B and C are not reached.
    EXPECT_EQ(Compare(kMergeBefore, kMergeAfter), (Found{{}, {}, {"c:\\A"}}));
    // The stopped comparison returns normally with partial lists, so the flag is what tells a
    // caller that they are incomplete.
    EXPECT_EQ(core::AbortFlag(), -1);
}

// Calls CompareDirectories directly: an exception leaving CompareFiles would take its local lists
// with it, and their state after the error is what is tested.
TEST_F(ComparerTest, MissingSnapshotRaisesTheIoErrorWithTheListsEmptied) {
    testsupport::WriteFileBytes(afterPath_, kMergeAfter);
    // Declared outside the try block so that it can still be examined after the catch.
    Found found{{"stale"}, {"stale"}, {"stale"}};
    try {
        files::CompareDirectories(beforePath_, afterPath_, found.added, found.deleted,
                                  found.changed, nullptr);
        FAIL() << "no error raised";
    } catch (const core::IoError& error) {
        EXPECT_STREQ(error.what(), "File not found");
        EXPECT_EQ(error.Path(), beforePath_);
    }
    EXPECT_EQ(found, Found{});
}

// Lines the recorder cannot have written: the comparison refuses the file,
// naming it, instead of reporting garbage as added or deleted entries.
TEST_F(ComparerTest, ACorruptedSnapshotIsRefusedByName) {
    // The valid partner of the damaged file. Since it passes, an error can come from the damaged
    // side alone.
    const std::string good = Root("c:\\") + Entry('1', "aaaa", "A") + Entry('2', "bbbb", "B");
    struct Case {
        const char* what;
        std::string damaged;
    };
    // A stamp is four bytes, so "1ab" ends inside it and "1abcd" leaves no name. Levels may go
    // down by one step at a time, which makes 3 straight after 1 an error. The NUL case passes its
    // length, because a string made from the bare literal would end at the NUL.
    std::vector<Case> cases = {
        {"text that is no snapshot", "garbage\r\n\r\n/xx\r\n1ab\r\n"},
        {"an entry before any root", Entry('1', "aaaa", "A")},
        {"a root line without a root", "0\r\n" + Entry('1', "aaaa", "A")},
        {"an empty line", Root("c:\\") + "\r\n"},
        {"a line cut inside its stamp", Root("c:\\") + "1ab\r\n"},
        {"a stamp without a name", Root("c:\\") + "1abcd\r\n"},
        {"two levels down at once",
         Root("c:\\") + Entry('1', "aaaa", "A") + Entry('3', "cccc", "C")},
        {"a level byte below 1", Root("c:\\") + Entry('/', "aaaa", "A")},
        {"a tab in the stamp", Root("c:\\") + Entry('1', "a\tbc", "A")},
        {"a NUL in the stamp", Root("c:\\") + Entry('1', std::string("a\0bc", 4), "A")},
        {"a control byte in the name", Root("c:\\") + Entry('1', "aaaa", "A\x01")},
        {"a separator in the name", Root("c:\\") + Entry('1', "aaaa", "A\\B")},
        {"random bytes", testsupport::RandomBytes(4096, 16)},
    };
    // Broken characters only where the process code page can tell (UTF-8).
    if (::GetACP() == CP_UTF8)
        cases.push_back({"a broken character", Root("c:\\") + Entry('1', "aaaa", "A\xC3(")});
    for (const Case& c : cases) {
        // The damage is tried on both sides, which shows that the error names the file at fault
        // and not simply the first one.
        for (bool damagedBefore : {true, false}) {
            const std::string& named = damagedBefore ? beforePath_ : afterPath_;
            try {
                Compare(damagedBefore ? c.damaged : good, damagedBefore ? good : c.damaged);
                // ADD_FAILURE notes the failure and goes on with the loops, where FAIL would leave
                // the test at the first accepted file.
                ADD_FAILURE() << c.what << ": accepted";
            } catch (const core::CorruptSnapshot& e) {
                EXPECT_STREQ(e.what(), "Stored directory data is corrupted") << c.what;
                EXPECT_EQ(e.Path(), named) << c.what;
            }
        }
    }
    // What the recorder does write passes: names beyond ASCII, a level back
    // up by several, a stamp with high bytes.
    const std::string odd = Root("c:\\") + Entry('1', "aaaa", "Caf\xC3\xA9 \xCE\xA9") +
                            Entry('2', "\x80\xFF\x20\x2A", "x") + Entry('3', "bbbb", "y") +
                            Entry('1', "cccc", "z") + Root("D:\\DATA");
    // Compared with itself, the text must raise nothing and report nothing, including the step
    // from level 3 up to 1 and a last root without entries.
    EXPECT_EQ(Compare(odd, odd), Found{});
}

// The match is on the whole last part of the path and respects case: PAGEFILE.SYS goes while
// pagefile.sys stays, and WIN386.SWP.OLD is kept. The folder plays no part, and the name may also
// start right after the drive colon, as in c:USER.DAT. What remains keeps its order.
TEST(RemoveSystemFiles, TakesOutSwapAndHiveFilesByExactName) {
    core::ResultList list = {"c:\\WIN386.SWP",     "c:\\WINDOWS\\USER.DA0",   "c:\\pagefile.sys",
                             "c:\\WIN386.SWP.OLD", "c:\\386SPART.PAR",        "D:\\X\\SYSTEM.DAT",
                             "c:USER.DAT",         "c:\\WINDOWS\\SYSTEM.DA0", "c:\\KEEP",
                             "c:\\PAGEFILE.SYS"};
    files::RemoveSystemFiles(list);
    EXPECT_EQ(list, (Lines{"c:\\pagefile.sys", "c:\\WIN386.SWP.OLD", "c:\\KEEP"}));
    core::ResultList empty;
    files::RemoveSystemFiles(empty);
    EXPECT_TRUE(empty.empty());
}

// Real trees: a picture, a change as an installer makes it, a second picture.
class TreeChangeTest : public ComparerTest {
protected:
    // One fixed time for the whole base tree, so a stamp differs between the pictures just where a
    // change touched the entry.
    static constexpr filetests::LocalTime kOld = {2001, 2, 3, 4, 5, 6};

    // The names are chosen for their order. '!' and '.' sort before the backslash, so as plain
    // strings "A!\B.TXT" comes before "A\Z.TXT", although the content of A has to be walked before
    // A!. ABC and ABC.TXT pose the same trap for a file beside a folder.
    void MakeBaseTree() {
        ASSERT_TRUE(::CreateDirectoryA((tree_ / "A").c_str(), nullptr));
        MakeFile(tree_ / "A\\Z.TXT", 1, kOld);
        ASSERT_TRUE(::CreateDirectoryA((tree_ / "A!").c_str(), nullptr));
        MakeFile(tree_ / "A!\\B.TXT", 2, kOld);
        ASSERT_TRUE(::CreateDirectoryA((tree_ / "ABC").c_str(), nullptr));
        MakeFile(tree_ / "ABC\\IN.TXT", 3, kOld);
        MakeFile(tree_ / "ABC.TXT", 4, kOld);
        ASSERT_TRUE(::CreateDirectoryA((tree_ / "APP").c_str(), nullptr));
        MakeFile(tree_ / "APP\\OLD.TXT", 5, kOld);
        ASSERT_TRUE(::CreateDirectoryA((tree_ / "GONE").c_str(), nullptr));
        MakeFile(tree_ / "GONE\\G1.TXT", 6, kOld);
        MakeFile(tree_ / "GONE\\G2.TXT", 7, kOld);
        MakeFile(tree_ / "THING", 8, kOld);
        MakeFile(tree_ / "readme.txt", 9, kOld);
        // Done last, because creating a file in a folder moves the folder's write time. Set
        // earlier, these times would be overwritten with the current one.
        for (const char* folder : {"A", "A!", "ABC", "APP", "GONE"})
            MakeFolder(tree_ / folder, kOld);
    }

    // Builds the tree, records it, applies the change, records again and compares. An ASSERT that
    // fails in the helper or in the change leaves that function alone; the run goes on, but the
    // test is marked failed. Call it once per test, as the folders can be created just once.
    Found Run(const std::function<void()>& change) {
        MakeBaseTree();
        files::RecordDirectories(beforePath_, {tree_.Path()}, nullptr);
        change();
        files::RecordDirectories(afterPath_, {tree_.Path()}, nullptr);
        return CompareFiles();
    }

    std::string In(const char* relative) { return tree_ / relative; }

    testsupport::TempDir tree_;
};

TEST_F(TreeChangeTest, NothingChangedGivesNothing) {
    EXPECT_EQ(Run([] {}), Found{});
    // Stronger than empty lists: the files match byte for byte, so recording an untouched tree
    // twice is repeatable.
    EXPECT_EQ(testsupport::ReadFileBytes(beforePath_), testsupport::ReadFileBytes(afterPath_));
}

// The new file also alters the top folder, but a root line carries no stamp, so the file is
// reported alone.
TEST_F(TreeChangeTest, NewFileBesideTheFolderItsNameExtends) {
    EXPECT_EQ(Run([&] { MakeFile(In("ABC.LOG"), 1, kOld); }), (Found{{In("ABC.LOG")}, {}, {}}));
}

TEST_F(TreeChangeTest, DeletedFileBesideTheFolderItsNameExtends) {
    EXPECT_EQ(Run([&] { ASSERT_TRUE(::DeleteFileA(In("ABC.TXT").c_str())); }),
              (Found{{}, {In("ABC.TXT")}, {}}));
}

// The file grows from 4 to 40 bytes with its time put back, so the size has to be part of what is
// compared.
TEST_F(TreeChangeTest, SizeChangedTimeKept) {
    EXPECT_EQ(Run([&] { MakeFile(In("ABC.TXT"), 40, kOld); }), (Found{{}, {}, {In("ABC.TXT")}}));
}

// Seconds 6 and 7 fall into the same two-second step of a DOS file time (6 / 2 and 7 / 2 both give
// 3), so this passes only if the stamp keeps finer time.
TEST_F(TreeChangeTest, RewrittenWithTheSameSizeASecondLaterIsSeen) {
    EXPECT_EQ(Run([&] { MakeFile(In("ABC.TXT"), 4, {2001, 2, 3, 4, 5, 7}); }),
              (Found{{}, {}, {In("ABC.TXT")}}));
}

// Creating the file moves the write time of A!, which is why the folder is reported as changed
// along with its new content.
TEST_F(TreeChangeTest, NewFileInAFolderWhoseNameExtendsAnother) {
    EXPECT_EQ(Run([&] { MakeFile(In("A!\\NEW.TXT"), 1, kOld); }),
              (Found{{In("A!\\NEW.TXT")}, {}, {In("A!")}}));
}

TEST_F(TreeChangeTest, DeletedFileInAFolderThatAnotherExtends) {
    EXPECT_EQ(Run([&] { ASSERT_TRUE(::DeleteFileA(In("A\\Z.TXT").c_str())); }),
              (Found{{}, {In("A\\Z.TXT")}, {In("A")}}));
}

// N2 is created before N1 but reported after it: the order comes from the names, not from
// creation. APP counts as changed because it gained an entry.
TEST_F(TreeChangeTest, NewFolderWithContent) {
    EXPECT_EQ(
        Run([&] {
            ASSERT_TRUE(::CreateDirectoryA(In("APP\\NEW").c_str(), nullptr));
            MakeFile(In("APP\\NEW\\N2.TXT"), 1, kOld);
            MakeFile(In("APP\\NEW\\N1.TXT"), 1, kOld);
        }),
        (Found{{In("APP\\NEW"), In("APP\\NEW\\N1.TXT"), In("APP\\NEW\\N2.TXT")}, {}, {In("APP")}}));
}

// The files go first, since RemoveDirectoryA refuses a folder that is not empty. The result lists
// the folder ahead of its content.
TEST_F(TreeChangeTest, DeletedFolderWithContent) {
    EXPECT_EQ(Run([&] {
                  ASSERT_TRUE(::DeleteFileA(In("GONE\\G1.TXT").c_str()));
                  ASSERT_TRUE(::DeleteFileA(In("GONE\\G2.TXT").c_str()));
                  ASSERT_TRUE(::RemoveDirectoryA(In("GONE").c_str()));
              }),
              (Found{{}, {In("GONE"), In("GONE\\G1.TXT"), In("GONE\\G2.TXT")}, {}}));
}

// A rename keeps the write time and size, so the letter case is the one difference between the two
// pictures.
TEST_F(TreeChangeTest, CaseOnlyRenameIsNotReported) {
    EXPECT_EQ(
        Run([&] { ASSERT_TRUE(::MoveFileA(In("readme.txt").c_str(), In("README.TXT").c_str())); }),
        Found{});
}

// THING exists in both pictures, so it is changed rather than deleted and added; its content has
// no counterpart and is added. The folder's time is set after the file inside is made, or it would
// differ by itself.
TEST_F(TreeChangeTest, FileReplacedByFolder) {
    EXPECT_EQ(Run([&] {
                  ASSERT_TRUE(::DeleteFileA(In("THING").c_str()));
                  ASSERT_TRUE(::CreateDirectoryA(In("THING").c_str(), nullptr));
                  MakeFile(In("THING\\INSIDE.TXT"), 1, kOld);
                  MakeFolder(In("THING"), kOld);  // same time: the size (0) tells them apart
              }),
              (Found{{In("THING\\INSIDE.TXT")}, {}, {In("THING")}}));
}

}  // namespace
