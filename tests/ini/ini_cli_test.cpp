// sentrix-cli's INI commands, run as a user runs them.

#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// The program path is quoted here, so blanks in it do not split the command line. The arguments
// are passed on as they are, and the caller has to quote each path.
testsupport::ProgramRun Cli(const std::string& arguments) {
    return testsupport::RunProgram("\"" + testsupport::BuiltProgram("sentrix-cli.exe") + "\" " +
                                   arguments);
}

// Text that ends in a backslash does not belong here: under the usual Windows argument rules, a
// backslash before the closing quote makes that quote part of the argument.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

TEST(IniCommands, RecordAndCompareAWatchedSystemIni) {
    TempDir dir;
    ::CreateDirectoryA((dir / "before").c_str(), nullptr);
    ::CreateDirectoryA((dir / "after").c_str(), nullptr);
    // Both files are called SYSTEM.INI and sit in folders of their own, because the snapshot takes
    // its name from the INI file. The suffix alone then keeps SYSTEM.$$1 and SYSTEM.$$2 apart in
    // the shared work folder.
    WriteFileBytes(dir / "before\\SYSTEM.INI",
                   "[boot]\r\nshell=progman.exe\r\n[386Enh]\r\ndevice=A.386\r\n");
    WriteFileBytes(dir / "after\\SYSTEM.INI",
                   "[boot]\r\nshell=Explorer.exe\r\n[386Enh]\r\ndevice=A.386\r\ndevice=B.386\r\n"
                   "[New]\r\nk=1\r\n");
    for (const char* phase : {"before", "after"}) {
        const std::string ini = dir / (std::string(phase) + "\\SYSTEM.INI");
        // The conversion to std::string makes this a comparison of text; two plain char pointers
        // would be compared by address.
        const std::string suffix = phase == std::string("before") ? ".$$1" : ".$$2";
        auto run = Cli("record-ini " + Quoted(ini) + " " + Quoted(dir.Path()) + " " + suffix);
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        run = Cli("record-devices " + Quoted(ini) + " " + Quoted(dir / ("DEV" + suffix)));
        EXPECT_EQ(run.exitCode, 0u) << run.err;
    }
    // The snapshot is sorted, so [386Enh] comes before [boot] although the file has them the other
    // way round.
    EXPECT_EQ(ReadFileBytes(dir / "SYSTEM.$$1"),
              "[386Enh]\r\n[386Enh]device=A.386\r\n[boot]\r\n[boot]shell=progman.exe\r\n");
    EXPECT_EQ(ReadFileBytes(dir / "DEV.$$2"), "device=A.386\r\ndevice=B.386\r\n");

    // The item only names the file in the report. The data comes from the snapshots, so this path
    // need not exist.
    const std::string item = "C:\\WINDOWS\\SYSTEM.INI";
    auto run = Cli("compare-ini " + item + " " + Quoted(dir / "SYSTEM.$$1") + " " +
                   Quoted(dir / "SYSTEM.$$2") + " " + Quoted(dir / "DEV.$$1") + " " +
                   Quoted(dir / "DEV.$$2"));
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    // A.386 is the first device value in both files, so the key comparison finds no change there.
    // B.386 comes from the device snapshots, which is why it follows [New]k=1.
    EXPECT_EQ(
        run.out,
        "CHANGES MADE TO C:\\WINDOWS\\SYSTEM.INI...\r\n"
        "SECTIONS ADDED TO C:\\WINDOWS\\SYSTEM.INI: (1)\r\n[New]\r\n\r\n"
        "KEYS ADDED TO C:\\WINDOWS\\SYSTEM.INI: (2)\r\n[New]k=1\r\n[386Enh]device=B.386\r\n\r\n"
        "KEYS CHANGED IN C:\\WINDOWS\\SYSTEM.INI: (1)\r\n"
        "[boot]shell=progman.exe to Explorer.exe\r\n\r\n");

    // The device snapshots are left out here, which the command allows. One file serves as both
    // sides, so there can be no difference.
    run =
        Cli("compare-ini WIN.INI " + Quoted(dir / "SYSTEM.$$1") + " " + Quoted(dir / "SYSTEM.$$1"));
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "NO CHANGES MADE TO WIN.INI...\r\n\r\n");
}

TEST(IniCommands, FailuresAndWrongArguments) {
    TempDir dir;
    struct Case {
        std::string arguments;
        unsigned long exitCode;
        const char* errorPart;
    };
    // Exit code 1 stands for work that failed, 2 for a wrong number of arguments. Four arguments
    // to compare-ini are refused because the two device snapshots are given together or not at
    // all.
    const Case cases[] = {
        {"compare-ini X.INI " + Quoted(dir / "none.$$1") + " " + Quoted(dir / "none.$$2"), 1,
         "File not found"},
        {"record-devices " + Quoted(dir / "SYSTEM.INI") + " " + Quoted(dir / "DEV.$$1"), 1,
         "File not found"},
        {"record-ini only-one", 2, "record-ini: expects INI WORKDIR SUFFIX"},
        {"record-devices a", 2, "record-devices: expects INI SNAPSHOT"},
        {"compare-ini a b c d", 2, "compare-ini: expects ITEM BEFORE AFTER [DEVBEFORE DEVAFTER]"},
    };
    for (const Case& c : cases) {
        auto run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
        // Standard output must stay empty on failure, so that no part of a report is taken for a
        // whole one.
        EXPECT_EQ(run.out, "") << c.arguments;
    }
    // A snapshot overwritten with random bytes is refused by its name.
    testsupport::WriteFileBytes(dir / "X.$$1", testsupport::RandomBytes(4096, 3));
    // The after side is well formed, so the name in the error has to come from the damaged before
    // side.
    testsupport::WriteFileBytes(dir / "X.$$2", "[A]\r\n");
    auto corrupted =
        Cli("compare-ini X.INI " + Quoted(dir / "X.$$1") + " " + Quoted(dir / "X.$$2"));
    EXPECT_EQ(corrupted.exitCode, 1u);
    EXPECT_EQ(corrupted.err,
              "sentrix-cli: " + (dir / "X.$$1") + ": Stored INI data is corrupted\r\n");
    EXPECT_EQ(corrupted.out, "");

    // A missing INI file is no failure: nothing is written, and the user is told.
    auto run = Cli("record-ini " + Quoted(dir / "none.ini") + " " + Quoted(dir.Path()) + " .$$1");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_FALSE(testsupport::FileExists(dir / "none.$$1"));
    EXPECT_EQ(run.err,
              "sentrix-cli: " + (dir / "none.ini") + ": File not found; no snapshot written\r\n");
}

}  // namespace
