// A whole `sentrix-cli track --quiet-look` run in which a program that runs
// once writes a file and a registry key while nothing is installing, and
// nothing touches them again: the comparison of the install does not show
// them, yet the report lists them among the changes set aside, as seen during
// the quiet look (text, JSON and HTML), and the .reg file leaves them out.

#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wine_font_branches.h"
#include "tracking/background/background_changes.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

TEST(QuietLookSeen, AOneShotWritersChangesAreListedAsSeenDuringTheQuietLook) {
    testsupport::TempDir dir;
    const std::string watched = dir / "watched";
    ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
    const std::string installer = Quoted(testsupport::BuiltProgram("sample_installer.exe"));
    ASSERT_EQ(testsupport::RunProgram(installer + " --prepare --dir " + Quoted(watched)).exitCode,
              0u);
    const std::string once = watched + "\\once.dat";
    // Below the user's Software key as the registry spells it, so that the
    // report's path is the one written here.
    const std::string key = "Software\\SentrixQuietOnce-" + std::to_string(::GetCurrentProcessId());
    testsupport::ScopedRegistryKey branch(HKEY_CURRENT_USER, key);
    branch.DeleteKey("");  // the writer makes it; the fixture takes it away at the end
    const std::string onceKey = testsupport::CurrentUserBranch() + "\\" + key;

    // The writer runs once the quiet look reports that nothing is installing,
    // and has ended before the program goes on reading its output.
    testsupport::InputFeed duringQuietLook;
    duringQuietLook.after = "Quiet look: nothing is installing";
    duringQuietLook.then = [&] {
        const testsupport::ProgramRun writer =
            testsupport::RunProgram(Quoted(testsupport::BuiltProgram("background_writer.exe")) +
                                    " --once " + Quoted(once) + " " + Quoted(key));
        EXPECT_EQ(writer.exitCode, 0u);
    };
    const testsupport::ProgramRun run = testsupport::RunProgram(
        Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " track --quiet-look 3 " +
            "--background-list none --no-ini " + testsupport::IgnoreOptionsUnderWine() +
            " --watch " + Quoted(watched) + " --report " + Quoted(dir / "report.rpt") + " --json " +
            Quoted(dir / "report.json") + " --html " + Quoted(dir / "report.html") +
            " --redo-reg " + Quoted(dir / "redo.reg") + " -- " +
            Quoted(testsupport::BuiltProgram("sample_installer.exe")) + " --dir " + Quoted(watched),
        "", &duringQuietLook);
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    ASSERT_TRUE(testsupport::FileExists(once)) << "the writer did not run";

    // In the text report: after the set-aside heading, each with the reason.
    const Lines report =
        testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "report.rpt"));
    const auto aside = std::find_if(report.begin(), report.end(), [](const std::string& line) {
        return line.rfind("BACKGROUND CHANGES SET ASIDE: (", 0) == 0;
    });
    ASSERT_NE(aside, report.end());
    const std::string tag = "    [" + std::string(tracking::kSeenInQuietLookReason) + "]";
    for (const std::string& line : {once + tag, onceKey + tag}) {
        EXPECT_EQ(std::find(report.begin(), aside, line), aside) << "in the main blocks: " << line;
        EXPECT_NE(std::find(aside, report.end(), line), report.end()) << line;
    }
    // The installer's own work stays in the main blocks.
    EXPECT_NE(std::find(report.begin(), aside, watched + "\\new.txt"), aside);

    // In the JSON and HTML reports, with the same reason.
    const nlohmann::json json =
        nlohmann::json::parse(testsupport::ReadFileBytes(dir / "report.json"));
    for (const std::string& path : {once, onceKey, onceKey + "\\Once"}) {
        const auto& changes = json["changes"];
        EXPECT_TRUE(std::any_of(changes.begin(), changes.end(), [&](const nlohmann::json& change) {
            return change["path"] == path &&
                   change.value("setAside", "") == tracking::kSeenInQuietLookReason;
        })) << path;
    }
    const std::string page = testsupport::ReadFileBytes(dir / "report.html");
    EXPECT_NE(page.find(once + "<br><i>" + std::string(tracking::kSeenInQuietLookReason)),
              std::string::npos);

    // The .reg file replays the installer's changes alone.
    const std::string redo = testsupport::ReadFileBytes(dir / "redo.reg");
    std::string narrow;
    for (size_t i = 2; i + 1 < redo.size(); i += 2) narrow += redo[i];
    EXPECT_EQ(narrow.find(key), std::string::npos) << narrow;
}

}  // namespace
