// One run over two processes: `sentrix-cli before`, the sample installer
// started by hand, then `sentrix-cli after`, against the real settings key,
// checked against the report `track` writes for the same changes.

#include "core/handles.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/line_diff.h"
#include "tests/support/sample_installer_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wine_font_branches.h"
#include "tracking/model/drive_rows.h"
#include "tracking/model/work_file_cleanup.h"
#include "tracking/control/run_lock.h"
#include "tracking/settings/settings_key.h"
#include "tracking/model/work_file_set.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <optional>

using testsupport::ProgramRun;
using Lines = std::vector<std::string>;

namespace {

// The key sentrix-cli itself uses, not one made for the tests. SetUp and TearDown delete it, so
// running these tests wipes the settings of the user they run as.
const std::string kSettings(tracking::kSettingsKeyPath);

// Adds quotes but escapes nothing: the text must not hold a quote or end in a backslash, since a
// backslash before the closing quote would make it part of the argument.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Reads a value straight from the registry, without the code under test. A missing section or
// value gives nullopt, and so do data longer than the buffer.
std::optional<std::string> Stored(const std::string& section, const std::string& name) {
    char data[4096];
    DWORD size = sizeof data;
    DWORD type = 0;
    if (::RegGetValueA(HKEY_CURRENT_USER, (kSettings + "\\" + section).c_str(), name.c_str(),
                       RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // RegGetValueA counts the terminating zero of a string: "TwoPhase" comes back with size 9 and
    // gives 8 characters. Other types, such as the binary StartTime, are returned byte for byte.
    return type == REG_SZ ? std::string(data, size - 1) : std::string(data, size);
}

// Asks for the section itself, not for one of its values, so a finished run that left an empty
// "Survival" behind would still be noticed.
bool SurvivalExists() {
    core::RegKey key;
    return ::RegOpenKeyExA(HKEY_CURRENT_USER, (kSettings + "\\Survival").c_str(), 0, KEY_READ,
                           key.Receive()) == ERROR_SUCCESS;
}

// Runs the built console program as a process of its own and returns its exit code and both
// outputs. Nothing stays in memory from one call to the next.
ProgramRun Cli(const std::string& arguments) {
    return testsupport::RunProgram(Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " " +
                                   arguments);
}

// What 'before' leaves for 'after' travels through the settings key and the work files beside the
// program. The tests of this class share both, so two of them running at once would spoil each
// other's run.
class TwoPhaseRun : public ::testing::Test {
protected:
    // As for track's tests: one run that changes nothing lets a fresh Wine
    // prefix make its own keys before any run is checked.
    static void SetUpTestSuite() {
        testsupport::TempDir scratch;
        ProgramRun warmUp = Cli("track --no-ini --watch " + Quoted(scratch.Path()) + " --report " +
                                Quoted(scratch / "warm-up.rpt") + " -- " +
                                Quoted(testsupport::BuiltProgram("sample_installer.exe")));
        ASSERT_EQ(warmUp.exitCode, 0u) << warmUp.err;
    }

    // The settings go first, because a run left over from an aborted test would make the program
    // refuse the next one. The folder is made here, then Prepare() empties it and puts in the
    // starting state.
    void SetUp() override {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettings.c_str());
        ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
        Prepare();
    }

    // Results are ignored, since a test that finished its run has already removed most of this.
    // The INI list must be the one the tests watch, because the names of the INI pictures come
    // from it, as APP.$$1 does from APP.INI.
    void TearDown() override {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, regPath.c_str());
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettings.c_str());
        // A run a test left stored keeps its work files beside the program;
        // with its settings gone they would only wait for another test's run.
        const tracking::WorkFileSet files =
            tracking::MakeWorkFileSet(testsupport::BuiltProgram(""), {appIni, systemIni});
        for (const std::string& name : tracking::WorkFileNames(files)) ::DeleteFileA(name.c_str());
    }

    // Preparing, the tracked install and the install by hand all use these same places, which is
    // what makes their reports comparable.
    std::string InstallerWork() const {
        return testsupport::SampleInstallerWork(watched, appIni, systemIni, regPath);
    }

    void Installer(const std::string& arguments) { testsupport::RunSampleInstaller(arguments); }

    // Puts the files, INI files and registry back as they were before an install.
    void Prepare() {
        // An install leaves new files and folders in the tree, so it is removed as a whole and
        // made again before the installer fills it.
        testsupport::RemoveTree(watched);
        ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
        Installer("--prepare " + InstallerWork());
    }

    // Shared by 'track' and 'before', so both record under the same choices. The report name is
    // left to the caller, as each run writes its own.
    std::string Options(const std::string& mode) const {
        return "--mode " + mode + " --watch " + Quoted(watched) + " --ini " + Quoted(appIni) +
               " --ini " + Quoted(systemIni) + " " + testsupport::IgnoreOptionsUnderWine() +
               " --description \"Sample 2-phase\"";
    }

    // The report of `track` for the same install, without its date line; the
    // installed state is prepared again afterwards.
    Lines TrackReport(const std::string& mode) {
        // Named after the mode and placed beside the watched folder, not in it, so that the report
        // is no change in the next run. The local name hides the member 'report', which belongs to
        // 'after'.
        std::string report = dir / ("track-" + mode + ".rpt");
        ProgramRun run = Cli("track " + Options(mode) + " --report " + Quoted(report) + " -- " +
                             Quoted(installer) + " " + InstallerWork());
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        Prepare();
        return ReportLines(report);
    }

    static Lines ReportLines(const std::string& report) {
        Lines lines = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(report));
        // The third line holds the date and differs between two runs. The size check keeps the
        // erase within bounds when the report is shorter than that.
        if (lines.size() > 2) lines.erase(lines.begin() + 2);
        return lines;
    }

    // Work files lie in the folder of the program, not in the current one or the test's, so the
    // name is looked up beside the built executables.
    static bool WorkFile(const std::string& name) {
        return testsupport::FileExists(testsupport::BuiltProgram(name));
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    testsupport::TempDir dir;
    std::string watched = dir / "watched";
    std::string appIni = dir / "APP.INI";
    std::string systemIni = dir / "SYSTEM.INI";
    std::string report = dir / "after.rpt";
    // The process id keeps two test processes off each other's key. The path has no root; TearDown
    // deletes it under HKEY_LOCAL_MACHINE.
    std::string regPath = "Software\\SentrixTwoPhase-" + std::to_string(::GetCurrentProcessId());
    std::string installer = testsupport::BuiltProgram("sample_installer.exe");
};

TEST_F(TwoPhaseRun, BeforeInstallAfterWritesTracksReportInBothModes) {
    for (const std::string mode : {"disk", "time"}) {
        SCOPED_TRACE(mode);
        // Comes first because TrackReport() ends by preparing the folder again, so 'before' starts
        // from the very state that 'track' started from.
        Lines expected = TrackReport(mode);

        ProgramRun before = Cli("before " + Options(mode) + " --report " + Quoted(report));
        ASSERT_EQ(before.exitCode, 0u) << before.err;
        // Standard output is kept for the name of a finished report: 'before' prints nothing there
        // and 'after' prints one line, so a script can read it. Messages go to the error output.
        EXPECT_EQ(before.out, "");
        EXPECT_TRUE(WorkFile("REG$$$$$.$$1"));
        EXPECT_TRUE(WorkFile("APP.$$1"));
        // The directory picture is taken only in disk mode; in time mode its absence is as much a
        // part of the check as its presence in the other.
        EXPECT_EQ(WorkFile("Sentrx$$.$$1"), mode == "disk");
        EXPECT_EQ(Stored("Survival", "SurvivedRestart"), "TwoPhase");

        Installer(InstallerWork());
        // Called without options, so mode, folders, INI files and report name must all come from
        // what 'before' stored.
        ProgramRun after = Cli("after");
        ASSERT_EQ(after.exitCode, 0u) << after.err;
        EXPECT_EQ(after.out, report + "\r\n");
        EXPECT_NE(after.err.find("Sentrix  restarted in two-phase mode."), std::string::npos)
            << after.err;
        EXPECT_TRUE(testsupport::SameLines(ReportLines(report), expected));
        // Once the report is written the run is used up: the marker and the pictures of both
        // phases go, or the next 'before' would be refused.
        EXPECT_FALSE(SurvivalExists());
        EXPECT_FALSE(WorkFile("REG$$$$$.$$1"));
        EXPECT_FALSE(WorkFile("REG$$$$$.$$2"));
        EXPECT_FALSE(WorkFile("APP.$$1"));
        // Takes the install back for the second mode, whose 'track' run would otherwise find the
        // changes already made.
        Prepare();
    }
}

TEST_F(TwoPhaseRun, AfterSetsAsideWhatBeforeChoseAndKeepsTheRunWhileItsListIsBad) {
    const std::string list = dir / "background.txt";
    // A line of the list gives a kind, a pattern and, after the bar, a label that the report
    // repeats in brackets. "cache*" matches the cache.tmp written below but not the installer's
    // new.txt.
    const std::string listText = "file " + watched + "\\cache* | a cache\n";
    testsupport::WriteFileBytes(list, listText);
    ProgramRun before = Cli("before " + Options("disk") + " --quiet-look 1 --background-list " +
                            Quoted(list) + " --report " + Quoted(report));
    ASSERT_EQ(before.exitCode, 0u) << before.err;
    EXPECT_EQ(Stored("Survival", "QuietLook"), "1");
    EXPECT_EQ(Stored("Survival", "BackgroundList"), list);
    EXPECT_TRUE(WorkFile("QUIET$$$.$$1"));

    Installer(InstallerWork());
    // Written after the quiet look of 'before' was over, so only the pattern of the list can set
    // this file aside.
    testsupport::WriteFileBytes(watched + "\\cache.tmp", "cached");
    // A list spoilt meanwhile: the run waits, with the line named.
    testsupport::WriteFileBytes(list, "registry Software\\Vendor | no root\n");
    ProgramRun refused = Cli("after");
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_NE(refused.err.find(list + ", line 1: "), std::string::npos) << refused.err;
    // The refusal must come before anything of the run is removed, or correcting the list would no
    // longer help.
    EXPECT_TRUE(SurvivalExists());

    // Only the path of the list is stored, and 'after' reads the file again. Putting the text back
    // is therefore enough for the same run to finish.
    testsupport::WriteFileBytes(list, listText);
    ProgramRun after = Cli("after");
    ASSERT_EQ(after.exitCode, 0u) << after.err;
    const Lines lines = ReportLines(report);
    // Compares whole lines, so the path alone and the path followed by its label count as
    // different lines.
    auto holds = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(
        holds("Background changes set aside by a quiet look of 1 second, the list " + list));
    EXPECT_TRUE(holds(watched + "\\cache.tmp    [a cache]"));
    // The bare path would mean that the file is also listed among the installer's own changes.
    EXPECT_FALSE(holds(watched + "\\cache.tmp"));
    EXPECT_TRUE(holds(watched + "\\new.txt"));
    EXPECT_FALSE(SurvivalExists());
    EXPECT_FALSE(WorkFile("QUIET$$$.$$1"));
}

TEST_F(TwoPhaseRun, BeforeStoresWhatTheWindowsPauseAndCloseStore) {
    ProgramRun before = Cli("before " + Options("time") + " --report " + Quoted(report));
    ASSERT_EQ(before.exitCode, 0u) << before.err;

    EXPECT_EQ(Stored("Survival", "SurvivedRestart"), "TwoPhase");
    EXPECT_EQ(Stored("Survival", "Description"), "Sample 2-phase");
    EXPECT_EQ(Stored("Survival", "ReportName"), report);
    // 'before' starts no program and so has no type to store. A 'track' run that is stored because
    // its report failed does have one.
    EXPECT_FALSE(Stored("Survival", "ExeType").has_value());
    std::optional<std::string> start = Stored("Survival", "StartTime");
    ASSERT_TRUE(start.has_value());
    // A FILETIME takes 8 bytes, and ReadStoredRun takes a value of another size as a zero time.
    EXPECT_EQ(start->size(), 8u);
    EXPECT_EQ(Stored("Settings", "TrackMode"), "0");
    EXPECT_EQ(Stored("Settings", "First Time"), "0");
    // Registry key names ignore case, so this is the same section that is elsewhere spelt "INI
    // Files To Watch". The file is the name of the value, and "T" its data.
    EXPECT_EQ(Stored("Ini Files to Watch", appIni), "T");
    EXPECT_EQ(Stored("Ini Files to Watch", systemIni), "T");
    EXPECT_EQ(Stored("Keys To Ignore", "HKEY_LOCAL_MACHINE\\ENUM\\ROOT"), "T");
    // Choices that were not given must leave no value at all, so that 'after' does not write files
    // nobody asked for.
    for (const char* value : {"RedoReg", "UndoReg", "Capture"}) {
        EXPECT_FALSE(Stored("Survival", value).has_value()) << value;
    }
    // The registry's full data is recorded only when an undo or redo choice needs it, and none was
    // given here.
    EXPECT_FALSE(WorkFile("REGDAT$$.$$1"));

    // The watched folder is a DIR> row of its drive; every other drive is NO.
    std::vector<tracking::DriveRow> rows = tracking::SystemDriveRows();
    // The rows hold lower-case letters. The cast to unsigned char is needed because tolower is
    // undefined for negative values, which a plain char may have.
    char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(watched[0])));
    for (size_t i = 0; i < rows.size(); ++i) {
        // The number is the position in the list of drives, not the letter: with only C: and Z:
        // present they are d0 and d1. The test must therefore list the drives as the program does.
        std::string d = "d" + std::to_string(i);
        bool watchedRow = rows[i].letter == drive;
        EXPECT_EQ(Stored("WatchDrive", d), watchedRow ? "2" : "0") << d;
        // A drive that is not watched still stores a folder, its own root, so the state "0" is
        // what tells it apart from a watched one.
        EXPECT_EQ(Stored("WatchDir", d), watchedRow ? watched : rows[i].Root()) << d;
    }

    // A second run cannot begin while this one waits for its report.
    ProgramRun again = Cli("before --no-ini --watch " + Quoted(watched));
    EXPECT_EQ(again.exitCode, 1u);
    EXPECT_NE(again.err.find("'sentrix-cli after'"), std::string::npos) << again.err;
    // Still the first run's report name, so the refused 'before' has not written over the stored
    // run.
    EXPECT_EQ(Stored("Survival", "ReportName"), report);

    // No installer ran in between; a run without changes must also finish and free the program for
    // the next one.
    ProgramRun after = Cli("after");
    EXPECT_EQ(after.exitCode, 0u) << after.err;
}

// The files of --redo-reg, --undo-reg and --capture given to 'before' are
// kept with the run, and the before-pictures keep the full data of undo.
TEST_F(TwoPhaseRun, BeforeKeepsTheUndoChoicesForAfter) {
    const std::string redo = dir / "redo.reg";
    const std::string undo = dir / "undo.reg";
    const std::string capture = dir / "capture";
    ProgramRun before =
        Cli("before " + Options("disk") + " --report " + Quoted(report) + " --redo-reg " +
            Quoted(redo) + " --undo-reg " + Quoted(undo) + " --capture " + Quoted(capture));
    ASSERT_EQ(before.exitCode, 0u) << before.err;
    EXPECT_EQ(Stored("Survival", "RedoReg"), redo);
    EXPECT_EQ(Stored("Survival", "UndoReg"), undo);
    EXPECT_EQ(Stored("Survival", "Capture"), capture);
    // Recorded in the first phase because the old data is gone once the installer has overwritten
    // it; 'after' could not fetch it then.
    EXPECT_TRUE(WorkFile("REGDAT$$.$$1"));

    Installer(InstallerWork());
    ProgramRun after = Cli("after");
    ASSERT_EQ(after.exitCode, 0u) << after.err;
    // 'after' gets none of these names on its command line. It finds them in the stored run, and
    // the capture folder comes with a manifest and an undo script.
    for (const std::string& file :
         {redo, undo, capture + "\\manifest.json", capture + "\\undo.cmd"})
        EXPECT_TRUE(testsupport::FileExists(file)) << file;
    const std::string undoText = testsupport::ReadFileBytes(undo);
    // FF FE is the byte order mark of UTF-16 little-endian, the encoding of registry files that
    // regedit itself exports.
    EXPECT_EQ(undoText.substr(0, 2), "\xFF\xFE");
    EXPECT_FALSE(WorkFile("REGDAT$$.$$1"));
    EXPECT_FALSE(WorkFile("REGDAT$$.$$2"));
    EXPECT_FALSE(SurvivalExists());
}

TEST_F(TwoPhaseRun, AfterWithNothingStoredSaysSo) {
    ProgramRun after = Cli("after");
    // Exit code 1, not 2: the command line is well formed, there is just nothing to finish. Code 2
    // is kept for usage errors.
    EXPECT_EQ(after.exitCode, 1u);
    EXPECT_EQ(after.out, "");
    EXPECT_NE(after.err.find("no stored run"), std::string::npos) << after.err;
}

TEST_F(TwoPhaseRun, UsageErrorsStoreNothing) {
    const std::string other = dir / "other";
    ASSERT_TRUE(::CreateDirectoryA(other.c_str(), nullptr));
    // A drive row has room for one folder, so two folders on one drive cannot be stored. 'before'
    // starts no program, so it takes neither a command after "--" nor --wait-tree, and --discard
    // writes no report that --report could name.
    const std::string cases[] = {
        "before --watch " + Quoted(watched) + " --watch " + Quoted(other),  // one drive
        "before --no-ini -- " + Quoted(installer),
        "before --wait-tree",
        "before --mode fast",
        "after --report",
        "after --bogus",
        "after --discard --report x.rpt",
    };
    for (const std::string& arguments : cases) {
        ProgramRun run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 2u) << arguments;
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << arguments;
        EXPECT_FALSE(SurvivalExists()) << arguments;
    }
    // The command line is judged before any recording begins, so not even the first picture may
    // exist.
    EXPECT_FALSE(WorkFile("REG$$$$$.$$1"));
}

TEST_F(TwoPhaseRun, AReportThatCannotBeWrittenKeepsTheRunForAnotherName) {
    Lines expected = TrackReport("disk");
    // A report name that cannot work is refused before anything is recorded.
    std::string missingFolder = dir / "no such folder\\x.rpt";
    ProgramRun refused = Cli("before " + Options("disk") + " --report " + Quoted(missingFolder));
    EXPECT_EQ(refused.exitCode, 1u);
    EXPECT_NE(refused.err.find("x.rpt: its folder does not exist"), std::string::npos) << refused.err;
    EXPECT_FALSE(SurvivalExists());
    EXPECT_FALSE(WorkFile("REG$$$$$.$$1"));

    // The installer makes a folder where the stored report goes: after refuses
    // that name and keeps the run for another.
    std::string bad = watched + "\\NewFolder";
    ProgramRun before = Cli("before " + Options("disk") + " --report " + Quoted(bad));
    ASSERT_EQ(before.exitCode, 0u) << before.err;
    Installer(InstallerWork());

    ProgramRun failed = Cli("after");
    EXPECT_NE(failed.exitCode, 0u);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("is a folder"), std::string::npos) << failed.err;
    // The failed attempt changes neither the stored name nor the pictures, so 'after' can be
    // repeated as often as needed.
    EXPECT_EQ(Stored("Survival", "ReportName"), bad);
    EXPECT_TRUE(WorkFile("REG$$$$$.$$1"));

    // A name given here takes the place of the stored one for this report.
    ProgramRun after = Cli("after --report " + Quoted(report));
    ASSERT_EQ(after.exitCode, 0u) << after.err;
    EXPECT_EQ(after.out, report + "\r\n");
    // The report equals that of an undisturbed run, so the failed attempt has used up nothing it
    // needs.
    EXPECT_TRUE(testsupport::SameLines(ReportLines(report), expected));
    EXPECT_FALSE(SurvivalExists());
    EXPECT_FALSE(WorkFile("REG$$$$$.$$1"));
}

// A damaged picture (directory, then INI) gives no report; the run stays
// stored with its pictures. Report names that cannot be meant are refused
// without touching it.
TEST_F(TwoPhaseRun, ADamagedPictureOrAnUnmeantReportNameKeepsTheRun) {
    ProgramRun before = Cli("before " + Options("disk") + " --report " + Quoted(report));
    ASSERT_EQ(before.exitCode, 0u) << before.err;
    Installer(InstallerWork());
    const tracking::WorkFileSet files =
        tracking::MakeWorkFileSet(testsupport::BuiltProgram(""), {appIni, systemIni});
    // Index 0 is the picture taken by 'before', and the first INI entry is APP.INI, the first name
    // in the list above.
    const std::string dirPicture = files.directory[0];
    const std::string iniPicture = files.ini[0].snapshot[0];
    // Kept so that the directory picture can be made whole again before the INI picture is
    // damaged.
    const std::string goodDirPicture = testsupport::ReadFileBytes(dirPicture);

    char missingDrive = 0;
    // Takes the first letter from Q to Y that has no drive. Bit 0 of GetLogicalDrives is A:, so Q
    // is bit 16. Should all nine be in use, the ASSERT ends the test.
    for (char letter = 'Q'; letter <= 'Y' && !missingDrive; ++letter) {
        if (!(::GetLogicalDrives() & (1u << (letter - 'A')))) missingDrive = letter;
    }
    ASSERT_NE(missingDrive, 0);
    const std::string onMissingDrive = std::string(1, missingDrive) + ":\\x.rpt";
    struct Case {
        std::string arguments;
        unsigned long exitCode;
        std::string error;
    } usage[] = {
        // Not the stored name: an empty name is a mistake.
        {"after --report \"\"", 2u, "--report needs a file name, not an empty name"},
        {"after --report " + onMissingDrive, 2u,
         onMissingDrive + ": there is no drive " + std::string(1, missingDrive) + ":"},
    };
    // Both names are refused as usage errors with code 2. The stored name must not quietly step in
    // for the empty one, and the run stays as it was.
    for (const Case& c : usage) {
        ProgramRun run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_TRUE(SurvivalExists()) << c.arguments;
    }

    const struct {
        std::string damaged;
        const char* message;
    } damages[] = {
        {dirPicture, "Stored directory data is corrupted"},
        {iniPicture, "Stored INI data is corrupted"},
    };
    for (const auto& d : damages) {
        // Matters in the second pass: the directory picture damaged in the first would otherwise
        // be reported again in place of the INI picture. In the first pass it writes back what is
        // already there.
        testsupport::WriteFileBytes(dirPicture, goodDirPicture);
        testsupport::WriteFileBytes(d.damaged, testsupport::RandomBytes(8192, 9));
        ProgramRun after = Cli("after");
        EXPECT_EQ(after.exitCode, 1u) << after.err;
        EXPECT_EQ(after.out, "");
        EXPECT_NE(after.err.find("sentrix-cli: " + d.damaged + ": " + d.message), std::string::npos)
            << after.err;
        // No half-written report may be left, as it could be taken for a finished one.
        EXPECT_FALSE(testsupport::FileExists(report)) << d.damaged;
        EXPECT_EQ(Stored("Survival", "ReportName"), report);
        EXPECT_TRUE(testsupport::FileExists(d.damaged));
        EXPECT_TRUE(WorkFile("REG$$$$$.$$1"));
    }
    // The INI picture is still damaged, so 'after' cannot finish this run and clear its files.
    tracking::DeleteWorkFiles(files);
}

TEST_F(TwoPhaseRun, TrackWhoseReportCannotBeWrittenIsFinishedByAfter) {
    Lines expected = TrackReport("disk");
    // The installer makes a folder where the report goes, so the report
    // fails only when it is written.
    std::string bad = watched + "\\NewFolder";
    ProgramRun track = Cli("track " + Options("disk") + " --report " + Quoted(bad) + " -- " +
                           Quoted(installer) + " " + InstallerWork());
    // The install has been done and cannot be repeated from the same state, so the program keeps
    // the pictures and names the command that finishes the job.
    EXPECT_EQ(track.exitCode, 1u);
    EXPECT_EQ(track.out, "");
    EXPECT_NE(track.err.find("sentrix-cli: " + bad + ": "), std::string::npos) << track.err;
    EXPECT_NE(track.err.find("after --report FILE"), std::string::npos) << track.err;
    // The failed 'track' run is stored with the marker of a paused two-phase run, which is why
    // 'after' can take it up.
    EXPECT_EQ(Stored("Survival", "SurvivedRestart"), "TwoPhase");
    // Unlike a run begun by 'before', this one started a program and stores its type.
    EXPECT_TRUE(Stored("Survival", "ExeType").has_value());

    ProgramRun after = Cli("after --report " + Quoted(report));
    ASSERT_EQ(after.exitCode, 0u) << after.err;
    // Written by another process than the one that watched the install, yet line for line the
    // report a plain 'track' gives.
    EXPECT_TRUE(testsupport::SameLines(ReportLines(report), expected));
    EXPECT_FALSE(SurvivalExists());
}

TEST_F(TwoPhaseRun, NoRunStartsWhileAnotherHoldsTheProgramsFolder) {
    ProgramRun before = Cli("before " + Options("disk") + " --report " + Quoted(report));
    ASSERT_EQ(before.exitCode, 0u) << before.err;
    {
        // Another front end at work on this folder's work files (a window
        // waiting for Install Done, say).
        const tracking::RunLock held = tracking::RunLock::TryTake(testsupport::BuiltProgram(""));
        // Without the lock in hand the commands below would really run, and 'after' would finish
        // the stored run.
        ASSERT_TRUE(held.Held());
        // Each command that uses the work files is tried. 'track' and 'before' would overwrite the
        // pictures, 'after' would read and delete them.
        for (const std::string& arguments :
             {"track " + Options("disk") + " -- " + Quoted(installer), "before " + Options("disk"),
              std::string("after")}) {
            SCOPED_TRACE(arguments);
            // The lock belongs to this thread; the console program runs in its own process.
            ProgramRun refused = Cli(arguments);
            EXPECT_EQ(refused.exitCode, 1u);
            EXPECT_NE(refused.err.find("Another Sentrix run is using this folder"),
                      std::string::npos)
                << refused.err;
        }
    }
    // The stored run and its picture are untouched by all three refusals, so it can still be
    // finished once the lock is free.
    EXPECT_EQ(Stored("Survival", "SurvivedRestart"), "TwoPhase");
    EXPECT_TRUE(WorkFile("REG$$$$$.$$1"));
    EXPECT_FALSE(testsupport::FileExists(report));
}

// A run whose watched folder went away can never be finished: `after` keeps
// it, and every front end that refuses to start over it says how it goes.
// `after --discard` takes it and all its work files (the quiet look's record
// and the registry's full data with the pictures); then runs start again.
TEST_F(TwoPhaseRun, ARunWhoseRootIsGoneIsKeptUntilAfterDiscardsIt) {
    ProgramRun before =
        Cli("before " + Options("disk") + " --quiet-look 1 --background-list none --undo-reg " +
            Quoted(dir / "undo.reg") + " --report " + Quoted(report));
    ASSERT_EQ(before.exitCode, 0u) << before.err;
    // One name for each kind of picture this run records: directory, registry, INI file, the quiet
    // look (from --quiet-look) and the full registry data (from --undo-reg).
    const char* workFiles[] = {"Sentrx$$.$$1", "REG$$$$$.$$1", "APP.$$1", "QUIET$$$.$$1",
                               "REGDAT$$.$$1"};
    // Checked now so that their absence after the discard means something: a file that was never
    // made would pass that check too.
    for (const char* name : workFiles) ASSERT_TRUE(WorkFile(name)) << name;
    // The watched folder went away (a drive that was unplugged, say).
    testsupport::RemoveTree(watched);
    // The new runs watch a folder that does exist, so the missing folder in their message can only
    // be that of the stored run.
    const std::string elsewhere = " --no-ini --watch " + Quoted(dir.Path());
    for (const std::string& arguments : {std::string("after"), "before" + elsewhere,
                                         "track" + elsewhere + " -- " + Quoted(installer)}) {
        ProgramRun refused = Cli(arguments);
        EXPECT_EQ(refused.exitCode, 1u) << arguments;
        EXPECT_NE(refused.err.find("its watched folder " + watched + " is missing; "),
                  std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("'sentrix-cli after --discard' discards it; its "
                                   "before-pictures are lost, and the installation it watched "
                                   "can no longer be reported"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(Stored("Survival", "SurvivedRestart"), "TwoPhase") << arguments;
        // A refusal must not discard on its own; giving up the pictures is left to the explicit
        // command.
        EXPECT_TRUE(WorkFile("REG$$$$$.$$1")) << arguments;
    }
    EXPECT_FALSE(testsupport::FileExists(report));

    ProgramRun discarded = Cli("after --discard");
    EXPECT_EQ(discarded.exitCode, 0u) << discarded.err;
    EXPECT_EQ(discarded.out, "");
    EXPECT_NE(discarded.err.find("the stored run \"Sample 2-phase\" (report " + report +
                                 ") is discarded; its before-pictures are lost"),
              std::string::npos)
        << discarded.err;
    EXPECT_FALSE(SurvivalExists());
    for (const char* name : workFiles) EXPECT_FALSE(WorkFile(name)) << name;
    // A second discard finds nothing and fails with code 1, which shows that the first one removed
    // the run completely.
    ProgramRun nothing = Cli("after --discard");
    EXPECT_EQ(nothing.exitCode, 1u);
    EXPECT_NE(nothing.err.find("no stored run to discard"), std::string::npos) << nothing.err;

    // The watched folder was removed above and has to be there again before 'track' can watch it.
    Prepare();
    const std::string again = dir / "again.rpt";
    ProgramRun track = Cli("track " + Options("disk") + " --report " + Quoted(again) + " -- " +
                           Quoted(installer) + " " + InstallerWork());
    // With the stored run discarded a new one is accepted, although the same kind of command was
    // refused before.
    EXPECT_EQ(track.exitCode, 0u) << track.err;
    EXPECT_TRUE(testsupport::FileExists(again));
}

}  // namespace
