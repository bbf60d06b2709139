// Names the 8-bit calls misread: folders ending in a dot or a blank, names
// holding line breaks, a relative root of three characters; and which
// reparse points a walk enters.

#include "core/handles.h"
#include "core/long_path.h"
#include "files/directory_comparer.h"
#include "files/directory_recorder.h"
#include "files/file_time_scan.h"
#include "files/folder_entries.h"
#include "tests/files/tree_fixture.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

using filetests::OneSecondAgo;
using filetests::Sorted;

using Lines = std::vector<std::string>;

// Each folder of the watched root with the names of its own entries.
std::map<std::string, Lines> ContentByFolder(const std::string& snapshot) {
    std::map<std::string, Lines> content;
    std::string folder;
    for (const std::string& line :
         testsupport::SplitCrLfLines(testsupport::ReadFileBytes(snapshot))) {
        if (line[0] == '1') {
            folder = line.substr(5);
            content[folder];
        } else if (line[0] == '2') {
            content[folder].push_back(line.substr(5));
        }
    }
    return content;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

testsupport::ProgramRun Cli(const std::string& arguments, const std::string& currentDir = "") {
    return testsupport::RunProgram(
        Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " " + arguments, currentDir);
}

constexpr DWORD kLinkAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

unsigned long long Ticks(FILETIME time) {
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

class OddNamesTest : public ::testing::Test {
protected:
    // Runs `script` in the watched folder on the Linux side.
    void Unix(const std::string& script) {
        const std::string folder = testsupport::UnixPath(tree_.Path());
        ASSERT_FALSE(folder.empty());
        testsupport::RunUnixShell("cd '" + folder + "' && " + script);
    }

    std::string In(const std::string& relative) const { return tree_ / relative; }

    testsupport::TempDir tree_;
    testsupport::TempDir work_;
    std::string before_ = work_ / "Sentrx$$.$$1";
    std::string after_ = work_ / "Sentrx$$.$$2";
};

// The 8-bit calls drop a dot or blank at the end of a name, so "dir." and
// "dir " were read as "dir".
TEST_F(OddNamesTest, FoldersEndingInADotOrABlankAreTheirOwn) {
    Unix(
        "mkdir dir 'dir.' 'dir ' && printf 1 > dir/in-dir && printf 1 > 'dir./in-dot' && "
        "printf 1 > 'dir /in-blank'");
    files::RecordDirectories(before_, {tree_.Path()}, nullptr);
    const std::map<std::string, Lines> expected = {
        {"dir", {"in-dir"}}, {"dir.", {"in-dot"}}, {"dir ", {"in-blank"}}};
    EXPECT_EQ(ContentByFolder(before_), expected);

    const FILETIME start = OneSecondAgo();
    testsupport::WriteFileBytes(In("dir.\\new"), "new");
    testsupport::WriteFileBytes(In("dir \\new"), "new");
    EXPECT_FALSE(testsupport::FileExists(In("dir\\new")));
    files::RecordDirectories(after_, {tree_.Path()}, nullptr);
    core::ResultList added, deleted, changed;
    files::CompareDirectories(before_, after_, added, deleted, changed, nullptr);
    EXPECT_EQ(Sorted(added), Sorted({In("dir.\\new"), In("dir \\new")}));
    EXPECT_EQ(deleted, Lines{});

    core::ResultList found;
    files::ScanFileTimes(found, start, {tree_.Path()}, nullptr);
    for (const char* expectedLine : {"dir.\\new", "dir \\new"}) {
        EXPECT_NE(std::find(found.begin(), found.end(), In(expectedLine)), found.end())
            << expectedLine;
    }
    EXPECT_EQ(std::find(found.begin(), found.end(), In("dir\\new")), found.end());
}

// A Linux name may hold CR and LF; in the snapshot and the report they are
// blanks, so that no name can add lines of its own. (Wine lists such names
// but opens none of them, so a folder named so shows no content.)
TEST_F(OddNamesTest, LineBreaksInNamesBecomeBlanks) {
    const FILETIME start = OneSecondAgo();
    // The script reaches the shell through a Windows command line: \" is a quote.
    Unix(
        "printf 1 > \\\"$(printf 'evil\\r\\nFILES CHANGED (1)')\\\" && "
        "mkdir \\\"$(printf 'two\\nlines')\\\"");
    files::RecordDirectories(before_, {tree_.Path()}, nullptr);
    const std::map<std::string, Lines> expected = {{"evil  FILES CHANGED (1)", {}},
                                                   {"two lines", {}}};
    EXPECT_EQ(ContentByFolder(before_), expected);

    core::ResultList found;
    files::ScanFileTimes(found, start, {tree_.Path()}, nullptr);
    EXPECT_EQ(Sorted(found), Sorted({In("evil  FILES CHANGED (1)"), In("two lines")}));

    // The report as a user gets it: one line per entry.
    auto run = Cli("record-dirs " + Quoted(after_) + " " + Quoted(tree_.Path()));
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    testsupport::WriteFileBytes(before_, "0" + tree_.Path() + "\r\n");
    run = Cli("compare-dirs " + Quoted(before_) + " " + Quoted(after_));
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out,
              testsupport::JoinCrLfLines({"FILES AND DIRECTORIES ADDED: (2)",
                                          In("evil  FILES CHANGED (1)"), In("two lines"), ""}));
}

// A root of three characters is a drive root only in the form X:\; a
// relative "abc" was listed as "ab".
TEST_F(OddNamesTest, RelativeRootOfThreeCharactersIsListedWhole) {
    const FILETIME start = OneSecondAgo();
    ASSERT_TRUE(::CreateDirectoryA(In("ab").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(In("abc").c_str(), nullptr));
    testsupport::WriteFileBytes(In("ab\\in-ab"), "1");
    testsupport::WriteFileBytes(In("abc\\in-abc"), "1");

    auto run = Cli("record-dirs " + Quoted(before_) + " abc", tree_.Path());
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    const Lines lines = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(before_));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0abc");
    EXPECT_EQ(lines[1].substr(5), "in-abc");

    run = Cli("scan-times " + std::to_string(Ticks(start)) + " abc", tree_.Path());
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, testsupport::JoinCrLfLines(
                           {"FILES AND DIRECTORIES ADDED OR CHANGED: (1)", "abc\\in-abc", ""}));
}

// Only name surrogates stand for a tree elsewhere; a Linux symbolic link,
// which Wine shows with the reparse attribute and no tag, counts as one.
TEST(LinkedFolder, OnlyNameSurrogatesAndUntaggedReparsePointsAreLinks) {
    struct Case {
        DWORD attributes;
        DWORD tag;
        bool link;
    };
    constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
    constexpr DWORD kReparse = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    const Case cases[] = {
        {kFolder, 0, false},
        {kFolder, IO_REPARSE_TAG_SYMLINK, false},  // no reparse attribute: the tag means nothing
        {kReparse, IO_REPARSE_TAG_SYMLINK, true},
        {kReparse, IO_REPARSE_TAG_MOUNT_POINT, true},  // junctions and mount points
        {kReparse, 0xA000001D, true},                  // a Linux symbolic link (WSL)
        {kReparse, 0, true},                           // Wine's Linux symbolic link
        {kReparse, 0x9000001A, false},                 // a cloud-file placeholder
        {kReparse, IO_REPARSE_TAG_DEDUP, false},       // a deduplicated folder
        {FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, false},  // a file is never entered
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAW entry{};
        entry.dwFileAttributes = c.attributes;
        entry.dwReserved0 = c.tag;
        EXPECT_EQ(files::IsLinkedFolder(entry), c.link) << std::hex << c.attributes << " " << c.tag;
    }
}

// What Wine gives for a Linux symbolic link to a folder: the reparse
// attribute and no tag. Taken for a link, it is listed and not entered, so a
// link back up the tree cannot loop (the recorder's and the scan's own tests).
TEST_F(OddNamesTest, WineShowsALinuxFolderLinkAsAnUntaggedReparsePoint) {
    testsupport::MakeUnixFolderLink(In("up"), tree_.Path());
    WIN32_FIND_DATAW data;
    core::FindHandle find(::FindFirstFileW(core::LongPath(In("up")).c_str(), &data));
    ASSERT_TRUE(find.Valid());
    EXPECT_EQ(data.dwFileAttributes & kLinkAttributes, kLinkAttributes);
    EXPECT_TRUE(files::IsLinkedFolder(data)) << std::hex << data.dwReserved0;
}

}  // namespace
