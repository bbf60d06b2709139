// The directory snapshot, byte for byte, on real folders under Wine.

#include "core/abort.h"
#include "core/handles.h"
#include "core/io_error.h"
#include "core/locale_compare.h"
#include "files/directory_recorder.h"
#include "files/file_time_scan.h"
#include "files/shorten_path.h"
#include "files/stamp.h"
#include "tests/files/tree_fixture.h"
#include "tests/support/abort_scope.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using filetests::Entry;
using filetests::MakeFile;
using filetests::MakeFolder;
using filetests::Root;

// Each test builds a small real tree in tree_, records it through Record and checks the result
// either as raw bytes or, where stamps don't matter, as the level and name pairs of
// LevelsAndNames. A root line is '0' and the path as given; an entry line is a level character,
// four stamp bytes and the bare name.
class RecorderTest : public ::testing::Test {
protected:
    // Writes to the same snapshot_ path on each call, so a later call in a test replaces what an
    // earlier one wrote. The bytes are read back only after RecordDirectories has returned, also
    // when it was aborted on the way.
    std::string Record(core::WatchList roots, const core::StatusProc& status = nullptr) {
        files::RecordDirectories(snapshot_, std::move(roots), status);
        return testsupport::ReadFileBytes(snapshot_);
    }

    // Level character and name of every line, stamps left out.
    std::vector<std::pair<char, std::string>> LevelsAndNames(const std::string& bytes) {
        std::vector<std::pair<char, std::string>> lines;
        for (const std::string& line : testsupport::SplitCrLfLines(bytes)) {
            // Only root lines lack a stamp, so their text starts at index 1 and an entry's name at
            // index 5. An entry line shorter than five characters would make substr throw and so
            // fail the test.
            if (line[0] == '0') {
                lines.emplace_back('0', line.substr(1));
            } else {
                lines.emplace_back(line[0], line.substr(5));
            }
        }
        return lines;
    }

    testsupport::TempDir tree_;
    // The snapshot is kept outside the watched tree; inside it, the file would turn up as an entry
    // of its own recording.
    testsupport::TempDir work_;
    // Built from work_, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string snapshot_ = work_ / "Sentrx$$.$$1";
};

// README.TXT, ABC with ABC.TXT beside it, A with A! beside it, and entries
// whose names begin with "." that never show.
constexpr filetests::LocalTime kReadmeTime{1997, 6, 15, 10, 30, 20};
constexpr filetests::LocalTime kAbcTime{2001, 2, 3, 4, 5, 6};
constexpr filetests::LocalTime kInnerTime{2010, 11, 12, 13, 14, 16};
constexpr filetests::LocalTime kATime{2005, 5, 5, 5, 5, 4};

// The ASSERT in here leaves only this function when it fails; the calling test runs on and then
// fails on its comparison.
void MakeSampleTree(const testsupport::TempDir& tree) {
    MakeFile(tree / "README.TXT", 448, kReadmeTime);
    MakeFile(tree / ".profile", 3, kAbcTime);
    ASSERT_TRUE(::CreateDirectoryA((tree / "ABC").c_str(), nullptr));
    MakeFile(tree / "ABC\\inner.dat", 10, kInnerTime);
    // Both the hidden folder and the file in it must stay out of the snapshot: a name that begins
    // with a dot is neither listed nor entered.
    MakeFolder(tree / "ABC\\.cache", kInnerTime);
    MakeFile(tree / "ABC\\.cache\\kept.bin", 1, kInnerTime);
    // Comes after everything inside ABC is made, because adding entries moves the folder's write
    // time. Set earlier, kAbcTime would be lost and ABC's expected stamp would not match.
    MakeFolder(tree / "ABC", kAbcTime);
    MakeFile(tree / "ABC.TXT", 5, kAbcTime);
    MakeFolder(tree / "A!", kATime);
    MakeFile(tree / "A", 0x3000, kATime);
}

// The four stamp bytes of an entry of the sample tree: its time and size
// (a folder's size is 0).
std::string StampOf(filetests::LocalTime time, uint64_t size) {
    char stamp[4];
    // The sample times are local, while the file system reports write times in UTC, so they are
    // converted before the stamp is computed.
    files::EncodeStamp(files::StampValue(filetests::UtcOf(time), size), stamp);
    // The length is given because the four bytes are not a terminated string and a stamp may hold
    // a zero byte.
    return std::string(stamp, 4);
}

TEST_F(RecorderTest, SnapshotIsByteForByteTheHandMadeOne) {
    MakeSampleTree(tree_);
    // A folder's content follows its own line before the next sibling, so inner.dat stands between
    // ABC and ABC.TXT. Sorting whole paths by byte would put ABC.TXT first, since "." (0x2E) is
    // below "\" (0x5C).
    const std::string expected = Root(tree_.Path()) +                     //
                                 Entry('1', StampOf(kATime, 0x3000), "A") +
                                 Entry('1', StampOf(kATime, 0), "A!") +
                                 Entry('1', StampOf(kAbcTime, 0), "ABC") +
                                 Entry('2', StampOf(kInnerTime, 10), "inner.dat") +
                                 Entry('1', StampOf(kAbcTime, 5), "ABC.TXT") +
                                 Entry('1', StampOf(kReadmeTime, 448), "README.TXT");
    EXPECT_EQ(Record({tree_.Path()}), expected);
    // A second picture of the unchanged tree is the same file.
    EXPECT_EQ(Record({tree_.Path()}), expected);
}

TEST_F(RecorderTest, RootsComeInListOrderEachWithItsTree) {
    MakeSampleTree(tree_);
    const std::string sub = tree_ / "ABC";
    const std::string missing = tree_ / "NOWHERE";
    // inner.dat has level 1 here because levels count from the root it is reached through. A root
    // that does not exist still gets its line, with no entries below it.
    const std::string expected = Root(sub) + Entry('1', StampOf(kInnerTime, 10), "inner.dat") +
                                 Root(missing) + Root(tree_.Path());
    const std::string bytes = Record({sub, missing, tree_.Path()});
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    // The tree's own ABC is the first root: listed, not entered again, so
    // inner.dat is recorded once.
    const auto lines = LevelsAndNames(bytes);
    // Three root lines, inner.dat under the first root, and the five visible entries of the tree:
    // A, A!, ABC, ABC.TXT and README.TXT.
    EXPECT_EQ(lines.size(), 9u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::make_pair('1', std::string("ABC"))), 1);
    // A level 2 line for inner.dat would mean that ABC had been entered a second time from the
    // tree's root.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::make_pair('2', std::string("inner.dat"))),
              0);
}

// The file has no header or trailer: without roots there is nothing to write.
TEST_F(RecorderTest, EmptyWatchListGivesAnEmptyFile) {
    EXPECT_EQ(Record({}), "");
}

TEST_F(RecorderTest, EmptyFolderLooksLikeAFileAndDeepLevelsRise) {
    std::string path = tree_.Path();
    for (char name = 'a'; name <= 'l'; ++name) {
        path += "\\";
        path += name;
        ASSERT_TRUE(::CreateDirectoryA(path.c_str(), nullptr));
    }
    std::vector<std::pair<char, std::string>> expected = {{'0', tree_.Path()}};
    for (char name = 'a'; name <= 'l'; ++name) {
        // The level is a character counted up from '0', not a decimal number: 'a' gets '1', 'i'
        // gets '9', 'j' gets ':' and 'l', eleven further than 'a', gets '<'. The innermost folder
        // is empty and yields just its own line, with nothing to mark it as a folder.
        expected.emplace_back(static_cast<char>('1' + (name - 'a')), std::string(1, name));
    }
    // Past depth 9 the level goes on to ":", ";" and "<".
    EXPECT_EQ(expected.back().first, '<');
    EXPECT_EQ(LevelsAndNames(Record({tree_.Path()})), expected);
}

TEST_F(RecorderTest, LinkedFolderIsListedButNotEntered) {
    MakeFile(tree_ / "file.txt", 1, {2020, 1, 1, 0, 0, 0});
    ASSERT_TRUE(::CreateDirectoryA((tree_ / "sub").c_str(), nullptr));
    // The link leads back to the watched root, so entering it would list file.txt and sub again at
    // level 3, and so on downwards.
    testsupport::MakeUnixFolderLink(tree_ / "sub\\loop", tree_.Path());
    const std::vector<std::pair<char, std::string>> expected = {
        {'0', tree_.Path()}, {'1', "file.txt"}, {'1', "sub"}, {'2', "loop"}};
    EXPECT_EQ(LevelsAndNames(Record({tree_.Path()})), expected);
}

// One folder reached as a root of its own and again inside another root
// under another drive letter (Z: is Wine's view of the Linux root): its
// content is recorded once, under its own root; inside the other root it is
// an entry that is not entered. The file-time scan walks the same way.
TEST_F(RecorderTest, AFolderThatIsAnotherRootIsNotEntered) {
    const std::string outer = testsupport::ThroughDriveZ(tree_.Path());
    ASSERT_FALSE(outer.empty()) << "not running under Wine";
    ASSERT_TRUE(::CreateDirectoryA((tree_ / "inner").c_str(), nullptr));
    MakeFile(tree_ / "inner\\deep.txt", 1, {2001, 2, 3, 4, 5, 6});
    MakeFile(tree_ / "top.txt", 1, {2001, 2, 3, 4, 5, 6});
    const std::string inner = tree_ / "inner";
    using Lines = std::vector<std::pair<char, std::string>>;
    // With inner as a root of its own, deep.txt moves from level 2 under outer to level 1 under
    // inner. The two roots are spelled with different drive letters, so comparing their path texts
    // would not show that one lies in the other.
    EXPECT_EQ(
        LevelsAndNames(Record({outer, inner})),
        (Lines{{'0', outer}, {'1', "inner"}, {'1', "top.txt"}, {'0', inner}, {'1', "deep.txt"}}));
    // With one root there is no other root to meet: everything is recorded.
    EXPECT_EQ(LevelsAndNames(Record({outer})),
              (Lines{{'0', outer}, {'1', "inner"}, {'2', "deep.txt"}, {'1', "top.txt"}}));

    core::ResultList found;
    // A zero FILETIME is the earliest there is, so the start time filters nothing out and the
    // result shows purely which folders the scan walks.
    files::ScanFileTimes(found, FILETIME{}, {outer, inner}, nullptr);
    std::sort(found.begin(), found.end());  // the scan lists in the folders' own order
    // deep.txt is expected under the spelling of the inner root, not through outer, which shows by
    // which root it was reached.
    core::ResultList expected{outer + "\\inner", outer + "\\top.txt", inner + "\\deep.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(RecorderTest, StatusShowsTheWatchedFolderAndTwoLevelsBelow) {
    ASSERT_TRUE(::CreateDirectoryA((tree_ / "one").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((tree_ / "one\\two").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((tree_ / "one\\two\\three").c_str(), nullptr));
    std::vector<std::pair<std::string, std::string>> shown;
    // Collects every status call in order, so a missing, extra or repeated call fails the
    // comparison as well.
    Record({tree_.Path()}, [&](const std::string& caption, const std::string& detail) {
        shown.emplace_back(caption, detail);
    });
    // "three" lies three levels below the root: it is recorded, but no status is shown for it.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Recording directory:", files::ShortenPath(tree_.Path())},
        {"Recording directory:", files::ShortenPath(tree_ / "one")},
        {"Recording directory:", files::ShortenPath(tree_ / "one\\two")},
    };
    EXPECT_EQ(shown, expected);
}

TEST_F(RecorderTest, DriveRootIsWrittenAsGivenAndShownWithoutBackslash) {
    testsupport::AbortAfterChecks abort(1);  // the root starts, its listing does not
    std::vector<std::string> details;
    const std::string bytes = Record({"c:\\"}, [&](const std::string&, const std::string& detail) {
        details.push_back(detail);
    });
    // The trailing backslash belongs to the root as given and stays in the snapshot; only the
    // status text drops it.
    EXPECT_EQ(bytes, "0c:\\\r\n");
    EXPECT_EQ(details, std::vector<std::string>{"c:"});
}

TEST_F(RecorderTest, AbortKeepsTheEntriesGatheredAndListsNoFurther) {
    MakeSampleTree(tree_);
    {
        // Checks: the root, the watched folder; ABC's own check answers true.
        testsupport::AbortAfterChecks abort(2);
        // ABC is listed but inner.dat is missing, as the abort came before ABC was read. ABC.TXT
        // and README.TXT were already gathered with their folder and are still written.
        const std::vector<std::pair<char, std::string>> expected = {
            {'0', tree_.Path()}, {'1', "A"},       {'1', "A!"},
            {'1', "ABC"},        {'1', "ABC.TXT"}, {'1', "README.TXT"}};
        // The tree is passed twice so that a second '0' line would show if recording went on to
        // the next root after the abort.
        EXPECT_EQ(LevelsAndNames(Record({tree_.Path(), tree_.Path()})), expected);
        // Recording does not clear the flag, so it can still be read after RecordDirectories has
        // returned.
        EXPECT_EQ(core::AbortFlag(), -1);
    }
    {
        testsupport::AbortAfterChecks abort(0);  // before the first root
        EXPECT_EQ(Record({tree_.Path()}), "");
    }
}

TEST_F(RecorderTest, SnapshotThatCannotBeCreatedRaisesTheIoError) {
    // The parent folder is never made, so creating the snapshot must fail.
    const std::string badPath = work_ / "no such folder\\Sentrx$$.$$1";
    // Caught by hand because both the message and the path carried by the error are checked.
    try {
        files::RecordDirectories(badPath, {tree_.Path()}, nullptr);
        FAIL() << "no error raised";
    } catch (const core::IoError& error) {
        EXPECT_STREQ(error.what(), "Invalid filename");
        EXPECT_EQ(error.Path(), badPath);
    }
}

}  // namespace

namespace {

// The order in which the file system lists a folder's entries.
std::vector<std::string> EnumerationOrder(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    core::FindHandle find(::FindFirstFileA((folder + "\\*").c_str(), &data));
    // A folder that cannot be listed gives an empty list, which the caller's check on the number
    // of names turns into a failure.
    if (!find) return names;
    do {
        // Drops "." and ".." along with other names that begin with a dot, which the recorder
        // leaves out too.
        if (data.cFileName[0] != '.') names.push_back(data.cFileName);
    } while (::FindNextFileA(find.Get(), &data));
    return names;
}

TEST_F(RecorderTest, NamesEqualButForCaseBecomeOneEntryPerKind) {
    // Possible only in a case-sensitive folder, made here on the Linux side.
    const std::string folder = testsupport::UnixPath(tree_.Path());
    ASSERT_FALSE(folder.empty());
    // The three files get 1, 2 and 3 bytes, so a size alone tells which spelling a stamp came
    // from.
    testsupport::RunUnixShell("cd '" + folder +
                              "' && printf 1 > dup.txt && printf 22 > DUP.TXT && "
                              "printf 333 > Dup.Txt && mkdir dup.TXT.d && mkdir DUP.TXT.D");
    const std::vector<std::string> order = EnumerationOrder(tree_.Path());
    ASSERT_EQ(order.size(), 5u);
    // The listing order of the file system is not fixed, so the expected spelling is looked up at
    // run time instead of being written into the test.
    auto foundFirst = [&](const std::vector<std::string>& spellings) {
        for (const std::string& name : order) {
            if (std::find(spellings.begin(), spellings.end(), name) != spellings.end()) return name;
        }
        return std::string();
    };
    auto foundLast = [&](const std::vector<std::string>& spellings) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (std::find(spellings.begin(), spellings.end(), *it) != spellings.end()) return *it;
        }
        return std::string();
    };
    // The order must match the sizes written by the shell script, since the position in this list
    // plus one is used as the file's size below.
    const std::vector<std::string> files = {"dup.txt", "DUP.TXT", "Dup.Txt"};
    const std::vector<std::string> folders = {"dup.TXT.d", "DUP.TXT.D"};
    const std::string bytes = Record({tree_.Path()});
    const auto lines = LevelsAndNames(bytes);
    // Five entries shrink to two lines, each with the spelling that the listing gave first.
    const std::vector<std::pair<char, std::string>> expected = {
        {'0', tree_.Path()}, {'1', foundFirst(files)}, {'1', foundFirst(folders)}};
    EXPECT_EQ(lines, expected);

    // The stamp is that of the file found last: its size is its name's position + 1.
    const size_t lastSize =
        std::find(files.begin(), files.end(), foundLast(files)) - files.begin() + 1;
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    ASSERT_TRUE(::GetFileAttributesExA((tree_ / foundLast(files)).c_str(), GetFileExInfoStandard,
                                       &attributes));
    // Makes sure the attributes were read from that very spelling and not from one of its
    // siblings, whose write time could differ.
    EXPECT_EQ(attributes.nFileSizeLow, lastSize);
    const std::string fileLine = testsupport::SplitCrLfLines(bytes)[1];
    char stamp[4];
    files::EncodeStamp(files::StampValue(attributes.ftLastWriteTime, lastSize), stamp);
    EXPECT_EQ(fileLine.substr(1, 4), std::string(stamp, 4));
}

}  // namespace

namespace {

TEST_F(RecorderTest, EntriesComeInLocaleOrderWhateverTheirNames) {
    // No name begins with a dot, which would be left out, and no two differ only in case, which
    // would be merged into one entry. Either would make the recorded list shorter than this one.
    std::vector<std::string> names = {"zebra",
                                      "Zulu.txt",
                                      "co-op",
                                      "coop",
                                      "coopt",
                                      "it's",
                                      "its",
                                      "_under",
                                      "~tilde",
                                      "a b",
                                      "a!",
                                      "a.b",
                                      "a1",
                                      "A10",
                                      "a2",
                                      "\xC3\x84pfel",
                                      "Apfel",
                                      "apfelmus",
                                      "\xC3\xA9t\xC3\xA9",
                                      "ete",
                                      "Ezra",
                                      "$$$",
                                      "[x]",
                                      "{y}",
                                      "+plus",
                                      "=eq",
                                      "0zero"};
    for (const std::string& name : names) testsupport::WriteFileBytes(tree_ / name, "");
    std::vector<std::string> recorded;
    for (const auto& [level, name] : LevelsAndNames(Record({tree_.Path()}))) {
        // Leaves out the root line; all the files lie directly in the root, so every entry has
        // level 1.
        if (level == '1') recorded.push_back(name);
    }
    // The expected order comes from LocaleSort itself, not from a fixed list, so the test requires
    // the recorder to agree with that function under whatever locale it runs.
    core::LocaleSort(names);
    EXPECT_EQ(recorded, names);
}

}  // namespace
