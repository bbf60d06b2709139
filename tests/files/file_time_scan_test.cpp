// The file-time scan on real folders under Wine.
//
// A copy that keeps its old write time is found through its new creation
// time; Wine reports a file's creation time as its write time and does not
// keep one that is set, so that case can be shown on Windows only.

#include "files/file_time_scan.h"
#include "core/abort.h"
#include "files/shorten_path.h"
#include "tests/files/tree_fixture.h"
#include "tests/support/abort_scope.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_link.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using filetests::OneSecondAgo;
using filetests::Sorted;

using filetests::MakeFile;
using filetests::MakeFolder;
using Lines = std::vector<std::string>;

// Far earlier than the start times taken from the clock, so entries stamped with it count as old.
constexpr filetests::LocalTime kOld = {2001, 2, 3, 4, 5, 6};

// Gives lines.size() when the line is absent, so callers test for presence by comparing with
// size().
size_t IndexOf(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

class FileTimeScanTest : public ::testing::Test {
protected:
    // An old tree, then the start, then what an installer adds.
    FILETIME MakeTreeAroundStart() {
        ::CreateDirectoryA(In("OLDDIR").c_str(), nullptr);
        MakeFile(In("OLDDIR\\OLD.TXT"), 1, kOld);
        MakeFile(In("OLD.DAT"), 1, kOld);
        // Set after the files are made, because creating them moves the folder's time.
        MakeFolder(In("OLDDIR"), kOld);
        // Taken a second back, so that what is written from here on is strictly later than the
        // start.
        const FILETIME start = OneSecondAgo();
        testsupport::WriteFileBytes(In("OLDDIR\\NEW.TXT"), "new");
        MakeFolder(In("OLDDIR"), kOld);  // only the new file counts here
        ::CreateDirectoryA(In("NEWDIR").c_str(), nullptr);
        testsupport::WriteFileBytes(In("NEWDIR\\INNER.TXT"), "new");
        ::CreateDirectoryA(In("NEWDIR\\SUB").c_str(), nullptr);
        testsupport::WriteFileBytes(In("NEWDIR\\SUB\\DEEP.TXT"), "new");
        ::CreateDirectoryA(In(".CACHE").c_str(), nullptr);
        // The dot rule applies to folders: this file must stay out of the result because .CACHE is
        // not entered, while the file .CONFIG below is listed like any other.
        testsupport::WriteFileBytes(In(".CACHE\\HIDDEN.TXT"), "new");
        testsupport::WriteFileBytes(In(".CONFIG"), "new");
        return start;
    }

    std::string In(const char* relative) { return tree_ / relative; }

    testsupport::TempDir tree_;
};

// Covers what is listed, and that a folder comes before its content. OLDDIR itself is old and
// absent, but the new file inside it is found, so an old folder is still entered.
TEST_F(FileTimeScanTest, ListsWhatIsNewerThanTheStartFolderFirstSkippingDotFolders) {
    const FILETIME start = MakeTreeAroundStart();
    core::ResultList found = {"already there"};
    files::ScanFileTimes(found, start, {tree_.Path()}, nullptr);

    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), "already there");  // appended to, not emptied
    found.erase(found.begin());
    // Both sides are sorted because the order of siblings is not part of this check; the order
    // that matters is tested below.
    EXPECT_EQ(Sorted(found),
              Sorted({In("OLDDIR\\NEW.TXT"), In("NEWDIR"), In("NEWDIR\\INNER.TXT"),
                      In("NEWDIR\\SUB"), In("NEWDIR\\SUB\\DEEP.TXT"), In(".CONFIG")}));
    // The equality above has shown that both lines are present, so an index equal to size() cannot
    // make these comparisons pass.
    EXPECT_LT(IndexOf(found, In("NEWDIR")), IndexOf(found, In("NEWDIR\\INNER.TXT")));
    EXPECT_LT(IndexOf(found, In("NEWDIR\\SUB")), IndexOf(found, In("NEWDIR\\SUB\\DEEP.TXT")));
}

// The limit is exclusive. The root folder was changed just now by creating the file, yet it is not
// in the result: roots are searched, not listed.
TEST_F(FileTimeScanTest, ATimeEqualToTheStartIsNotLater) {
    MakeFile(In("EDGE.TXT"), 1, kOld);
    FILETIME written = filetests::UtcOf(kOld);
    core::ResultList found;
    files::ScanFileTimes(found, written, {tree_.Path()}, nullptr);
    EXPECT_EQ(found, Lines{});

    // The low half comes first in both ULARGE_INTEGER and FILETIME. Going through the 64-bit value
    // lets the subtraction borrow from the high half.
    ULARGE_INTEGER earlier{{written.dwLowDateTime, written.dwHighDateTime}};
    // One tick, 100 ns, is enough to make the file later than the start.
    earlier.QuadPart -= 1;
    files::ScanFileTimes(found, {earlier.LowPart, earlier.HighPart}, {tree_.Path()}, nullptr);
    EXPECT_EQ(found, Lines{In("EDGE.TXT")});
}

// The status names the folders that are entered, whether new or not: OLDDIR appears although it is
// old, and .CACHE does not. The expected paths go through ShortenPath because the status shows
// them shortened.
TEST_F(FileTimeScanTest, StatusShowsEveryFolderAtEveryDepth) {
    const FILETIME start = MakeTreeAroundStart();
    Lines details;
    core::ResultList found;
    files::ScanFileTimes(found, start, {tree_.Path()},
                         [&](const std::string& caption, const std::string& detail) {
                             EXPECT_EQ(caption, "Time-checking directory:");
                             details.push_back(detail);
                         });
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details.front(), files::ShortenPath(tree_.Path()));
    EXPECT_EQ(Sorted(details),
              Sorted({files::ShortenPath(tree_.Path()), files::ShortenPath(In("OLDDIR")),
                      files::ShortenPath(In("NEWDIR")), files::ShortenPath(In("NEWDIR\\SUB"))}));
}

// The link leads back to the top of the tree, so a scan that entered it would go round in a
// circle.
TEST_F(FileTimeScanTest, LinkedFolderIsNotEntered) {
    ::CreateDirectoryA(In("sub").c_str(), nullptr);
    const FILETIME start = OneSecondAgo();
    testsupport::WriteFileBytes(In("sub\\NEW.TXT"), "new");
    testsupport::MakeUnixFolderLink(In("sub\\loop"), tree_.Path());
    core::ResultList found;
    files::ScanFileTimes(found, start, {tree_.Path()}, nullptr);
    // The link itself may be listed; what must not appear is a path that passes through it.
    for (const std::string& line : found)
        EXPECT_EQ(line.find("\\loop\\"), std::string::npos) << line;
    // Shows that the folder holding the link was scanned, so the loop above did not pass on an
    // empty result.
    EXPECT_NE(IndexOf(found, In("sub\\NEW.TXT")), found.size());
}

TEST_F(FileTimeScanTest, RootsInOrderAndAbortStopsAfterTheCurrentRoot) {
    testsupport::TempDir second;
    const FILETIME start = OneSecondAgo();
    testsupport::WriteFileBytes(In("ONE.TXT"), "new");
    testsupport::WriteFileBytes(second / "TWO.TXT", "new");
    const std::string missing = tree_ / "NOWHERE";

    core::ResultList found;
    // The missing root adds nothing and does not keep the later ones from being scanned.
    files::ScanFileTimes(found, start, {missing, tree_.Path(), second.Path()}, nullptr);
    EXPECT_EQ(found, (Lines{In("ONE.TXT"), second / "TWO.TXT"}));

    // The first check already reports the abort, yet ONE.TXT is still listed: the current root is
    // finished and the next one is not begun.
    testsupport::AbortAfterChecks abort(0);
    // Needed because the scan appends to the list it is given.
    found.clear();
    files::ScanFileTimes(found, start, {tree_.Path(), second.Path()}, nullptr);
    EXPECT_EQ(found, Lines{In("ONE.TXT")});
    EXPECT_EQ(core::AbortFlag(), -1);
}

// The root's trailing backslash must be dropped before a name is joined, or paths would begin with
// "c:\\" and two backslashes. The whole drive is scanned, so the test looks for its own file among
// whatever else is new.
TEST_F(FileTimeScanTest, DriveRootShowsAsCColonAndEntriesAsCColonBackslash) {
    char temp[MAX_PATH];
    ASSERT_NE(::GetTempPathA(MAX_PATH, temp), 0u);
    // The file lies in the temporary folder, so a scan of drive C can find it only if that folder
    // is on C.
    ASSERT_TRUE(temp[0] == 'C' || temp[0] == 'c') << "the temporary folder is not on drive C:";
    const FILETIME start = OneSecondAgo();
    testsupport::WriteFileBytes(In("ON-C.TXT"), "new");
    Lines details;
    core::ResultList found;
    files::ScanFileTimes(
        found, start, {"c:\\"},
        [&](const std::string&, const std::string& detail) { details.push_back(detail); });
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details.front(), "c:");
    // The scan keeps the root's spelling. Cutting two characters removes the drive and colon of
    // the temporary path, and the lower-case "c:" takes their place.
    const std::string expected = "c:" + In("ON-C.TXT").substr(2);
    EXPECT_NE(IndexOf(found, expected), found.size()) << expected;
}

}  // namespace
