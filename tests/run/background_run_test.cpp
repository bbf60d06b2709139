// A run with a quiet look while a background writer changes a file,
// an INI key and a registry value, and the sample installer does its work:
// the writer's changes are set aside with their reason, the installer's stay
// in the main blocks, and every entry of the comparison is in exactly one of
// the two.

#include "core/handles.h"
#include "files/disk_report.h"
#include "ini/ini_records.h"
#include "registry/registry_report.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/sample_installer_run.h"
#include "tests/support/temp_dir.h"
#include "tracking/background/background_changes.h"
#include "tracking/background/background_choice.h"
#include "tracking/pictures/block_comparisons.h"
#include "tracking/control/run_phases.h"
#include "tracking/model/work_file_cleanup.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kSetAsideHeading = "BACKGROUND CHANGES SET ASIDE: (";
const std::string kQuietLookTag = "    [" + std::string(tracking::kQuietLookReason) + "]";

// The background writer, ended (and waited for) when the test ends.
class BackgroundWriter {
public:
    explicit BackgroundWriter(const std::string& arguments) {
        std::string commandLine =
            "\"" + testsupport::BuiltProgram("background_writer.exe") + "\" " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        EXPECT_TRUE(::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                     nullptr, nullptr, &startup, &info));
        process_.Reset(info.hProcess);
        ::CloseHandle(info.hThread);
    }
    ~BackgroundWriter() { Stop(); }

    void Stop() {
        if (!process_.Valid()) return;
        ::TerminateProcess(process_.Get(), 0);
        ::WaitForSingleObject(process_.Get(), 10000);
        process_.Reset();
    }

private:
    core::KernelHandle process_;
};

// Asks the background writer for one piece of work (background_writer.cpp)
// and waits until it is done: the writer takes the request file away then.
void AskWriter(const std::string& control, const std::string& request) {
    const std::string path = control + "\\" + request;
    testsupport::WriteFileBytes(path, "");
    for (int i = 0; i < 3000 && testsupport::FileExists(path); ++i) ::Sleep(20);
    ASSERT_FALSE(testsupport::FileExists(path)) << "the background writer did not answer " << request;
}

bool IsHeading(const std::string& line) {
    static const std::regex heading(R"(^(FILES|SECTIONS|KEYS|REGISTRY) .*: \(\d+\)$)");
    return line.empty() || line.rfind("CHANGES MADE TO ", 0) == 0 ||
           line.rfind("NO CHANGES", 0) == 0 || line.rfind("Not counted above", 0) == 0 ||
           std::regex_match(line, heading);
}

struct ReportParts {
    Lines main;   // the entry lines of the main blocks
    Lines aside;  // the entry lines of the set-aside block, as written
};

ReportParts SplitReport(const Lines& report) {
    ReportParts parts;
    // The header ends at its first blank line.
    auto line = std::find(report.begin(), report.end(), std::string());
    Lines* into = &parts.main;
    for (; line != report.end(); ++line) {
        if (line->rfind(kSetAsideHeading, 0) == 0) {
            into = &parts.aside;
            continue;
        }
        if (!IsHeading(*line)) into->push_back(*line);
    }
    return parts;
}

std::string WithoutReason(const std::string& line) {
    const size_t tag = line.rfind("    [");
    return tag == std::string::npos ? line : line.substr(0, tag);
}

bool Holds(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool HoldsPart(const Lines& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

// Every entry line of the comparison the report was made from, set aside or not.
Lines PlainComparison(const tracking::RunDescription& run, const tracking::WorkFileSet& files) {
    Lines lines;
    const core::LineSink add = [&lines](const std::string& line) { lines.push_back(line); };
    core::ChangeRecords records;
    tracking::CompareDisk(run, files, records);
    for (const core::ChangeRecord& record : records) files::DiskLines(record, add);
    for (const tracking::IniWorkFiles& ini : files.ini) {
        records.clear();
        tracking::CompareIni(run, ini, records);
        for (const core::ChangeRecord& record : records) ini::IniLines(record, add);
    }
    records.clear();
    tracking::CompareRegistry(run, files, records);
    for (const core::ChangeRecord& record : records) registry::RegistryLines(record, add);
    return lines;
}

class BackgroundRun : public ::testing::TestWithParam<uint8_t> {};

TEST_P(BackgroundRun, WritersChangesAreSetAsideTheInstallersKeptAndNothingIsLost) {
    testsupport::TempDir dir;
    const std::string watched = dir / "watched";
    const std::string programDir = dir / "program";
    ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(programDir.c_str(), nullptr));
    const std::string app = watched + "\\app";
    ASSERT_TRUE(::CreateDirectoryA(app.c_str(), nullptr));
    const std::string sampleIni = dir / "SAMPLE.INI";
    const std::string systemIni = dir / "SYSTEM.INI";
    const std::string writerFile = watched + "\\writer.dat";
    const std::string writerIni = dir / "WRITER.INI";
    const std::string control = dir / "writer-control";
    ASSERT_TRUE(::CreateDirectoryA(control.c_str(), nullptr));
    const std::string late = watched + "\\late.txt";
    const std::string machineKey = "Software\\" + testsupport::TestKeyName("bg-sample");
    const std::string writerKey = "Software\\" + testsupport::TestKeyName("bg-writer");
    testsupport::ScopedRegistryKey installerBranch(HKEY_LOCAL_MACHINE, machineKey);
    testsupport::ScopedRegistryKey writerBranch(HKEY_CURRENT_USER, writerKey);
    const std::string work =
        testsupport::SampleInstallerWork(app, sampleIni, systemIni, machineKey);
    testsupport::RunSampleInstaller("--prepare " + work);

    BackgroundWriter writer("\"" + writerFile + "\" \"" + writerIni + "\" \"" + writerKey +
                            "\" \"" + control + "\" \"" + late + "\"");
    AskWriter(control, "tick");

    tracking::RunDescription run;
    run.watchList = {watched};
    run.iniFiles = {sampleIni, systemIni, writerIni};
    run.exeType = 5;
    run.trackMode = GetParam();
    run.programDir = programDir + "\\";
    run.reportName = dir / "report.rpt";
    run.platformText = "platform";
    run.trackModeText = tracking::TrackModeText(run.trackMode);
    run.quietLookSeconds = 1;
    run.consoleInstaller = true;
    // The writer changes its entries while the quiet look waits.
    bool tickedDuringLook = false;
    run.status = [&](const std::string& caption, const std::string&) {
        if (tickedDuringLook || caption != "Quiet look: nothing is installing") return;
        AskWriter(control, "tick");
        tickedDuringLook = true;
    };
    const tracking::WorkFileSet files = tracking::MakeWorkFileSet(run.programDir, run.iniFiles);

    ASSERT_EQ(tracking::RunBeforePhase(run, files), tracking::PhaseEnd::Completed);
    ASSERT_TRUE(tickedDuringLook);
    // A file the writer creates only now is not background by the quiet look.
    AskWriter(control, "late");
    testsupport::RunSampleInstaller(work);
    // The writer changes its entries once more, after the control pictures.
    AskWriter(control, "tick");
    ASSERT_EQ(tracking::RunAfterPhase(run, files), tracking::PhaseEnd::Completed);
    writer.Stop();

    const Lines report = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(run.reportName));
    EXPECT_TRUE(Holds(report, "Background changes set aside by a quiet look of 1 second"));
    const ReportParts parts = SplitReport(report);

    // The writer's changes, each set aside once with its reason.
    const std::string userValue = testsupport::CurrentUserBranch() + "\\" + writerKey + "\\Tick=";
    EXPECT_FALSE(Holds(parts.main, writerFile));
    EXPECT_FALSE(HoldsPart(parts.main, "[Writer]Tick="));
    EXPECT_FALSE(HoldsPart(parts.main, userValue));
    EXPECT_TRUE(Holds(parts.aside, writerFile + kQuietLookTag));
    EXPECT_TRUE(HoldsPart(parts.aside, "[Writer]Tick=")) << "the writer's INI key";
    EXPECT_TRUE(
        Holds(parts.aside, testsupport::CurrentUserBranch() + "\\" + writerKey + kQuietLookTag))
        << "the writer's registry value (its key line)";

    // The installer's changes, and the writer's late file, in the main blocks.
    for (const std::string& line :
         {late, app + "\\new.txt", app + "\\NewFolder", app + "\\change.txt", "[Features]Fast=1"s,
          "[General]Version=1.0 to 2.0"s}) {
        EXPECT_TRUE(Holds(parts.main, line)) << line;
    }
    EXPECT_TRUE(HoldsPart(parts.main, machineKey + "\\Installed"));

    // Every entry of the comparison in exactly one place; besides them, the
    // set-aside block lists what changed during the quiet look alone (a
    // changed value's second line goes with its first).
    Lines written = parts.main;
    const std::string seenTag = "    [" + std::string(tracking::kSeenInQuietLookReason) + "]";
    bool seenOnly = false;
    for (const std::string& line : parts.aside) {
        if (line != WithoutReason(line)) seenOnly = line.ends_with(seenTag);
        if (!seenOnly) written.push_back(WithoutReason(line));
    }
    Lines plain = PlainComparison(run, files);
    std::sort(written.begin(), written.end());
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(written, plain);
    for (const std::string& line : parts.aside) {
        if (line == WithoutReason(line)) continue;  // a changed value's second line
        EXPECT_FALSE(Holds(parts.main, WithoutReason(line))) << line;
    }
    tracking::DeleteWorkFiles(files);
}

INSTANTIATE_TEST_SUITE_P(BothModes, BackgroundRun,
                         ::testing::Values(tracking::kTrackDiskContents, tracking::kTrackFileTime),
                         [](const auto& info) {
                             return info.param == tracking::kTrackFileTime ? "FileTime"
                                                                           : "DiskContents";
                         });

TEST(BackgroundRun, ListAloneSetsAsideItsEntriesWithTheListsReasonAndHeader) {
    testsupport::TempDir dir;
    const std::string watched = dir / "watched";
    const std::string programDir = dir / "program";
    ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(programDir.c_str(), nullptr));
    testsupport::WriteFileBytes(dir / "list.txt", "file " + watched + "\\cache* | a cache\n");

    tracking::RunDescription run;
    run.watchList = {watched};
    run.exeType = 2;  // files only
    run.programDir = programDir + "\\";
    run.reportName = dir / "report.rpt";
    run.jsonName = dir / "report.json";
    run.trackModeText = "Disk contents comparison";
    tracking::SetBackground(run, tracking::ChooseBackground(0, dir / "list.txt"));
    const tracking::WorkFileSet files = tracking::MakeWorkFileSet(run.programDir, {});
    ASSERT_EQ(tracking::RunBeforePhase(run, files), tracking::PhaseEnd::Completed);
    ASSERT_TRUE(::CreateDirectoryA((watched + "\\cache").c_str(), nullptr));
    testsupport::WriteFileBytes(watched + "\\cache\\a.bin", "a");
    ASSERT_EQ(tracking::RunAfterPhase(run, files), tracking::PhaseEnd::Completed);
    tracking::DeleteWorkFiles(files);

    Lines report = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(run.reportName));
    ASSERT_GT(report.size(), 7u);
    report.erase(report.begin(), report.begin() + 6);  // description to "Tracking: "
    EXPECT_EQ(report, (Lines{
                          "    " + watched,
                          "Background changes set aside by the list " + dir / "list.txt",
                          "",
                          "NO CHANGES IN TRACKED DISKS",
                          "",
                          "DOS install - INI files not tracked",
                          "DOS install - Registry not tracked",
                          "",
                          "BACKGROUND CHANGES SET ASIDE: (2)",
                          "Not counted above; each line ends with the reason it was set aside.",
                          "",
                          "FILES AND DIRECTORIES ADDED: (2)",
                          watched + "\\cache    [a cache]",
                          watched + "\\cache\\a.bin    [a cache]",
                          "",
                      }));
    // The JSON report keeps them too, each with its reason.
    const nlohmann::json json =
        nlohmann::json::parse(testsupport::ReadFileBytes(dir / "report.json"));
    ASSERT_EQ(json["changes"].size(), 2u);
    for (const nlohmann::json& change : json["changes"]) EXPECT_EQ(change["setAside"], "a cache");
}

}  // namespace
