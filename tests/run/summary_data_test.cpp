// Whole `sentrix-cli track --json --html` runs of the sample installer writing
// what the install summary must show in full or name aright: a 600-character
// PATH and PendingFileRenameOperations (longer than the pictures keep as
// data), task files in a new nested task folder and in one that was there, a
// ProgID without a dot. `sentrix-cli summary` reads the summary back; the
// data it shows is the registry's own, read there before and after the run.

#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wine_font_branches.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kName = "SxSumData";
constexpr const char* kClsid = "{5E1A0C4D-2222-4000-8000-5E7712B0B6A1}";

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Cli(const std::string& arguments) {
    return Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " " + arguments;
}

void Installer(const std::string& arguments) {
    const testsupport::ProgramRun run = testsupport::RunProgram(
        Quoted(testsupport::BuiltProgram("sample_installer.exe")) + " " + arguments);
    ASSERT_EQ(run.exitCode, 0u) << run.err;
}

std::string UserPath() {
    char data[4096];
    DWORD size = sizeof data;
    if (::RegGetValueA(HKEY_CURRENT_USER, "Environment", "Path", RRF_RT_ANY | RRF_NOEXPAND, nullptr,
                       data, &size) != ERROR_SUCCESS ||
        size == 0)
        return {};
    return std::string(data, size - 1);
}

std::string TasksFolder() {
    char system[MAX_PATH];
    ::GetSystemDirectoryA(system, MAX_PATH);
    return std::string(system) + "\\Tasks\\";
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The item's line and the lines of its fields right below it, in `lines`:
// the item line is the one that starts with `start` and ends with `end`,
// case ignored (the registry spells its keys its own way).
void ExpectItem(const Lines& lines, const std::string& start, const std::string& end,
                const Lines& fields) {
    const auto item = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        const std::string upper = Upper(line);
        return upper.rfind(Upper(start), 0) == 0 && line.size() >= start.size() + end.size() &&
               upper.compare(line.size() - end.size(), end.size(), Upper(end)) == 0;
    });
    ASSERT_NE(item, lines.end()) << "no item " << start << "..." << end;
    Lines below(item + 1, item + 1 + std::min<ptrdiff_t>(fields.size(), lines.end() - item - 1));
    for (std::string& line : below) line.erase(0, std::min<size_t>(8, line.size()));
    EXPECT_EQ(below, fields) << *item;
}

bool HoldsLine(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SummaryData : public ::testing::Test {
protected:
    void SetUp() override {
        userPath_ = UserPath();
        Installer(std::string("--prepare --summary-data ") + kName);
    }
    // The sample's state taken away, and the user's PATH as it was.
    void TearDown() override {
        Installer(std::string("--prepare --summary-data ") + kName);
        ::RemoveDirectoryA((TasksFolder() + kName + " Existing").c_str());
        if (userPath_.empty()) {
            ::RegDeleteKeyValueA(HKEY_CURRENT_USER, "Environment", "Path");
        } else {
            ::RegSetKeyValueA(HKEY_CURRENT_USER, "Environment", "Path", REG_EXPAND_SZ,
                              userPath_.c_str(), static_cast<DWORD>(userPath_.size() + 1));
        }
    }

    testsupport::TempDir dir;
    std::string userPath_;
};

TEST_F(SummaryData, TheSummaryShowsTheRealDataAndNamesTasksAndProgIdsAright) {
    const std::string before = UserPath();
    ASSERT_EQ(before.size(), 603u);
    const std::string tasks = TasksFolder();
    const std::string watch = " --no-ini --watch " + Quoted(tasks.substr(0, tasks.size() - 1));
    const std::string json = dir / "report.json";
    const std::string html = dir / "report.html";
    const testsupport::ProgramRun track = testsupport::RunProgram(Cli(
        "track " + testsupport::IgnoreOptionsUnderWine() + watch + " --json " + Quoted(json) +
        " --html " + Quoted(html) + " --report " + Quoted(dir / "report.rpt") + " -- " +
        Quoted(testsupport::BuiltProgram("sample_installer.exe")) + " --summary-data " + kName));
    ASSERT_EQ(track.exitCode, 0u) << track.err;
    const std::string after = UserPath();
    ASSERT_EQ(after.size(), 600u);

    const testsupport::ProgramRun summary = testsupport::RunProgram(Cli("summary " + Quoted(json)));
    ASSERT_EQ(summary.exitCode, 0u) << summary.err;
    const Lines lines = testsupport::SplitCrLfLines(summary.out);
    const std::string folder = std::string("C:\\") + kName + "\\";
    const std::string pending = "\\??\\" + folder;
    const std::string classes = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\";
    struct Item {
        const char* what;
        std::string start, end;
        Lines fields;
    };
    const Item items[] = {
        {"the PATH, in full and folder by folder",
         "    changed: Path  HKEY_USERS\\",
         "\\Environment\\Path",
         {"old: " + before, "new: " + after, "added: " + folder + "added",
          "removed: " + folder + "folder03"}},
        {"each string of the pending renames",
         "    added: PendingFileRenameOperations  HKEY_LOCAL_MACHINE\\SYSTEM\\",
         "\\Control\\Session Manager\\PendingFileRenameOperations",
         {"data: " + pending + "new.dll", "data: !" + pending + "app.dll",
          "data: " + pending + "old.dll", "data: "}},
        {"a task in a nested folder, by its path below Tasks",
         std::string("    added: ") + kName + "\\Nested\\Update  ",
         tasks + kName + "\\Nested\\Update",
         {}},
        {"a task in a folder that was there",
         std::string("    added: ") + kName + " Existing\\Check  ",
         tasks + kName + " Existing\\Check",
         {}},
        {"a ProgID without a dot",
         std::string("    added: ") + kName + "File  ",
         classes + kName + "File",
         {"@: " + std::string(kName) + " file", std::string("CLSID\\@: ") + kClsid}},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.what);
        ExpectItem(lines, item.start, item.end, item.fields);
    }
    EXPECT_TRUE(HoldsLine(lines, "Scheduled tasks (2)")) << summary.out;
    EXPECT_TRUE(HoldsLine(lines, "ProgIDs (1)")) << summary.out;

    // The HTML report's summary shows the same data; its change rows say
    // that the pictures hold a digest of it.
    const std::string page = testsupport::ReadFileBytes(html);
    EXPECT_NE(page.find(after), std::string::npos);
    EXPECT_NE(page.find(pending + "old.dll"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"none\">digest only</span>"), std::string::npos);
}

}  // namespace
