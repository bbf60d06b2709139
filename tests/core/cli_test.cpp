// sentrix-cli as a user runs it: a separate process, its output and exit code.

#include "core/file_exists.h"
#include "tests/support/console_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The program's path is quoted so that blanks in it do not split it. Empty arguments leave just
// the program name and a blank.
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
    // The last case has the help option after another option and its value: it must still win over
    // running the command.
    for (const char* arguments : {"track --help", "record-dirs --help", "track --watch x -h"}) {
        auto run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 0u) << arguments;
        // The command is the first word: "track --watch x -h" gives "track".
        const std::string command =
            std::string(arguments).substr(0, std::string(arguments).find(' '));
        // rfind with position 0 matches only at the very start of the output. The blank after the
        // command keeps a longer command name from matching.
        EXPECT_EQ(run.out.rfind("Usage: sentrix-cli " + command + " ", 0), 0u) << run.out;
        // Another command's name here would mean that more than this command's own usage was
        // printed.
        EXPECT_EQ(run.out.find("compare-registry"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // After "--" a help option belongs to the install program.
    auto run = Cli("track --watch Z:\\nonexistent-folder -- x.exe --help");
    // An exit code of 0 would mean that track had taken the --help for itself.
    EXPECT_EQ(run.exitCode, 2u);
}

// One rule for "--" in every command that takes options: it ends them, it is
// never an option's value, and what follows it is taken as it stands.
TEST(SentrixCli, DoubleDashEndsTheOptionsOfEveryCommand) {
    // The programs run with this folder as their current one, so the relative name in the last
    // case lands here and can be checked after the loop.
    testsupport::TempDir dir;
    struct Case {
        std::string arguments;
        unsigned long exitCode;
        std::string says;  // on standard error
    };
    // An option that needs a value must refuse "--" instead of swallowing it. For track, a "--"
    // with nothing after it and no "--" at all end in the same message.
    const Case cases[] = {
        {"track --report -- x.exe", 2, "track: --report needs a value"},
        {"track --no-ini --", 2, "track: no install program after '--'"},
        {"track --no-ini", 2, "track: no install program after '--'"},
        {"before --report --", 2, "before: --report needs a value"},
        {"before --no-ini -- x.exe", 2, "before: takes no install program"},
        {"after --report -- x.rpt", 2, "after: --report needs a value"},
        {"after -- x.rpt", 2, "after: takes no install program"},
        {"record-registry --ignore -- x", 2, "record-registry: --ignore needs a BRANCH"},
        {"record-registry --full-data -- x", 2, "record-registry: --full-data needs a FILE"},
        {"record-registry x -- y", 2, "record-registry: unexpected argument 'y'"},
        {"record-registry --bogus x", 2, "record-registry: unknown option '--bogus'"},
        // After "--", a name that looks like an option is the snapshot's.
        {"record-registry --ignore HKEY_LOCAL_MACHINE -- --snapshot", 0, ""},
    };
    // The checks inside the loop do not stop it, so one wrong case does not hide the others.
    for (const Case& c : cases) {
        auto run = testsupport::RunProgram(
            "\"" + testsupport::BuiltProgram("sentrix-cli.exe") + "\" " + c.arguments, dir.Path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        if (c.says.empty()) {
            EXPECT_EQ(run.err, "") << c.arguments;
        } else {
            // Only the start is compared, since more text may follow the reason. The CR LF pins
            // down where the reason ends.
            EXPECT_EQ(run.err.rfind("sentrix-cli: " + c.says + "\r\n", 0), 0u) << run.err;
        }
    }
    // The file shows that the name after "--" was used as a file name and not merely let through
    // as an option.
    EXPECT_TRUE(core::IsExistingFile(dir / "--snapshot"));
}

TEST(SentrixCli, VersionPrintsOneLine) {
    auto run = Cli("--version");
    EXPECT_EQ(run.exitCode, 0u);
    // The version macro must be a string literal, as it is joined to its neighbours at compile
    // time.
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
        // Reason and usage go to standard error, so a caller who redirects the output of a failed
        // call gets an empty file.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
