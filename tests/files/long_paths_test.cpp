// Entries past the 260-character limit and down to the deepest level, recorded,
// compared and scanned on real folders under Wine.

#include "core/long_path.h"
#include "core/text.h"
#include "files/directory_comparer.h"
#include "files/directory_recorder.h"
#include "files/file_time_scan.h"
#include "tests/files/tree_fixture.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using filetests::OneSecondAgo;
using filetests::Sorted;

using filetests::MakeFile;
using filetests::MakeFolder;
using filetests::SetWriteTime;
using Lines = std::vector<std::string>;

constexpr filetests::LocalTime kOld = {2001, 2, 3, 4, 5, 6};

// `folder` + "\" + a name of `letter`s, so that the whole has `length` characters.
std::string PathOfLength(const std::string& folder, size_t length, char letter) {
    EXPECT_GT(length, folder.size() + 1);
    return folder + "\\" + std::string(length - folder.size() - 1, letter);
}

// Level character and name of every entry line, root lines left out.
std::vector<std::pair<char, std::string>> Entries(const std::string& snapshot) {
    std::vector<std::pair<char, std::string>> entries;
    for (const std::string& line :
         testsupport::SplitCrLfLines(testsupport::ReadFileBytes(snapshot))) {
        if (line[0] != '0') entries.emplace_back(line[0], line.substr(5));
    }
    return entries;
}

// Folders whose own paths have 259, 260 and 261 characters, each holding a
// file; files of those lengths; and a file 25 folders deep under long names
// whose path has 1,100 characters. All with old times.
class LongPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t length : {259, 260, 261}) {
            const std::string folder = PathOfLength(tree_.Path(), length, 'd');
            MakeFolder(folder, kOld);
            MakeFile(folder + "\\f.txt", 1, kOld);
            MakeFolder(folder, kOld);
            files_.push_back(folder + "\\f.txt");
            files_.push_back(PathOfLength(tree_.Path(), length, 'f'));
            MakeFile(files_.back(), 1, kOld);
        }
        deepest_ = tree_.Path();
        for (int depth = 1; depth <= 25; ++depth) {
            deepest_ += "\\" + std::string(40, static_cast<char>('a' + depth % 26));
            MakeFolder(deepest_, kOld);
        }
        deepFile_ = PathOfLength(deepest_, 1100, 'x');
        MakeFile(deepFile_, 1, kOld);
        files_.push_back(deepFile_);
        SetFolderTimes();
    }

    // Adding a file moves its folder's write time; put every folder's back.
    void SetFolderTimes() {
        for (std::string folder = deepest_; folder.size() > tree_.Path().size();
             folder.resize(folder.rfind('\\'))) {
            SetWriteTime(folder, kOld);
        }
        for (size_t length : {259, 260, 261}) {
            SetWriteTime(PathOfLength(tree_.Path(), length, 'd'), kOld);
        }
    }

    testsupport::TempDir tree_;
    testsupport::TempDir work_;
    std::vector<std::string> files_;
    std::string deepest_;
    std::string deepFile_;
};

TEST_F(LongPathTest, EntriesAtEveryLengthAreRecordedAndTheirChangesFound) {
    ASSERT_EQ(deepFile_.size(), 1100u);
    const std::string before = work_ / "Sentrx$$.$$1";
    const std::string after = work_ / "Sentrx$$.$$2";
    files::RecordDirectories(before, {tree_.Path()}, nullptr);
    // Six entries at the root, three files in its folders, 25 folders and a file.
    const auto entries = Entries(before);
    EXPECT_EQ(entries.size(), 6u + 3u + 25u + 1u);
    const std::pair<char, std::string> deepEntry('0' + 26,
                                                 std::string(core::FileNamePart(deepFile_)));
    EXPECT_NE(std::find(entries.begin(), entries.end(), deepEntry), entries.end());

    for (const std::string& file : files_) MakeFile(file, 2, kOld);
    const std::string added = PathOfLength(deepest_, 1100, 'y');
    MakeFile(added, 1, kOld);
    SetFolderTimes();
    files::RecordDirectories(after, {tree_.Path()}, nullptr);

    core::ResultList addedList, deletedList, changedList;
    files::CompareDirectories(before, after, addedList, deletedList, changedList, nullptr);
    EXPECT_EQ(addedList, Lines{added});
    EXPECT_EQ(deletedList, Lines{});
    EXPECT_EQ(Sorted(changedList), Sorted(files_));
}

TEST_F(LongPathTest, TheFileTimeScanFindsEntriesAtEveryLength) {
    const FILETIME start = OneSecondAgo();
    for (const std::string& file : files_) testsupport::WriteFileBytes(file, "new");
    const std::string added = PathOfLength(deepest_, 1100, 'y');
    testsupport::WriteFileBytes(added, "new");
    SetFolderTimes();

    core::ResultList found;
    files::ScanFileTimes(found, start, {tree_.Path()}, nullptr);
    Lines expected = files_;
    expected.push_back(added);
    EXPECT_EQ(Sorted(found), Sorted(expected));
}

// The same through sentrix-cli, as a user runs it.
TEST_F(LongPathTest, TheReportNamesTheDeepEntries) {
    const std::string cli = "\"" + testsupport::BuiltProgram("sentrix-cli.exe") + "\" ";
    const std::string before = work_ / "Sentrx$$.$$1";
    const std::string after = work_ / "Sentrx$$.$$2";
    auto run =
        testsupport::RunProgram(cli + "record-dirs \"" + before + "\" \"" + tree_.Path() + "\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    MakeFile(deepFile_, 2, kOld);
    run = testsupport::RunProgram(cli + "record-dirs \"" + after + "\" \"" + tree_.Path() + "\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    run = testsupport::RunProgram(cli + "compare-dirs \"" + before + "\" \"" + after + "\"");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, testsupport::JoinCrLfLines({"FILES CHANGED: (1)", deepFile_, ""}));
}

// One-letter folders 300 levels deep, with a file at levels 207, 208 and
// 301. The level byte ends at 0xFF, level 207: a folder there is listed and
// not entered, by the recorder and the scan alike.
class DeepestLevelTest : public ::testing::Test {
protected:
    static constexpr int kDeepestLevel = 0xFF - '0';

    void MakeTree() {
        std::string folder = tree_.Path();
        for (int level = 1; level <= 300; ++level) {
            folder += "\\a";
            ASSERT_TRUE(::CreateDirectoryW(core::LongPath(folder).c_str(), nullptr)) << level;
            folders_.push_back(folder);
        }
        for (int level : {kDeepestLevel, kDeepestLevel + 1, 301}) {
            testsupport::WriteFileBytes(FolderAt(level - 1) + "\\f", "");
        }
    }

    const std::string& FolderAt(int level) const { return folders_[level - 1]; }

    testsupport::TempDir tree_;
    testsupport::TempDir work_;
    Lines folders_;
};

TEST_F(DeepestLevelTest, RecorderListsLevel207AndEntersNothingThere) {
    ASSERT_EQ(kDeepestLevel, 207);
    MakeTree();
    const std::string snapshot = work_ / "Sentrx$$.$$1";
    files::RecordDirectories(snapshot, {tree_.Path()}, nullptr);
    std::vector<std::pair<char, std::string>> expected;
    for (int level = 1; level <= kDeepestLevel; ++level) {
        expected.emplace_back(static_cast<char>('0' + level), "a");
    }
    expected.emplace_back('\xFF', "f");
    EXPECT_EQ(Entries(snapshot), expected);
}

TEST_F(DeepestLevelTest, ScanGoesAsDeepAsTheRecorderAndNoDeeper) {
    const FILETIME start = OneSecondAgo();
    MakeTree();
    core::ResultList found;
    files::ScanFileTimes(found, start, {tree_.Path()}, nullptr);
    Lines expected(folders_.begin(), folders_.begin() + kDeepestLevel);
    expected.push_back(FolderAt(kDeepestLevel - 1) + "\\f");
    EXPECT_EQ(Sorted(found), Sorted(expected));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), FolderAt(1));            // a folder before its content
    EXPECT_GT(FolderAt(kDeepestLevel).size(), 260u);  // found only through the long form
}

}  // namespace
