// The launcher starting a real program (launch_probe.exe, which writes down its
// command line, current folder and own path) and watching it end.

#include "tracking/platform/launcher.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/platform/install_job.h"
#include "tracking/platform/proc_done_thread.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <sstream>
#include <stdexcept>

namespace {

using testsupport::TempDir;

constexpr unsigned long kEndTimeoutMs = 60000;

TEST(BuildCommandLine, QuotesAPathWithBlanksAndAppendsParametersAsTyped) {
    struct Case {
        const char* program;
        const char* parameters;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\SETUP\\SETUP.EXE", "", "C:\\SETUP\\SETUP.EXE"},
        {"C:\\SETUP\\SETUP.EXE", "/s", "C:\\SETUP\\SETUP.EXE /s"},
        {"setup.exe", "a  \"b c\" ", "setup.exe a  \"b c\" "},
        {"C:\\Program Files\\Acme\\setup.exe", "/s", "\"C:\\Program Files\\Acme\\setup.exe\" /s"},
        {"C:\\Program Files\\Acme\\setup.exe", "", "\"C:\\Program Files\\Acme\\setup.exe\""},
        {"\"C:\\Program Files\\Acme\\setup.exe\"", "/q",
         "\"C:\\Program Files\\Acme\\setup.exe\" /q"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tracking::BuildCommandLine(c.program, c.parameters), c.expected) << c.program;
    }
}

TEST(LaunchFolder, FolderPartWithoutQuotes) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\SETUP\\SETUP.EXE", "C:\\SETUP\\"},
        {"setup.exe", ""},
        {"A:setup.exe", "A:"},
        {"\"C:\\Program Files\\Acme\\setup.exe\"", "C:\\Program Files\\Acme\\"},
    };
    for (const auto& [program, folder] : cases) EXPECT_EQ(tracking::LaunchFolder(program), folder);
}

struct ProbeReport {
    std::string commandLine;
    std::string folder;
    std::string self;
};

// The probe's three lines from `path`.
ProbeReport ReadProbeReport(const std::string& path) {
    std::istringstream lines(testsupport::ReadFileBytes(path));
    ProbeReport report;
    std::getline(lines, report.commandLine);
    std::getline(lines, report.folder);
    std::getline(lines, report.self);
    return report;
}

// A folder holding a copy of the probe; the probe reports to a file of the test's.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::SetEnvironmentVariableA("SENTRIX_PROBE_OUT", reportPath.c_str()));
    }
    void TearDown() override { ::SetEnvironmentVariableA("SENTRIX_PROBE_OUT", nullptr); }

    // Copies the probe to `relativePath` below the folder and returns its full path.
    std::string PlaceProbe(const std::string& relativePath) {
        const std::string target = dir / relativePath;
        ::CreateDirectoryA(std::string(tracking::LaunchFolder(target)).c_str(), nullptr);
        EXPECT_TRUE(::CopyFileA(testsupport::BuiltProgram("launch_probe.exe").c_str(),
                                target.c_str(), FALSE))
            << target;
        return target;
    }

    // Launches, waits for the completion notice and returns what the probe saw.
    ProbeReport LaunchAndWait(const std::string& program, const std::string& parameters) {
        tracking::FinishSignal finished;
        EXPECT_TRUE(tracking::LaunchInstaller(program, parameters, finished.Notice()))
            << program << ": " << ::GetLastError();
        EXPECT_TRUE(finished.Wait(kEndTimeoutMs));
        return ReadProbeReport(reportPath);
    }

    TempDir dir;
    std::string reportPath = dir / "probe-report.txt";
};

TEST_F(LaunchTest, StartsTheProgramInItsOwnFolderWithAndWithoutParameters) {
    const std::string program = PlaceProbe("setup\\SETUP.EXE");
    const std::string parameterCases[] = {"", "/s", "/dir=\"C:\\a b\"  -x"};
    for (const std::string& parameters : parameterCases) {
        ::DeleteFileA(reportPath.c_str());
        const ProbeReport report = LaunchAndWait(program, parameters);
        EXPECT_EQ(report.commandLine, parameters.empty() ? program : program + " " + parameters);
        EXPECT_EQ(report.folder, dir / "setup");
        EXPECT_EQ(report.self, program);
    }
}

// Unquoted, "<dir>\My Apps\setup.exe" would start the decoy "<dir>\My.exe".
TEST_F(LaunchTest, PathWithABlankStartsThatProgramNotItsPrefix) {
    PlaceProbe("My.exe");
    const std::string program = PlaceProbe("My Apps\\setup.exe");
    for (const std::string& typed : {program, "\"" + program + "\""}) {
        ::DeleteFileA(reportPath.c_str());
        const ProbeReport report = LaunchAndWait(typed, "/q");
        EXPECT_EQ(report.self, program);
        EXPECT_EQ(report.commandLine, "\"" + program + "\" /q");
        EXPECT_EQ(report.folder, dir / "My Apps");
    }
}

TEST_F(LaunchTest, NoticeComesOnlyAfterTheProcessHasEnded) {
    const std::string program = PlaceProbe("setup.exe");
    const std::string release = dir / "release";
    tracking::FinishSignal finished;
    ASSERT_TRUE(
        tracking::LaunchInstaller(program, "--wait-for \"" + release + "\"", finished.Notice()));
    EXPECT_FALSE(finished.Wait(500));
    testsupport::WriteFileBytes(release, "");
    EXPECT_TRUE(finished.Wait(kEndTimeoutMs));
}

// A notice that throws on the watch thread must not end the program: the
// failure goes to the run's failure handler, or, without one, the notice is
// given again with no exit code so that nobody waits in vain.
TEST_F(LaunchTest, AFailingNoticeIsHandedOnNotLetLoose) {
    const std::string program = PlaceProbe("setup.exe");
    for (bool withHandler : {true, false}) {
        SCOPED_TRACE(withHandler ? "with a failure handler" : "without one");
        tracking::FinishSignal handed;
        std::string failureText;
        std::atomic<int> notices{0};
        tracking::ProcessNotice notice = [&, done = handed.Notice()](auto exitCode) {
            if (++notices == 1) throw std::runtime_error("Disk full");
            done(exitCode);
        };
        tracking::WatchFailure failed;
        if (withHandler) {
            failed = [&, done = handed.Notice()](std::exception_ptr failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& e) {
                    failureText = e.what();
                }
                done(std::nullopt);
            };
        }
        ASSERT_TRUE(tracking::LaunchInstaller(program, "", notice, nullptr, failed));
        ASSERT_TRUE(handed.Wait(kEndTimeoutMs));
        EXPECT_EQ(failureText, withHandler ? "Disk full" : "");
        EXPECT_EQ(notices.load(), withHandler ? 1 : 2);
        EXPECT_FALSE(handed.ExitCode().has_value());
    }
}

// An installer that starts another program and ends: the notice comes at once,
// while the job still holds the other program until it ends too.
TEST_F(LaunchTest, JobWaitsForEveryProcessTheInstallerStarted) {
    const std::string program = PlaceProbe("setup.exe");
    const std::string release = dir / "release";
    tracking::InstallJob job;
    tracking::FinishSignal finished;
    ASSERT_TRUE(
        tracking::LaunchInstaller(program, "--spawn \"" + release + "\"", finished.Notice(), &job));
    EXPECT_TRUE(finished.Wait(kEndTimeoutMs));
    EXPECT_EQ(ReadProbeReport(reportPath).self, program);
    EXPECT_EQ(job.ActiveProcesses(), 1u);
    EXPECT_FALSE(job.WaitUntilEmpty(300));
    EXPECT_TRUE(testsupport::FileExists(reportPath + ".child"));

    testsupport::WriteFileBytes(release, "");
    EXPECT_TRUE(job.WaitUntilEmpty(kEndTimeoutMs));
    EXPECT_EQ(job.ActiveProcesses(), 0u);
}

TEST_F(LaunchTest, FailedStartLeavesTheCodeAndStartsNoWatch) {
    testsupport::WriteFileBytes(dir / "readme.txt", "not a program\r\n");
    struct Case {
        std::string program;
        DWORD expectedCode;  // 0: any failure code
    };
    const Case cases[] = {
        {dir / "missing.exe", ERROR_FILE_NOT_FOUND},
        {dir / "no folder\\setup.exe", 0},
        {dir / "readme.txt", 0},
    };
    for (const Case& c : cases) {
        tracking::FinishSignal finished;
        ::SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(tracking::LaunchInstaller(c.program, "/s", finished.Notice())) << c.program;
        const DWORD code = ::GetLastError();
        if (c.expectedCode) {
            EXPECT_EQ(code, c.expectedCode) << c.program;
        }
        EXPECT_NE(code, 0u) << c.program;
        EXPECT_NE(tracking::FailedLaunchMessage(code, c.program), "") << c.program << " " << code;
        EXPECT_FALSE(finished.Wait(0));
    }
    EXPECT_FALSE(testsupport::FileExists(reportPath));
}

TEST(FailedLaunchMessage, SystemTextWithTheProgramAsInsert) {
    const std::string program = "C:\\SETUP\\SETUP.EXE";
    const std::string notFound = tracking::FailedLaunchMessage(ERROR_FILE_NOT_FOUND, program);
    EXPECT_NE(notFound, "");
    EXPECT_EQ(notFound.find_first_of("\r\n"), std::string::npos) << notFound;

    // A message with a %1 insert names the program.
    const std::string badFormat = tracking::FailedLaunchMessage(ERROR_BAD_EXE_FORMAT, program);
    EXPECT_NE(badFormat.find(program), std::string::npos) << badFormat;
    EXPECT_EQ(badFormat.find("%1"), std::string::npos) << badFormat;

    // No text for a code the system does not know.
    EXPECT_EQ(tracking::FailedLaunchMessage(0x2000ABCD, program), "");

    // What the user reads names the program, says it did not start, and why.
    EXPECT_EQ(tracking::FailedLaunchText(0x2000ABCD, program),
              program + " cannot be started: error 536914893");
    EXPECT_EQ(tracking::FailedLaunchText(ERROR_FILE_NOT_FOUND, program),
              program + " cannot be started: " + notFound + " (error 2)");
}

// The retry for a program that demands administrator rights goes through the
// shell; it must start the same program with the same parameters and folder.
TEST_F(LaunchTest, ElevatedStartKeepsParametersFolderAndHandle) {
    const std::string program = PlaceProbe("My Apps\\setup.exe");
    core::KernelHandle process = tracking::StartElevated(program, "/s -x");
    ASSERT_TRUE(process) << ::GetLastError();
    ASSERT_EQ(::WaitForSingleObject(process.Get(), kEndTimeoutMs), WAIT_OBJECT_0);
    const ProbeReport report = ReadProbeReport(reportPath);
    EXPECT_EQ(report.self, program);
    EXPECT_NE(report.commandLine.find("/s -x"), std::string::npos) << report.commandLine;
    EXPECT_EQ(report.folder, dir / "My Apps");
}

}  // namespace
