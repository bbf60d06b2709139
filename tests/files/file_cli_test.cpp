// record-dirs, compare-dirs and scan-times as a user runs them.

#include "tests/files/tree_fixture.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using filetests::MakeFile;
using filetests::MakeFolder;

constexpr filetests::LocalTime kOld = {2001, 2, 3, 4, 5, 6};

// Runs the built program and returns its exit code and output. The program path is quoted here;
// the arguments go in as they are, so callers quote paths themselves.
testsupport::ProgramRun Cli(const std::string& arguments) {
    return testsupport::RunProgram("\"" + testsupport::BuiltProgram("sentrix-cli.exe") + "\" " +
                                   arguments);
}

// Keeps a path with blanks together as one argument.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

class FileCliTest : public ::testing::Test {
protected:
    std::string In(const char* relative) { return tree_ / relative; }

    testsupport::TempDir tree_;
    // Kept apart from tree_, so that the snapshots do not turn up as new files in the tree being
    // recorded.
    testsupport::TempDir work_;
    std::string before_ = work_ / "Sentrx$$.$$1";
    std::string after_ = work_ / "Sentrx$$.$$2";
};

// System files are filtered from the added and changed lists but not from the deleted one.
// PAGEFILE.SYS is new and SYSTEM.DAT grows from 1 to 2 bytes, yet both are missing from the
// output, while the deleted USER.DAT is printed. The counts are those after filtering.
TEST_F(FileCliTest, CompareDirsPrintsTheDiskBlockWithoutSystemFilesInAddedAndChanged) {
    MakeFile(In("USER.DAT"), 1, kOld);
    MakeFile(In("KEEP.TXT"), 1, kOld);
    MakeFile(In("EDIT.TXT"), 1, kOld);
    MakeFile(In("SYSTEM.DAT"), 1, kOld);
    auto record = Cli("record-dirs " + Quoted(before_) + " " + Quoted(tree_.Path()));
    ASSERT_EQ(record.exitCode, 0u) << record.err;
    EXPECT_EQ(record.out, "");

    ASSERT_TRUE(::DeleteFileA(In("USER.DAT").c_str()));
    MakeFile(In("EDIT.TXT"), 2, kOld);
    MakeFile(In("SYSTEM.DAT"), 2, kOld);
    MakeFile(In("NEW.TXT"), 1, kOld);
    MakeFile(In("PAGEFILE.SYS"), 1, kOld);
    record = Cli("record-dirs " + Quoted(after_) + " " + Quoted(tree_.Path()));
    ASSERT_EQ(record.exitCode, 0u) << record.err;

    auto run = Cli("compare-dirs " + Quoted(before_) + " " + Quoted(after_));
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, testsupport::JoinCrLfLines({
                           "FILES AND DIRECTORIES ADDED: (1)",
                           In("NEW.TXT"),
                           "",
                           "FILES AND DIRECTORIES DELETED: (1)",
                           In("USER.DAT"),
                           "",
                           "FILES CHANGED: (1)",
                           In("EDIT.TXT"),
                           "",
                       }));

    // A snapshot against itself: finding no change is a success, with exit code 0.
    run = Cli("compare-dirs " + Quoted(after_) + " " + Quoted(after_));
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, "NO CHANGES IN TRACKED DISKS\r\n\r\n");
}

TEST_F(FileCliTest, ScanTimesPrintsTheFileTimeBlock) {
    MakeFile(In("OLD.TXT"), 1, kOld);
    // MakeFile takes local times, so the start is converted to UTC from a local time as well;
    // otherwise the time zone would shift the limit.
    const FILETIME start = filetests::UtcOf({2020, 1, 1, 0, 0, 0});
    // The command takes the start as one decimal number of 100 ns ticks, put together from the two
    // 32-bit halves. Widening the high half before the shift keeps its bits.
    const unsigned long long startTicks =
        (static_cast<unsigned long long>(start.dwHighDateTime) << 32) | start.dwLowDateTime;
    MakeFile(In("NEW.TXT"), 1, {2021, 1, 1, 0, 0, 0});
    // Newer than the start like NEW.TXT, but dropped as a system file, so the count stays at 1.
    MakeFile(In("WIN386.SWP"), 1, {2021, 1, 1, 0, 0, 0});

    auto run = Cli("scan-times " + std::to_string(startTicks) + " " + Quoted(tree_.Path()));
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, testsupport::JoinCrLfLines(
                           {"FILES AND DIRECTORIES ADDED OR CHANGED: (1)", In("NEW.TXT"), ""}));

    // 10,000,000 ticks make a second, so this adds 732 days and moves the start to 2 January 2022,
    // later than the 2021 files. The ull suffix is needed because the product does not fit in 32
    // bits.
    run = Cli("scan-times " + std::to_string(startTicks + 10'000'000ull * 86400 * 366 * 2) + " " +
              Quoted(tree_.Path()));
    EXPECT_EQ(run.out, "NO CHANGES IN TRACKED DISKS\r\n\r\n");
}

// Covers missing and surplus arguments, a number with trailing letters, a negative number and a
// start without a folder. Usage errors end with 2, while failures during the work end with 1.
TEST_F(FileCliTest, WrongArgumentsAreUsageErrors) {
    const std::string cases[] = {
        "record-dirs",
        "record-dirs " + Quoted(before_),
        "compare-dirs " + Quoted(before_),
        "compare-dirs a b c",
        "scan-times",
        "scan-times 12x " + Quoted(tree_.Path()),
        "scan-times -5 " + Quoted(tree_.Path()),
        "scan-times 123",
    };
    for (const std::string& arguments : cases) {
        auto run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 2u) << arguments;
        EXPECT_NE(run.err.find("Usage: sentrix-cli"), std::string::npos) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

// The message gives the program, the path and the cause. Neither snapshot exists here, and the
// first one is named.
TEST_F(FileCliTest, SnapshotThatCannotBeReadOrWrittenFailsWithTheCause) {
    auto run = Cli("compare-dirs " + Quoted(before_) + " " + Quoted(after_));
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.err, "sentrix-cli: " + before_ + ": File not found\r\n");
    EXPECT_EQ(run.out, "");

    // The folder "missing" is not there, so the snapshot file cannot be created in it.
    const std::string unwritable = work_ / "missing\\snap";
    run = Cli("record-dirs " + Quoted(unwritable) + " " + Quoted(tree_.Path()));
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.err, "sentrix-cli: " + unwritable + ": Invalid filename\r\n");
}

TEST_F(FileCliTest, ASnapshotOverwrittenWithRandomBytesIsRefusedByName) {
    MakeFile(In("a.txt"), 1, kOld);
    ASSERT_EQ(Cli("record-dirs " + Quoted(after_) + " " + Quoted(tree_.Path())).exitCode, 0u);
    // The other snapshot is valid, so the message must name this one; nothing may reach the
    // standard output before the refusal.
    testsupport::WriteFileBytes(before_, testsupport::RandomBytes(8192, 12));
    auto run = Cli("compare-dirs " + Quoted(before_) + " " + Quoted(after_));
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.err, "sentrix-cli: " + before_ + ": Stored directory data is corrupted\r\n");
    EXPECT_EQ(run.out, "");
}

}  // namespace
