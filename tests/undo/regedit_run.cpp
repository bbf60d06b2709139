/*
 * Starts the registry editor on one file and blocks until it ends.
 */
#include "tests/undo/regedit_run.h"

#include "core/handles.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace undotest {

void ImportWithRegedit(const std::string& regFile) {
    // The quotes keep a path with spaces as one argument.
    std::string commandLine = "regedit.exe /s \"" + regFile + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &info))
        << "cannot start regedit: error " << ::GetLastError();
    core::KernelHandle process(info.hProcess);
    core::KernelHandle thread(info.hThread);
    // The wait is limited to two minutes. A failed ASSERT leaves only this function, so the caller
    // continues.
    ASSERT_EQ(::WaitForSingleObject(process.Get(), 120000), WAIT_OBJECT_0) << "regedit did not end";
}

}  // namespace undotest
