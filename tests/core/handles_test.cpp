/*
 * Checks that the handle owners close what they hold once, hand it on when moved or released, and
 * know an empty handle of their kind.
 */
#include "core/handles.h"

#include <gtest/gtest.h>

namespace {

// Ask soon after the close: Windows may give the same handle value to an object opened later.
bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != 0;
}

TEST(UniqueHandle, ClosesOnceAndMovesOwnership) {
    HANDLE raw = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        core::KernelHandle first(raw);
        core::KernelHandle second(std::move(first));
        // Reading the moved-from owner is intended: if it still held the handle, both owners would
        // close it at the end of the block.
        EXPECT_FALSE(first.Valid());
        EXPECT_EQ(second.Get(), raw);
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw));
}

TEST(UniqueHandle, ResetClosesTheOldHandleAndReleaseGivesItUp) {
    HANDLE a = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE b = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    core::KernelHandle owner(a);
    owner.Reset(b);
    EXPECT_FALSE(IsOpen(a));
    HANDLE released = owner.Release();
    EXPECT_FALSE(owner.Valid());
    // After Release the owner no longer closes the handle, so the test must.
    EXPECT_TRUE(IsOpen(released));
    ::CloseHandle(released);
}

TEST(UniqueHandle, EachKindKnowsItsInvalidValue) {
    EXPECT_FALSE(core::FileHandle(INVALID_HANDLE_VALUE).Valid());
    EXPECT_FALSE(core::FindHandle().Valid());
    EXPECT_FALSE(core::RegKey().Valid());
    core::RegKey key;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, key.Receive()),
              ERROR_SUCCESS);
    EXPECT_TRUE(key.Valid());
}

}  // namespace
