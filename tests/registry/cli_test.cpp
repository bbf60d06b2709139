// sentrix-cli record-registry and compare-registry, run as a user runs them.

#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Runs the built command-line program as a separate process and checks what a caller can observe:
// exit code, standard output, standard error and the snapshot file. Each test prepares registry
// keys or hand-written snapshot files, passes one argument string through the helper below and
// compares the captured text exactly or by fragment. Exit code 0 means the command ran, 1 that it
// failed, 2 that its arguments were wrong.
testsupport::ProgramRun Cli(const std::string& arguments) {
    return testsupport::RunProgram("\"" + testsupport::BuiltProgram("sentrix-cli.exe") + "\" " +
                                   arguments);
}

// Escapes nothing, so the text must not contain a quote or end in a backslash.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

TEST(RegistryCli, RecordWritesExactlyTheNamedFileAndUpperCasesIgnoredBranches) {
    testsupport::ScopedRegistryKey branch(HKEY_LOCAL_MACHINE, testsupport::TestKeyName("cli"));
    // The data carries its own terminating null, which the snapshot leaves out: the line expected
    // below is "53x".
    branch.SetValue("Skip", "v", REG_SZ, std::string("x") + '\0');
    branch.SetValue("Keep", "v", REG_SZ, std::string("x") + '\0');
    testsupport::TempDir dir;
    const std::string full = "HKEY_LOCAL_MACHINE\\" + branch.Path();

    // The root and the last key are given in lower case, while the key was created as "Skip"; the
    // match depends on folding case.
    auto run = Cli("record-registry " + Quoted(dir / "snapshot.registry") + " --ignore " +
                   Quoted("hkey_local_machine\\" + branch.Path() + "\\skip"));
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "");
    Lines lines =
        testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "snapshot.registry"));
    // An ignored key keeps its own line, "30Skip", but loses its value. substr(9) drops
    // "SOFTWARE\", since a key line holds only the last name.
    EXPECT_EQ(testsupport::BranchLines(lines, full),
              (Lines{"20" + branch.Path().substr(9), "30Keep", "41v", "53x", "30Skip"}));
}

TEST(RegistryCli, ComparePrintsTheRegistryBlockAsTheReportDoes) {
    testsupport::TempDir dir;
    // The first character is the depth, the second the kind: "21v" names a value of A, and "331"
    // holds its text "1".
    const Lines before = {"00HKEY_USERS", "00HKEY_LOCAL_MACHINE", "10A", "21v", "331", "10Gone"};
    const Lines after = {
        "00HKEY_USERS", "00HKEY_LOCAL_MACHINE", "10A", "21v", "332", "21w", "33new", "10New"};
    testsupport::WriteFileBytes(dir / "b", testsupport::JoinCrLfLines(before));
    testsupport::WriteFileBytes(dir / "a", testsupport::JoinCrLfLines(after));

    auto same = Cli("compare-registry " + Quoted(dir / "b") + " " + Quoted(dir / "b"));
    EXPECT_EQ(same.exitCode, 0u) << same.err;
    EXPECT_EQ(same.out, "NO CHANGES IN Registry\r\n\r\n");

    auto changed = Cli("compare-registry " + Quoted(dir / "b") + " " + Quoted(dir / "a"));
    EXPECT_EQ(changed.exitCode, 0u) << changed.err;
    // One changed value counts as 2, because its key path and its message are separate list lines.
    // No values were deleted, so that section is absent.
    EXPECT_EQ(changed.out, testsupport::JoinCrLfLines({
                               "REGISTRY KEYS ADDED: (1)",
                               "HKEY_LOCAL_MACHINE\\New",
                               "",
                               "REGISTRY KEYS DELETED: (1)",
                               "HKEY_LOCAL_MACHINE\\Gone",
                               "",
                               "REGISTRY KEY VALUES CHANGED: (2)",
                               "HKEY_LOCAL_MACHINE\\A",
                               "Value \"v\": from \"1\" to \"2\"",
                               "",
                               "REGISTRY KEY VALUES ADDED: (1)",
                               "HKEY_LOCAL_MACHINE\\A\\w=\"new\"",
                               "",
                           }));
}

TEST(RegistryCli, FailuresGoToStandardErrorWithExitOne) {
    testsupport::TempDir dir;
    // The file ends on a value name with no data line after it.
    testsupport::WriteFileBytes(dir / "b", testsupport::JoinCrLfLines({"00HKEY_USERS", "11v"}));

    auto corrupted = Cli("compare-registry " + Quoted(dir / "b") + " " + Quoted(dir / "b"));
    EXPECT_EQ(corrupted.exitCode, 1u);
    EXPECT_EQ(corrupted.err,
              "sentrix-cli: " + (dir / "b") + ": Stored Registry data is corrupted\r\n");
    EXPECT_EQ(corrupted.out, "");

    // Where drive Z: is the Unix root, as Wine sets up by default, this is /dev/full, which
    // refuses every write.
    auto full = Cli("record-registry Z:\\dev\\full");
    EXPECT_EQ(full.exitCode, 1u);
    EXPECT_EQ(full.err,
              "Sentrix: An error occurred. email Z:\\dev\\full to Kestrelworks technical "
              "support\r\nsentrix-cli: Z:\\dev\\full: Disk full\r\n");
}

TEST(RegistryCli, WrongArgumentsAreUsageErrors) {
    for (const char* arguments :
         {"record-registry", "record-registry a b", "record-registry a --ignore",
          "record-registry a --ignore --", "compare-registry a"}) {
        auto run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 2u) << arguments;
        // The usage of the command that was given.
        const std::string command =
            std::string(arguments).substr(0, std::string(arguments).find(' '));
        // The trailing space makes the whole command name match.
        EXPECT_NE(run.err.find("Usage: sentrix-cli " + command + " "), std::string::npos)
            << run.err;
    }
}

}  // namespace
