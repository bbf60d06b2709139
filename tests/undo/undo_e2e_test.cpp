// The sample installer through `sentrix-cli track --redo-reg --undo-reg
// --capture`, then undone as a user would: regedit /s undo.reg and undo.cmd.
// A new comparison against pictures taken before the install shows only what
// the manifest lists as not restorable.

#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/sample_installer_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wine_font_branches.h"
#include "tests/undo/other_sha256.h"
#include "tests/undo/regedit_run.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <nlohmann/json.hpp>

#include <set>

namespace {

using Lines = std::vector<std::string>;
using testsupport::ProgramRun;

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

ProgramRun Cli(const std::string& arguments) {
    return testsupport::RunProgram(Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " " +
                                   arguments);
}

class UndoEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
        testsupport::RunSampleInstaller("--prepare " + Work());
    }
    void TearDown() override { ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, regPath.c_str()); }

    std::string Work() const {
        return testsupport::SampleInstallerWork(watched, dir / "APP.INI", dir / "SYSTEM.INI",
                                                regPath);
    }

    // The lines of a comparison's output that concern this test's files or branch.
    Lines Ours(const std::string& output, const std::string& mark) const {
        Lines ours;
        for (const std::string& line : testsupport::SplitCrLfLines(output)) {
            if (line.find(mark) != std::string::npos) ours.push_back(line);
        }
        return ours;
    }

    testsupport::TempDir dir;
    const std::string watched = dir / "watched";
    const std::string capture = dir / "capture";
    const std::string regPath = testsupport::TestKeyName("undo-e2e");
};

TEST_F(UndoEndToEnd, UndoRegAndUndoCmdLeaveOnlyWhatTheManifestCannotRestore) {
    ASSERT_EQ(Cli("record-dirs " + Quoted(dir / "BEFORE.DIR") + " " + Quoted(watched)).exitCode,
              0u);
    ASSERT_EQ(Cli("record-registry " + Quoted(dir / "BEFORE.REG")).exitCode, 0u);

    const ProgramRun track = Cli(
        "track " + testsupport::IgnoreOptionsUnderWine() + " --no-ini --watch " + Quoted(watched) +
        " --report " + Quoted(dir / "r.rpt") + " --redo-reg " + Quoted(dir / "redo.reg") +
        " --undo-reg " + Quoted(dir / "undo.reg") + " --capture " + Quoted(capture) + " -- " +
        Quoted(testsupport::BuiltProgram("sample_installer.exe")) + " " + Work());
    ASSERT_EQ(track.exitCode, 0u) << track.err;
    ASSERT_TRUE(testsupport::FileExists(dir / "redo.reg"));

    // The capture: the added and changed files, each with the hash of its copy.
    const nlohmann::json manifest =
        nlohmann::json::parse(testsupport::ReadFileBytes(capture + "\\manifest.json"));
    std::set<std::string> copied;
    for (const nlohmann::json& entry : manifest["files"]) {
        const std::string path = entry["path"];
        copied.insert(path);
        ASSERT_TRUE(entry.contains("copy")) << path << ": " << entry.dump();
        const std::string copy = capture + "\\" + entry["copy"].get<std::string>();
        EXPECT_EQ(testsupport::ReadFileBytes(copy), testsupport::ReadFileBytes(path)) << path;
        EXPECT_EQ(entry["sha256"], undotest::OtherSha256(copy)) << path;
    }
    EXPECT_EQ(copied, (std::set<std::string>{watched + "\\change.txt", watched + "\\new.txt",
                                             watched + "\\NewFolder\\inside.dat"}));
    // The install's registry changes show before the undo, so their absence
    // afterwards means something.
    const std::string keyName = regPath.substr(regPath.find('\\') + 1);
    ASSERT_EQ(Cli("record-registry " + Quoted(dir / "AFTER.REG")).exitCode, 0u);
    const ProgramRun installed =
        Cli("compare-registry " + Quoted(dir / "BEFORE.REG") + " " + Quoted(dir / "AFTER.REG"));
    EXPECT_EQ(Ours(installed.out, keyName).size(), 11u) << installed.out;

    std::set<std::string> notRestorable;
    for (const nlohmann::json& entry : manifest["notRestorable"])
        notRestorable.insert(entry["path"]);

    undotest::ImportWithRegedit(dir / "undo.reg");
    const ProgramRun script =
        testsupport::RunProgram("cmd.exe /c " + Quoted(Quoted(capture + "\\undo.cmd")));
    ASSERT_EQ(script.exitCode, 0u) << script.out << script.err;

    ASSERT_EQ(Cli("record-dirs " + Quoted(dir / "UNDONE.DIR") + " " + Quoted(watched)).exitCode,
              0u);
    ASSERT_EQ(Cli("record-registry " + Quoted(dir / "UNDONE.REG")).exitCode, 0u);
    const ProgramRun files =
        Cli("compare-dirs " + Quoted(dir / "BEFORE.DIR") + " " + Quoted(dir / "UNDONE.DIR"));
    const ProgramRun registry =
        Cli("compare-registry " + Quoted(dir / "BEFORE.REG") + " " + Quoted(dir / "UNDONE.REG"));
    ASSERT_EQ(files.exitCode, 0u) << files.err;
    ASSERT_EQ(registry.exitCode, 0u) << registry.err;

    EXPECT_EQ(Ours(registry.out, keyName), Lines{}) << registry.out;
    const Lines left = Ours(files.out, watched);
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), notRestorable) << files.out;
    EXPECT_EQ(notRestorable,
              (std::set<std::string>{watched + "\\change.txt", watched + "\\old",
                                     watched + "\\old\\inner.txt", watched + "\\remove.txt"}));
}

}  // namespace
