/*
 * Checks how an abort request becomes a lasting flag, and that a message box can be captured
 * instead of waiting for a user. The scope and capture objects stand in for the pump and the box
 * while they live.
 */
#include "core/abort.h"
#include "core/message_box.h"
#include "tests/support/abort_scope.h"
#include "tests/support/message_capture.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(AbortRequested, AnswersFalseWhileNothingAsksForAnEnd) {
    testsupport::AbortAfterChecks scope(3);
    EXPECT_FALSE(core::AbortRequested());
    EXPECT_FALSE(core::AbortRequested());
    EXPECT_EQ(core::AbortFlag(), 0);
    EXPECT_EQ(scope.checks, 2);  // the pump ran at every check
}

TEST(AbortRequested, AnEndRequestSetsTheFlagForGood) {
    // With a limit of 1 the first check still answers false; the second finds the request and sets
    // the flag to -1.
    testsupport::AbortAfterChecks scope(1);
    EXPECT_FALSE(core::AbortRequested());
    EXPECT_TRUE(core::AbortRequested());
    EXPECT_EQ(core::AbortFlag(), -1);
    scope.limit = 100;  // the pump no longer asks for an end...
    EXPECT_TRUE(core::AbortRequested());  // ...but the flag stays
    EXPECT_EQ(core::AbortFlag(), -1);
}

TEST(AbortRequested, TheFlagAloneIsEnough) {
    testsupport::AbortAfterChecks scope(100);
    // The limit of 100 keeps the pump from asking, so a true answer can come only from the flag.
    core::SetAbortFlag();
    EXPECT_TRUE(core::AbortRequested());
}

TEST(MessageBoxHook, CapturedInTests) {
    testsupport::MessageCapture capture;
    EXPECT_EQ(core::ShowMessageBox("text", "caption", MB_ICONERROR), IDOK);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text, "text");
    EXPECT_EQ(capture.messages[0].caption, "caption");
    EXPECT_EQ(capture.messages[0].flags, static_cast<unsigned>(MB_ICONERROR));
}

}  // namespace
