/*
 * Provokes real file failures and checks the text, code and path that the thrown IoError carries.
 * FailureText turns a failure into its text for the first tests; the last one asks for the texts
 * of codes directly, without causing the failures.
 */
#include "core/handles.h"
#include "core/io_error.h"
#include "core/text_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

using testsupport::TempDir;

namespace {

// Only an IoError is caught; any other exception leaves the function and fails the test. An action
// that succeeds gives "no failure", which matches none of the expected texts.
std::string FailureText(const std::function<void()>& action) {
    try {
        action();
    } catch (const core::IoError& e) {
        return e.what();
    }
    return "no failure";
}

TEST(IoError, RealFailuresGiveTheTextOfTheirCause) {
    TempDir dir;
    std::string folder = dir / "folder";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    std::string locked = dir / "locked.txt";
    // Share mode 0 refuses every other open while this handle lives, which is what the two
    // "locked" checks below need. Being declared after dir, it is closed before dir is destroyed.
    core::FileHandle lock(::CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock.Valid());

    EXPECT_EQ(FailureText([&] { core::TextReader{dir / "missing.txt"}; }), "File not found");
    // A missing folder on the way gives a different text from a missing file: "Invalid filename",
    // the same as for characters that Windows forbids in names.
    EXPECT_EQ(FailureText([&] { core::TextWriter{dir / "no\\such\\folder.txt"}; }),
              "Invalid filename");
    // Windows refuses to open a folder as an ordinary file with access denied.
    EXPECT_EQ(FailureText([&] { core::TextWriter{folder}; }), "File access denied");
    EXPECT_EQ(FailureText([&] { core::TextWriter{locked}; }), "another program holds it open");
    EXPECT_EQ(FailureText([&] { core::TextReader{locked}; }), "another program holds it open");
    EXPECT_EQ(FailureText([&] { core::TextWriter{dir / "bad<name>.txt"}; }), "Invalid filename");
}

TEST(IoError, ReadOnlyFileRefusesTheWriter) {
    TempDir dir;
    std::string readOnly = dir / "readonly.txt";
    testsupport::WriteFileBytes(readOnly, "x");
    ASSERT_TRUE(::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        // Wine maps the attribute to the Unix write bit, which root ignores.
        core::FileHandle probe(::CreateFileA(readOnly.c_str(), GENERIC_WRITE, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // If the probe could open the file for writing, the attribute has no effect here and the
        // check below would fail without telling anything about TextWriter.
        if (probe) GTEST_SKIP() << "this platform lets the write through (root under Wine)";
    }
    EXPECT_EQ(FailureText([&] { core::TextWriter{readOnly}; }), "File access denied");
}

TEST(IoError, CarriesTheCodeAndThePath) {
    TempDir dir;
    try {
        core::TextReader reader(dir / "missing.txt");
        // Reached only when the constructor did not throw; without it the test would pass with
        // nothing checked.
        FAIL() << "opened a missing file";
    } catch (const core::IoError& e) {
        EXPECT_EQ(e.Code(), static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(e.Path(), dir / "missing.txt");
    }
}

TEST(IoError, TextsOfTheOtherCauses) {
    EXPECT_EQ(core::IoErrorText(ERROR_TOO_MANY_OPEN_FILES), "Too many open files");
    EXPECT_EQ(core::IoErrorText(ERROR_HANDLE_EOF), "Read beyond end of file");
    EXPECT_EQ(core::IoErrorText(ERROR_DISK_FULL), "Disk full");
    // The system has two codes for a full disk, and both must give the same text.
    EXPECT_EQ(core::IoErrorText(ERROR_HANDLE_DISK_FULL), "Disk full");
    EXPECT_EQ(core::IoErrorText(ERROR_FILENAME_EXCED_RANGE), "the name is too long");
    EXPECT_EQ(core::IoErrorText(ERROR_LOCK_VIOLATION), "another program holds it open");
    // A code without a text of its own is shown by its number.
    EXPECT_EQ(core::IoErrorText(1117), "I/O error 1117");
}

}  // namespace
