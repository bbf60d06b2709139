// The options of `sentrix-cli track` and their checks, called directly: what
// is refused, what is completed, and the checks on the report's name and place.

#include "cli/track_options.h"
#include "cli/console_output.h"
#include "core/io_error.h"
#include "core/work_files.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unix_link.h"
#include "tracking/reports/report_destination.h"
#include "tracking/model/watched_once.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using cli::Args;
using testsupport::TempDir;

// Fixture for the parser tests. The names below are built from the temporary folder, and SetUp
// makes the folders but not the report, so a test can tell from the report's absence that a
// refused command line left no file behind. googletest builds a new fixture for each test, so a
// test may change the members freely.
class TrackOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA((watched + "\\sub").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA(other.c_str(), nullptr));
    }

    // The options with a report of the test's own and the program given.
    cli::TrackOptions Parse(Args args) {
        // The fixture's report goes in front, so a case that brings its own --report comes second
        // and the later name is the one checked; the missing drive test depends on that. The
        // program goes last, because what follows "--" is the command to run.
        args.insert(args.begin(), {"--report", report});
        args.insert(args.end(), {"--", program});
        return cli::ParseTrackOptions(args, true);
    }

    // Has to stay the first member: members are initialised in the order they are declared, and
    // the names below are made from it.
    TempDir dir;
    std::string watched = dir / "watched";
    std::string other = dir / "other";
    std::string report = dir / "install.rpt";
    // Not const, since the test with a quoted program changes it before calling Parse. The name is
    // appended directly because ProgramDir() ends with a separator.
    std::string program = core::ProgramDir() + "sample_installer.exe";
};

TEST_F(TrackOptionsTest, RefusedOptionsAreUsageErrors) {
    // Serves two refusals: as a --watch value it is a file where a folder is needed, and as the
    // program it is plain text behind an .exe name.
    testsupport::WriteFileBytes(dir / "readme.exe", "not a program");
    // Each case needs at least an option and a value, because the failure message reads c[0] and
    // c[1]. The device names cover a bare name, one with an extension and mixed case; the names in
    // ProgramDir() belong to work files that a report would overwrite.
    const std::vector<Args> cases = {
        {"--watch", ""},
        {"--watch", dir / "missing"},
        {"--watch", dir / "readme.exe"},  // a file is no folder
        {"--description", "two\nlines"},
        {"--description", "carriage\rreturn"},
        {"--ini", ""},
        {"--timeout", "0"},
        {"--timeout", "soon"},
        {"--report", "--"},
        {"--report", dir / "nul.rpt"},
        {"--report", "CON"},
        {"--report", dir / "com1.txt"},
        {"--report", dir / "Lpt9"},
        {"--report", core::ProgramDir() + "Sentrx$$.$$1"},
        {"--report", core::ProgramDir() + "reg$$$$$.$$2"},
        {"--report", core::ProgramDir() + "DEV$$$$$.$$1"},
        {"--report", watched},
    };
    for (const Args& c : cases) {
        EXPECT_THROW(Parse(c), cli::UsageError) << c[0] << " " << c[1];
    }
    // These go to ParseTrackOptions directly, because Parse would append the fixture's valid
    // program. Nothing makes missing.exe or setup, so they stand for absent files with and without
    // an extension.
    const std::vector<std::string> programs = {dir / "missing.exe", dir / "readme.exe",
                                               dir / "setup", ""};
    for (const std::string& refused : programs) {
        EXPECT_THROW(cli::ParseTrackOptions({"--report", report, "--", refused}, true),
                     cli::UsageError)
            << refused;
    }
    // Most of these cases also carried a usable report name, so this shows that refusing another
    // option leaves no report file behind.
    EXPECT_FALSE(testsupport::FileExists(report));
}

TEST_F(TrackOptionsTest, BackgroundOptionsChooseTheQuietLookAndTheList) {
    testsupport::WriteFileBytes(dir / "mine.txt", "file C:\\Scratch\\* | scratch\n");
    testsupport::WriteFileBytes(dir / "bad.txt", "# fine\nfile C:\\* | everything\n");
    const std::vector<Args> refused = {
        {"--quiet-look", "0"},
        {"--quiet-look", "3601"},
        {"--quiet-look", "soon"},
        {"--quiet-look", "-5"},
        {"--background-list", ""},
        {"--background-list", dir / "missing.txt"},
        {"--background-list", dir / "bad.txt"},
    };
    for (const Args& c : refused) {
        EXPECT_THROW(Parse(c), cli::UsageError) << c[0] << " " << c[1];
    }
    // Needs no failure after the call for the case that nothing is thrown: the loop above already
    // demands a UsageError for the same arguments. This block looks at the message alone.
    try {
        Parse({"--background-list", dir / "bad.txt"});
    } catch (const cli::UsageError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "bad.txt" + ", line 2: "), std::string::npos)
            << e.what();
    }

    struct Case {
        Args args;
        unsigned long seconds;
        std::string list;  // empty: none
    };
    // The list used when a quiet look is asked for and no list is named. Without a quiet look the
    // default is no list at all, as the first case shows.
    const std::string shipped = core::ProgramDir() + "background-list.txt";
    // 3600 seconds is the longest quiet look taken, 3601 being refused above. The word "none"
    // turns the shipped list off, and a list of the user's own is taken even without a quiet look,
    // which leaves the seconds at 0.
    const std::vector<Case> cases = {
        {{}, 0, ""},
        {{"--quiet-look", "30"}, 30, shipped},
        {{"--quiet-look", "3600", "--background-list", "none"}, 3600, ""},
        {{"--quiet-look", "5", "--background-list", dir / "mine.txt"}, 5, dir / "mine.txt"},
        {{"--background-list", dir / "mine.txt"}, 0, dir / "mine.txt"},
    };
    for (const Case& c : cases) {
        const cli::TrackOptions options = Parse(c.args);
        EXPECT_EQ(options.quietLookSeconds, c.seconds);
        EXPECT_EQ(options.backgroundList, c.list);
        // The list is read while the options are parsed, so the pointer is set exactly when a list
        // is named. That is how a bad list can be refused before the run.
        EXPECT_EQ(options.loadedBackgroundList != nullptr, !c.list.empty());
    }
    EXPECT_FALSE(testsupport::FileExists(report));
}

TEST_F(TrackOptionsTest, JsonAndHtmlReportsAreCheckedAsTheReportIs) {
    const std::vector<Args> refused = {
        {"--json", ""},    {"--html", "--"},    {"--json", dir / "nul.json"},
        {"--html", "CON"}, {"--json", watched}, {"--html", core::ProgramDir() + "Sentrx$$.$$1"},
    };
    for (const Args& c : refused) {
        EXPECT_THROW(Parse(c), cli::UsageError) << c[0] << " " << c[1];
    }
    // A missing folder is reported as an IoError, not a UsageError, so a caller that catches one
    // of them has to handle the other as well.
    EXPECT_THROW(Parse({"--json", dir / "no folder\\r.json"}), core::IoError);
    EXPECT_THROW(cli::ParseTrackOptions({"--report", report, "--json", dir / "r.json"}, false),
                 cli::UsageError)
        << "before takes no --json";

    testsupport::WriteFileBytes(dir / "old.html", "kept");
    const cli::TrackOptions options = Parse({"--json", dir / "r.json", "--html", dir / "old.html"});
    EXPECT_EQ(options.json, dir / "r.json");
    EXPECT_EQ(options.html, dir / "old.html");
    // existed keeps whether each output was there before the check: r.json was not, old.html was.
    // The check itself must change neither, so r.json stays absent and old.html keeps its bytes.
    EXPECT_FALSE(options.existed.json);
    EXPECT_TRUE(options.existed.html);
    EXPECT_FALSE(testsupport::FileExists(dir / "r.json"));
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "old.html"), "kept");
}

// The .reg files and the capture folder never replace the report, another
// output or a work file, and a capture never lands in a folder with files.
TEST_F(TrackOptionsTest, UndoOutputsAreCheckedBeforeAnythingIsRecorded) {
    ASSERT_TRUE(::CreateDirectoryA((dir / "full").c_str(), nullptr));
    // An empty file is enough to make the folder count as full; what matters is that it has an
    // entry, not its size.
    testsupport::WriteFileBytes(dir / "full\\kept.txt", "");
    testsupport::WriteFileBytes(dir / "a file", "");
    // In the last case the folder c does not exist. A missing folder alone would give an IoError,
    // as below, so the UsageError shows that the clash with the capture folder is found before the
    // .reg file's folder is tried.
    const std::vector<Args> refused = {
        {"--redo-reg", ""},
        {"--undo-reg", "CON"},
        {"--redo-reg", report},
        {"--undo-reg", dir / "r.json", "--json", dir / "r.json"},
        {"--undo-reg", dir / "same.reg", "--redo-reg", dir / "same.reg"},
        {"--undo-reg", core::ProgramDir() + "REGDAT$$.$$1"},
        {"--redo-reg", watched},
        {"--capture", ""},
        {"--capture", dir / "a file"},
        {"--capture", dir / "full"},
        {"--capture", dir.Path()},          // would hold the report
        {"--capture", core::ProgramDir()},  // would hold the work files
        {"--capture", dir / "c", "--redo-reg", dir / "c\\redo.reg"},
    };
    for (const Args& c : refused) {
        EXPECT_THROW(Parse(c), cli::UsageError) << c[0] << " " << c[1];
    }
    EXPECT_THROW(Parse({"--undo-reg", dir / "no folder\\u.reg"}), core::IoError);

    const cli::TrackOptions options = Parse(
        {"--redo-reg", dir / "r.reg", "--undo-reg", dir / "u.reg", "--capture", dir / "new\\"});
    EXPECT_EQ(options.redoReg, dir / "r.reg");
    EXPECT_EQ(options.undoReg, dir / "u.reg");
    // The trailing backslash is dropped, so the stored name can be extended or compared like the
    // others.
    EXPECT_EQ(options.capture, dir / "new");
    EXPECT_FALSE(testsupport::FileExists(dir / "r.reg"));
    EXPECT_EQ(::GetFileAttributesA((dir / "new").c_str()), INVALID_FILE_ATTRIBUTES);
    // Folders on the way are made by the capture: the check makes and takes
    // them away again.
    EXPECT_EQ(Parse({"--capture", dir / "made\\on the way"}).capture, dir / "made\\on the way");
    // Looks at the outer folder, so the check has to remove each level it made and not just the
    // innermost one.
    EXPECT_EQ(::GetFileAttributesA((dir / "made").c_str()), INVALID_FILE_ATTRIBUTES);
    // An empty folder that exists takes the capture.
    ASSERT_TRUE(::CreateDirectoryA((dir / "empty").c_str(), nullptr));
    EXPECT_EQ(Parse({"--capture", dir / "empty"}).capture, dir / "empty");
}

// Every pair of outputs given one name, however spelt, is refused before
// anything is made, and the file already there stays as it was.
TEST_F(TrackOptionsTest, TwoOutputsWithOneNameAreRefusedTogether) {
    // Exists with known bytes before the cases run, so a check that opened it for truncation or
    // removed it would show up in expectRefused.
    const std::string a = dir / "a.out";
    testsupport::WriteFileBytes(a, "kept");
    // Differs from a in case alone, so on Windows both name one file and a plain string comparison
    // would miss the clash.
    const std::string upper = dir / "A.OUT";
    struct Case {
        Args args;
        std::string message;
    };
    // The message starts with the output that is checked later, which need not be the later one on
    // the command line: with "--html a --json a.part" it starts with --html's part file, so --json
    // was entered first. Names are shown resolved but in the case given: "sub\..\a.out" comes out
    // as a.out, although no folder sub lies directly below dir.
    const std::vector<Case> cases = {
        {{"--json", report}, "--json " + report + " is the file of --report"},
        {{"--html", dir / "INSTALL.RPT"}, "--html " + dir / "INSTALL.RPT" + " is the file of --report"},
        {{"--json", a, "--html", upper}, "--html " + upper + " is the file of --json"},
        {{"--html", a, "--json", a + ".part"},
         "--html's part file " + a + ".part is the file of --json"},
        {{"--html", dir / "x.html", "--undo-reg", dir / "x.html.part"},
         "--undo-reg " + dir / "x.html.part" + " is the file of --html's part file"},
        {{"--redo-reg", a, "--undo-reg", dir / "sub\\..\\a.out"},
         "--undo-reg " + a + " is the file of --redo-reg"},
        {{"--redo-reg", upper, "--capture", a}, "--capture " + a + " is the file of --redo-reg"},
        {{"--capture", dir / "cap", "--json", dir / "cap\\r.json"},
         "--capture " + dir / "cap" + " would hold the file of --json, " + dir / "cap\\r.json"},
        // The temporaries the outputs are written through before they are put in place.
        {{"--json", report + ".new"}, "--json " + report + ".new is the file of --report's temporary file"},
        {{"--json", dir / "r.json", "--redo-reg", dir / "r.json.part"},
         "--redo-reg " + dir / "r.json.part" + " is the file of --json's temporary file"},
        {{"--undo-reg", dir / "cap.new", "--capture", dir / "cap"},
         "--capture's temporary folder " + dir / "cap.new" + " is the file of --undo-reg"},
    };
    // Compares the whole message, since the user learns from it which two outputs clash.
    // UsageError is caught before std::exception so that another error, such as an IoError,
    // becomes a failure with its text instead of leaving the test.
    auto expectRefused = [&](const Case& c) {
        SCOPED_TRACE(c.message);
        try {
            Parse(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const cli::UsageError& e) {
            EXPECT_EQ(e.what(), c.message);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(testsupport::ReadFileBytes(a), "kept");
        EXPECT_FALSE(testsupport::FileExists(report));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_NO_FATAL_FAILURE(expectRefused(c));
    }
    // A file of the user's where the HTML report keeps its part file.
    testsupport::WriteFileBytes(a + ".part", "mine");
    // Here no two options clash; the file in the way is the user's own. It is made after the loop,
    // so that the case with --json on the same a.part name is refused for the clash and not for a
    // file already there.
    expectRefused({{"--html", a}, "--html " + a + " writes its page through " + a +
                                      ".part, which exists already: move that file or choose "
                                      "another name"});
    EXPECT_EQ(testsupport::ReadFileBytes(a + ".part"), "mine");
    // And where the report is written before it is put in place.
    testsupport::WriteFileBytes(report + ".new", "mine too");
    // No further options are needed, since Parse supplies --report itself. The file in the way
    // must survive, as the next line checks.
    expectRefused({{}, "--report is written through " + report +
                           ".new, which exists already: move it or choose another name"});
    EXPECT_EQ(testsupport::ReadFileBytes(report + ".new"), "mine too");
}

TEST_F(TrackOptionsTest, AProgramInQuotesIsTakenWithoutThem) {
    // Must come before Parse, which reads this member when it builds the arguments. Quotes around
    // the path are what a user may paste from a shortcut, and the stored program has to be the
    // bare path.
    program = "\"" + program + "\"";
    cli::TrackOptions options = Parse({"--no-ini"});
    EXPECT_EQ(options.program, core::ProgramDir() + "sample_installer.exe");
    EXPECT_EQ(options.exeType, 5);
}

TEST_F(TrackOptionsTest, ARootInsideAnotherIsWatchedAsPartOfIt) {
    cli::TrackOptions options =
        Parse({"--watch", watched + "\\sub", "--watch", other, "--watch", watched, "--watch",
               other + "\\", "--watch", dir / "WATCHED\\sub"});
    // watched\sub is given first but drops out once watched itself is in the list, and WATCHED\sub
    // does so despite its case. The second spelling of other, with a backslash at the end, adds
    // nothing. What remains keeps the order given: other, then watched.
    EXPECT_EQ(options.watch, (std::vector<std::string>{other, watched}));
}

// One folder under two drive letters (Z: is Wine's view of the Linux root)
// is watched once, as first given.
TEST_F(TrackOptionsTest, OneFolderUnderTwoNamesIsWatchedOnce) {
    // The same folder reached through Z:, so the two strings share no prefix and comparing text
    // cannot show that they match. Empty when there is no such view, in which case the test stops
    // at the assertion.
    const std::string viaZ = testsupport::ThroughDriveZ(watched);
    ASSERT_FALSE(viaZ.empty()) << "not running under Wine";
    EXPECT_EQ(Parse({"--watch", watched, "--watch", viaZ, "--watch", other}).watch,
              (std::vector<std::string>{watched, other}));
    // The order reversed: the first spelling wins even when it is the Z: one, and is not replaced
    // by the C: form.
    EXPECT_EQ(Parse({"--watch", viaZ, "--watch", watched}).watch, std::vector<std::string>{viaZ});
    // tracking's list for both front ends does the same.
    std::vector<std::string> notes;
    // A folder that does not exist cannot be matched with another, and stays in the list at its
    // place. Each name dropped leaves one note, here for viaZ.
    EXPECT_EQ(tracking::WatchEachFolderOnce({watched, other, viaZ, dir / "missing"}, &notes),
              (core::WatchList{watched, other, dir / "missing"}));
    EXPECT_EQ(notes, std::vector<std::string>{viaZ + " is the same folder as " + watched +
                                              " and is watched once"});
}

TEST_F(TrackOptionsTest, AReportOnADriveThatDoesNotExistSaysSo) {
    char missing = 0;
    // Bit 0 of GetLogicalDrives stands for A:, so Q: is bit 16. The search stops at the first free
    // letter and leaves out Z:, which Wine maps to the Linux root.
    for (char letter = 'Q'; letter <= 'Y' && !missing; ++letter) {
        if (!(::GetLogicalDrives() & (1u << (letter - 'A')))) missing = letter;
    }
    ASSERT_NE(missing, 0);
    const std::string name = std::string(1, missing) + ":\\reports\\x.rpt";
    // Gives the letter with its colon when the drive is absent, and an empty string when it exists
    // or when the path is a network one without a drive letter.
    EXPECT_EQ(tracking::MissingDriveOf(name), std::string(1, missing) + ":");
    EXPECT_EQ(tracking::MissingDriveOf(report), "");
    EXPECT_EQ(tracking::MissingDriveOf("\\\\server\\share\\x.rpt"), "");
    try {
        Parse({"--report", name});
        ADD_FAILURE() << "accepted " << name;
    } catch (const cli::UsageError& e) {
        EXPECT_NE(std::string(e.what()).find("there is no drive " + std::string(1, missing) + ":"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(TrackOptionsTest, ABareIniNameIsTheFileInTheWindowsFolder) {
    cli::TrackOptions options =
        Parse({"--ini", "CONTROL.INI", "--ini", dir / "APP.INI", "--ini", "WIN.INI"});
    // In the order of the window's sorted list (the temporary folder lies
    // below C:\users, the Windows folder is C:\windows).
    EXPECT_EQ(options.iniFiles,
              (std::vector<std::string>{dir / "APP.INI", core::WindowsDir() + "CONTROL.INI",
                                        core::WindowsDir() + "WIN.INI"}));
    // Neither CONTROL.INI (in a fresh prefix) nor APP.INI exists yet.
    EXPECT_NE(std::find(options.iniMissingAtStart.begin(), options.iniMissingAtStart.end(),
                        dir / "APP.INI"),
              options.iniMissingAtStart.end());
    // The list of missing files holds full paths, so the bare name has to be looked up with its
    // folder. WIN.INI is there at the start and must not be listed, or it would pass for a file
    // made by the install.
    EXPECT_EQ(std::find(options.iniMissingAtStart.begin(), options.iniMissingAtStart.end(),
                        core::WindowsDir() + "WIN.INI"),
              options.iniMissingAtStart.end());
}

TEST_F(TrackOptionsTest, WithoutAProgramNeitherDashDashNorTheWaitIsTaken) {
    EXPECT_NO_THROW(cli::ParseTrackOptions({"--report", report, "--no-ini"}, false));
    // The false argument means that no program is expected, so the separator and both options
    // about waiting for one are refused. The first two entries are the report, which makes c[2]
    // the option under test.
    for (const Args& c : std::vector<Args>{{"--report", report, "--", program},
                                           {"--report", report, "--wait-tree"},
                                           {"--report", report, "--timeout", "5"}}) {
        EXPECT_THROW(cli::ParseTrackOptions(c, false), cli::UsageError) << c[2];
    }
}

TEST(ReportDestination, DeviceNames) {
    for (const char* device :
         {"nul", "NUL.rpt", "C:\\x\\nul.rpt", "con", "aux.txt", "PRN", "com1.txt", "LPT9",
          "nul .rpt", "conout$", "\\\\.\\pipe\\x", "C:\\x\\nul:"}) {
        EXPECT_TRUE(tracking::IsDeviceName(device)) << device;
    }
    // Near misses: nul as a folder, a port number of two digits or 0, lpt without a number, and a
    // longer word that merely begins with con.
    for (const char* file : {"null.rpt", "C:\\nul\\report.rpt", "com10.txt", "COM0", "lpt.txt",
                             "console.rpt", "0000.RPT"}) {
        EXPECT_FALSE(tracking::IsDeviceName(file)) << file;
    }
}

TEST(ReportDestination, WorkFilesAreFoundHoweverTheirFolderIsSpelt) {
    TempDir dir;
    const std::string programDir = dir.Path() + "\\";
    // Takes the folder with its trailing backslash. The names come from the .INI files as well:
    // C:\W\APP.INI leads to APP.$$2 in the program's folder, not in C:\W.
    tracking::WorkFileSet files = tracking::MakeWorkFileSet(programDir, {"C:\\W\\APP.INI"});
    // The answer is the set's own spelling, not the caller's: app.$$2 gives APP.$$2. None of these
    // files exists here, so the match rests on names and folders.
    EXPECT_EQ(tracking::WorkFileNamedBy(dir / "app.$$2", files), dir / "APP.$$2");
    EXPECT_EQ(tracking::WorkFileNamedBy(dir / "dev$$$$$.$$1", files), dir / "DEV$$$$$.$$1");
    // The same folder by another way: "." inside it.
    EXPECT_EQ(tracking::WorkFileNamedBy(dir / ".\\Sentrx$$.$$1", files), dir / "Sentrx$$.$$1");
    // An empty answer means no work file: app.rpt shares just the base name, and the next path has
    // a work file's name in another folder.
    EXPECT_EQ(tracking::WorkFileNamedBy(dir / "app.rpt", files), "");
    EXPECT_EQ(tracking::WorkFileNamedBy("C:\\elsewhere\\Sentrx$$.$$1", files), "");
}

TEST(ReportDestination, TheProbeLeavesNothingBehindAndAnExistingFileAsItIs) {
    TempDir dir;
    // The result tells whether the file was there before the probe, so false here is a success;
    // failures come as an IoError.
    EXPECT_FALSE(tracking::ProbeReportDestination(dir / "new.rpt"));
    EXPECT_FALSE(testsupport::FileExists(dir / "new.rpt"));

    testsupport::WriteFileBytes(dir / "old.rpt", "an earlier report\r\n");
    EXPECT_TRUE(tracking::ProbeReportDestination(dir / "old.rpt"));
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "old.rpt"), "an earlier report\r\n");

    try {
        tracking::ProbeReportDestination(dir / "no folder\\x.rpt");
        ADD_FAILURE() << "a report in a missing folder passed";
    } catch (const core::IoError& e) {
        // The message holds the reason alone and the path travels separately in Path(), so a
        // caller has to join the two when it reports the failure.
        EXPECT_STREQ(e.what(), "its folder does not exist");
        EXPECT_EQ(e.Path(), dir / "no folder\\x.rpt");
    }

    // A file another program holds without sharing it for writing.
    HANDLE held = ::CreateFileA((dir / "old.rpt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    // The handle must stay open across the probe, whose attempt to write then meets a sharing
    // violation. It is closed before dir goes out of scope, because a file opened without
    // FILE_SHARE_DELETE cannot be deleted while it is held.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    try {
        tracking::ProbeReportDestination(dir / "old.rpt");
        ADD_FAILURE() << "a held report passed";
    } catch (const core::IoError& e) {
        EXPECT_STREQ(e.what(), "another program holds it open");
    }
    ::CloseHandle(held);
}

TEST(ConsoleStatus, ALineIsCutOrPaddedToTheColumns) {
    struct Case {
        const char* text;
        size_t columns;
        const char* expected;
    };
    // Columns count characters, not bytes: in the last case two sequences of two bytes and one
    // letter fill 3 columns with 5 bytes. The literals are split there because a hex escape takes
    // in each hex digit that follows, so "ab" right behind \x9C would become part of it.
    const Case cases[] = {
        {"Recording directory: C:\\", 12, "Recording di"},
        {"short", 8, "short   "},
        {"", 3, "   "},
        {"\xC3\xBC\xC3\x9C"
         "ab",
         3,
         "\xC3\xBC\xC3\x9C"
         "a"},  // UTF-8 sequences stay whole
    };
    for (const Case& c : cases) EXPECT_EQ(cli::FitToColumns(c.text, c.columns), c.expected);
    // The two parts are joined as they are: the blank comes from the label "ERROR. " itself, and
    // an empty text leaves the label unchanged.
    EXPECT_EQ(cli::StatusText("ERROR. ", "text"), "ERROR. text");
    EXPECT_EQ(cli::StatusText("Install may be complete.", ""), "Install may be complete.");
}

}  // namespace
