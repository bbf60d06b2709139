// How the registry recorder ends when it cannot finish: a file it cannot
// create, a file it cannot write, and an abort.

#include "core/io_error.h"
#include "registry/registry_recorder.h"
#include "tests/support/abort_scope.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/message_capture.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

Lines Record(const testsupport::TempDir& dir) {
    registry::RecordRegistry(dir / "snap", "", {}, {});
    return testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "snap"));
}

TEST(RecorderFailure, FileThatCannotBeCreatedRaisesWithoutAMessage) {
    testsupport::TempDir dir;
    testsupport::MessageCapture messages;
    try {
        registry::RecordRegistry(dir / "no folder" + "\\REG$$$$$", ".$$1", {}, {});
        ADD_FAILURE() << "no failure";
    } catch (const core::IoError& e) {
        EXPECT_STREQ(e.what(), "Invalid filename");
    }
    EXPECT_TRUE(messages.messages.empty());
}

// Z:\dev\full takes the file but refuses every write with "disk full".
TEST(RecorderFailure, WriteFailureShowsTheErrorBoxAndIsRaisedAgain) {
    testsupport::MessageCapture messages;
    try {
        registry::RecordRegistry("Z:\\dev\\full", "", {}, {});
        ADD_FAILURE() << "no failure";
    } catch (const core::IoError& e) {
        EXPECT_STREQ(e.what(), "Disk full");
    }
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "An error occurred. email Z:\\dev\\full to Kestrelworks technical support");
}

// Every key line that the abort left unvisited stays, with nothing below it,
// and the file ends with the second root line.
TEST(RecorderFailure, AbortLeavesTheKeyLinesOfUnvisitedKeysAndBothRoots) {
    testsupport::TempDir dir;
    Lines whole = Record(dir);
    Lines topKeys;  // the key lines directly below HKEY_USERS
    for (const std::string& line : whole) {
        if (line == "00HKEY_LOCAL_MACHINE") break;
        if (line.rfind("10", 0) == 0) topKeys.push_back(line);
    }
    ASSERT_GE(topKeys.size(), 2u);

    testsupport::AbortAfterChecks abort(2);  // the root and its first subkey are recorded
    Lines aborted = Record(dir);
    EXPECT_EQ(aborted.front(), "00HKEY_USERS");
    EXPECT_EQ(aborted.back(), "00HKEY_LOCAL_MACHINE");
    Lines abortedTopKeys;
    for (const std::string& line : aborted) {
        if (line.rfind("10", 0) == 0) abortedTopKeys.push_back(line);
    }
    EXPECT_EQ(abortedTopKeys, topKeys);
    // After the first subkey's key line, only key lines: the second check stopped everything.
    auto second = std::find(aborted.begin(), aborted.end(), topKeys[1]);
    for (auto line = second; line != aborted.end(); ++line) {
        EXPECT_EQ((*line)[1], '0') << *line;
    }
    EXPECT_LT(aborted.size(), whole.size());
}

TEST(RecorderFailure, AbortAtTheFirstCheckLeavesOnlyTheRootLines) {
    testsupport::TempDir dir;
    testsupport::AbortAfterChecks abort(0);
    EXPECT_EQ(Record(dir), (Lines{"00HKEY_USERS", "00HKEY_LOCAL_MACHINE"}));
}

}  // namespace
