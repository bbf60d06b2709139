// sentrix-cli as a user runs it: a separate process, its output and exit code.

#include "tests/support/console_run.h"

#include <gtest/gtest.h>

namespace {

testsupport::ProgramRun Cli(const std::string& arguments) {
    return testsupport::RunProgram("\"" + testsupport::BuiltProgram("sentrix-cli.exe") + "\" " +
                                   arguments);
}

TEST(SentrixCli, HelpListsUsageAndExitsZero) {
    auto run = Cli("--help");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_NE(run.out.find("Usage: sentrix-cli COMMAND"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(SentrixCli, CommandHelpPrintsThatCommandsUsageAndExitsZero) {
    for (const char* arguments : {"track --help", "record-dirs --help", "track --watch x -h"}) {
        auto run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 0u) << arguments;
        const std::string command =
            std::string(arguments).substr(0, std::string(arguments).find(' '));
        EXPECT_EQ(run.out.rfind("Usage: sentrix-cli " + command + " ", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find("compare-registry"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // After "--" a help option belongs to the install program.
    auto run = Cli("track --watch Z:\\nonexistent-folder -- x.exe --help");
    EXPECT_EQ(run.exitCode, 2u);
}

TEST(SentrixCli, VersionPrintsOneLine) {
    auto run = Cli("--version");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, "sentrix-cli " SENTRIX_VERSION "\r\n");
}

TEST(SentrixCli, UsageErrorsGiveAReasonTheUsageAndExitTwo) {
    struct Case {
        const char* arguments;
        const char* reason;
    };
    const Case cases[] = {
        {"", "sentrix-cli: no command given\r\n"},
        {"frobnicate x", "sentrix-cli: unknown command 'frobnicate'\r\n"},
    };
    for (const Case& c : cases) {
        auto run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 2u) << c.arguments;
        EXPECT_EQ(run.err.rfind(c.reason, 0), 0u) << run.err;
        EXPECT_NE(run.err.find("Usage: sentrix-cli COMMAND"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
