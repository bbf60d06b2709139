// The sample installer through `sentrix-cli track --redo-reg --undo-reg
// --capture`, then undone as a user would: regedit /s undo.reg and undo.cmd.
// A new comparison against pictures taken before the install shows only what
// the manifest lists as not restorable. With background changes set aside,
// the three hold the installer's changes alone and say what they left out;
// the same for a real NSIS installer with a quiet look.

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

#include <future>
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

using testsupport::RegFileLines;

bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 1200 && !testsupport::FileExists(path); ++i) ::Sleep(100);
    return testsupport::FileExists(path);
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

    // Undoes the install as a user would (regedit /s undo.reg, then undo.cmd)
    // and compares new pictures with the before-pictures.
    void Undo(const std::string& capture, ProgramRun& files, ProgramRun& registry) const {
        undotest::ImportWithRegedit(dir / "undo.reg");
        const ProgramRun script =
            testsupport::RunProgram("cmd.exe /c " + Quoted(Quoted(capture + "\\undo.cmd")));
        ASSERT_EQ(script.exitCode, 0u) << script.out << script.err;

        ASSERT_EQ(Cli("record-dirs " + Quoted(dir / "UNDONE.DIR") + " " + Quoted(watched)).exitCode,
                  0u);
        ASSERT_EQ(Cli("record-registry " + Quoted(dir / "UNDONE.REG")).exitCode, 0u);
        files = Cli("compare-dirs " + Quoted(dir / "BEFORE.DIR") + " " + Quoted(dir / "UNDONE.DIR"));
        registry = Cli("compare-registry " + Quoted(dir / "BEFORE.REG") + " " +
                       Quoted(dir / "UNDONE.REG"));
        ASSERT_EQ(files.exitCode, 0u) << files.err;
        ASSERT_EQ(registry.exitCode, 0u) << registry.err;
    }

    // The lines of a comparison's output that concern this test's files or branch.
    Lines Ours(const std::string& output, const std::string& mark) const {
        return Marked(testsupport::SplitCrLfLines(output), mark);
    }
    static Lines Marked(const Lines& lines, const std::string& mark) {
        Lines ours;
        for (const std::string& line : lines) {
            if (line.find(mark) != std::string::npos) ours.push_back(line);
        }
        return ours;
    }

    // The test's branch as the pictures and the .reg files name it, without its root.
    std::string KeyName() const { return regPath.substr(regPath.find('\\') + 1); }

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
    const std::string keyName = KeyName();
    ASSERT_EQ(Cli("record-registry " + Quoted(dir / "AFTER.REG")).exitCode, 0u);
    const ProgramRun installed =
        Cli("compare-registry " + Quoted(dir / "BEFORE.REG") + " " + Quoted(dir / "AFTER.REG"));
    EXPECT_EQ(Ours(installed.out, keyName).size(), 11u) << installed.out;

    std::set<std::string> notRestorable;
    for (const nlohmann::json& entry : manifest["notRestorable"])
        notRestorable.insert(entry["path"]);

    ProgramRun files, registry;
    ASSERT_NO_FATAL_FAILURE(Undo(capture, files, registry));

    EXPECT_EQ(Ours(registry.out, keyName), Lines{}) << registry.out;
    const Lines left = Ours(files.out, watched);
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), notRestorable) << files.out;
    EXPECT_EQ(notRestorable,
              (std::set<std::string>{watched + "\\change.txt", watched + "\\old",
                                     watched + "\\old\\inner.txt", watched + "\\remove.txt"}));
}

// The run sets aside a file and a key of the test's own by its list, and
// the test changes them while the installer, which registers itself (an
// Apps & features entry among others), waits for a trigger file after its
// work. The three outputs leave them out and say so in their header; regedit
// /s undo.reg and undo.cmd take back the install and leave them changed.
TEST_F(UndoEndToEnd, SetAsideChangesAreInNoneOfTheOutputsAndTheUndoTakesBackTheInstall) {
    const std::string name = "SentrixUndoBg" + std::to_string(::GetCurrentProcessId());
    const std::string registered = "--register " + name + " --dir " + Quoted(watched);
    testsupport::RunSampleInstaller("--prepare " + registered);
    struct Unregister {
        std::string arguments;
        ~Unregister() { testsupport::RunSampleInstaller(arguments); }
    } unregister{"--prepare " + registered};
    const std::string backgroundPath = testsupport::TestKeyName("undo-bg");
    const std::string backgroundMark = backgroundPath.substr(backgroundPath.find('\\') + 1);
    testsupport::ScopedRegistryKey background(HKEY_CURRENT_USER, backgroundPath);
    background.SetValue("", "Tick", REG_SZ, std::string_view("1", 2));
    const std::string backgroundFile = watched + "\\background.dat";
    testsupport::WriteFileBytes(backgroundFile, "1");
    const std::string list = "file " + watched + "\\background* | the test's own\n" +
                             "registry HKCU\\" + backgroundPath + "\\* | the test's own\n";
    testsupport::WriteFileBytes(dir / "list.txt", list);

    ASSERT_EQ(Cli("record-dirs " + Quoted(dir / "BEFORE.DIR") + " " + Quoted(watched)).exitCode,
              0u);
    ASSERT_EQ(Cli("record-registry " + Quoted(dir / "BEFORE.REG")).exitCode, 0u);

    const std::string release = dir / "release";
    std::future<ProgramRun> track = std::async(std::launch::async, [&] {
        return Cli("track " + testsupport::IgnoreOptionsUnderWine() + " --no-ini --watch " +
                   Quoted(watched) + " --background-list " + Quoted(dir / "list.txt") +
                   " --report " + Quoted(dir / "r.rpt") + " --redo-reg " +
                   Quoted(dir / "redo.reg") + " --undo-reg " + Quoted(dir / "undo.reg") +
                   " --capture " + Quoted(capture) + " -- " +
                   Quoted(testsupport::BuiltProgram("sample_installer.exe")) + " " + Work() + " " +
                   registered + " --wait-until " + Quoted(release));
    });
    // The installer's first new file: the before-pictures are taken.
    EXPECT_TRUE(WaitForFile(watched + "\\new.txt"));
    testsupport::WriteFileBytes(backgroundFile, "2, longer");
    background.SetValue("", "Tick", REG_SZ, std::string_view("2", 2));
    background.CreateKey("Fresh");
    testsupport::WriteFileBytes(release, "");
    const ProgramRun run = track.get();
    ASSERT_EQ(run.exitCode, 0u) << run.err;

    const Lines report = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "r.rpt"));
    ASSERT_NE(std::find(report.begin(), report.end(), "BACKGROUND CHANGES SET ASIDE: (3)"),
              report.end())
        << testsupport::ReadFileBytes(dir / "r.rpt");

    // Each output: its header's count, the installer's changes, no set-aside one.
    const std::string regNote =
        "2 registry changes set aside as background are left out of this file; the report lists "
        "them.";
    for (const std::string& file : {dir / "undo.reg", dir / "redo.reg"}) {
        const Lines lines = RegFileLines(file);
        ASSERT_GT(lines.size(), 2u) << file;
        EXPECT_EQ(lines[1], "; " + regNote) << file;
        EXPECT_EQ(Marked(lines, backgroundMark), Lines{}) << file;
        EXPECT_FALSE(Marked(lines, "Uninstall\\" + name).empty()) << file;
        EXPECT_FALSE(Marked(lines, KeyName()).empty()) << file;
    }
    const std::string script = testsupport::ReadFileBytes(capture + "\\undo.cmd");
    const Lines scriptLines = testsupport::SplitCrLfLines(script);
    EXPECT_EQ(Marked(scriptLines, "rem 1 file change"),
              Lines{"rem 1 file change set aside as background is left out of this script; the "
                    "report lists them."})
        << script;
    EXPECT_EQ(Marked(scriptLines, "background.dat"), Lines{}) << script;
    EXPECT_FALSE(Marked(scriptLines, watched + "\\new.txt").empty()) << script;
    const nlohmann::json manifest =
        nlohmann::json::parse(testsupport::ReadFileBytes(capture + "\\manifest.json"));
    EXPECT_EQ(manifest["setAside"],
              (nlohmann::json{{"leftOut", 1},
                              {"note",
                               "1 file change set aside as background is left out of this "
                               "capture; the report lists them."}}));
    std::set<std::string> copied;
    for (const nlohmann::json& entry : manifest["files"]) copied.insert(entry["path"]);
    EXPECT_EQ(copied, (std::set<std::string>{watched + "\\change.txt", watched + "\\new.txt",
                                             watched + "\\NewFolder\\inside.dat"}));
    std::set<std::string> notRestorable;
    for (const nlohmann::json& entry : manifest["notRestorable"])
        notRestorable.insert(entry["path"]);
    EXPECT_EQ(notRestorable.count(backgroundFile), 0u);

    ProgramRun files, registry;
    ASSERT_NO_FATAL_FAILURE(Undo(capture, files, registry));

    // The install is gone, its registration too; the set-aside changes stay.
    for (const std::string& mark : {KeyName(), name, watched + "\\bin"})
        EXPECT_EQ(Ours(registry.out, mark), Lines{}) << mark << "\n" << registry.out;
    EXPECT_FALSE(Ours(registry.out, backgroundMark).empty()) << registry.out;
    const Lines left = Ours(files.out, watched);
    std::set<std::string> wanted = notRestorable;
    wanted.insert(backgroundFile);
    EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), wanted) << files.out;
}

// A real NSIS installer (tests/undo/nsis_sample.nsi) with an Apps & features
// entry, tracked with a quiet look during which a program that runs once
// writes a file and a key: the replay outputs leave those out, and regedit
// /s undo.reg with undo.cmd give back the before-pictures.
TEST_F(UndoEndToEnd, AQuietLookedNsisInstallIsUndoneAndItsBackgroundChangesAreLeftOut) {
    const std::string installer = testsupport::BuiltProgram("nsis-sample.exe");
    if (!testsupport::FileExists(installer))
        GTEST_SKIP() << "nsis-sample.exe is built only where makensis is installed";
    const std::string uninstallKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SentrixNsisSample";
    const std::string ownKey = "Software\\SentrixNsisSample";
    struct Unregister {
        std::vector<std::string> keys;
        ~Unregister() {
            for (const std::string& key : keys) ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
        }
    } unregister{{uninstallKey, ownKey}};
    const std::string app = watched + "\\App";
    const std::string once = watched + "\\once.dat";
    const std::string onceKey = "Software\\SentrixNsisOnce-" + std::to_string(::GetCurrentProcessId());
    testsupport::ScopedRegistryKey onceBranch(HKEY_CURRENT_USER, onceKey);
    onceBranch.DeleteKey("");  // the writer makes it

    ASSERT_EQ(Cli("record-dirs " + Quoted(dir / "BEFORE.DIR") + " " + Quoted(watched)).exitCode,
              0u);
    ASSERT_EQ(Cli("record-registry " + Quoted(dir / "BEFORE.REG")).exitCode, 0u);

    testsupport::InputFeed duringQuietLook;
    duringQuietLook.after = "Quiet look: nothing is installing";
    duringQuietLook.then = [&] {
        const ProgramRun writer =
            testsupport::RunProgram(Quoted(testsupport::BuiltProgram("background_writer.exe")) +
                                    " --once " + Quoted(once) + " " + Quoted(onceKey));
        EXPECT_EQ(writer.exitCode, 0u);
    };
    // NSIS takes /D= last and unquoted.
    const ProgramRun run = testsupport::RunProgram(
        Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " track --quiet-look 2 " +
            "--background-list none --no-ini " + testsupport::IgnoreOptionsUnderWine() +
            " --watch " + Quoted(watched) + " --report " + Quoted(dir / "r.rpt") +
            " --redo-reg " + Quoted(dir / "redo.reg") + " --undo-reg " + Quoted(dir / "undo.reg") +
            " --capture " + Quoted(capture) + " -- " + Quoted(installer) + " /D=" + app,
        "", &duringQuietLook);
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    ASSERT_TRUE(testsupport::FileExists(once)) << "the writer did not run";

    // The report sets the writer's changes aside and keeps the install's.
    const std::string report = testsupport::ReadFileBytes(dir / "r.rpt");
    const size_t aside = report.find("BACKGROUND CHANGES SET ASIDE: (");
    ASSERT_NE(aside, std::string::npos) << report;
    EXPECT_NE(report.find(once, aside), std::string::npos) << report;
    EXPECT_NE(report.find("SentrixNsisOnce", aside), std::string::npos) << report;
    EXPECT_LT(report.find(app + "\\uninstall.exe"), aside) << report;
    EXPECT_LT(report.find("Uninstall\\SentrixNsisSample"), aside) << report;

    // None of the three replays a set-aside change; each replays the install.
    for (const std::string& file : {dir / "undo.reg", dir / "redo.reg"}) {
        const Lines lines = RegFileLines(file);
        EXPECT_EQ(Marked(lines, "SentrixNsisOnce"), Lines{}) << file;
        EXPECT_FALSE(Marked(lines, "Uninstall\\SentrixNsisSample").empty()) << file;
        EXPECT_FALSE(Marked(lines, "SentrixNsisSample]").empty()) << file;
    }
    const Lines script =
        testsupport::SplitCrLfLines(testsupport::ReadFileBytes(capture + "\\undo.cmd"));
    EXPECT_EQ(Marked(script, "once.dat"), Lines{});
    EXPECT_FALSE(Marked(script, app + "\\readme.txt").empty());
    const nlohmann::json manifest =
        nlohmann::json::parse(testsupport::ReadFileBytes(capture + "\\manifest.json"));
    for (const nlohmann::json& entry : manifest["files"])
        EXPECT_EQ(entry["path"].get<std::string>().find("once.dat"), std::string::npos);

    ProgramRun files, registry;
    ASSERT_NO_FATAL_FAILURE(Undo(capture, files, registry));
    // The install and its entry are gone; the writer's changes stay.
    EXPECT_EQ(Ours(registry.out, "SentrixNsisSample"), Lines{}) << registry.out;
    EXPECT_FALSE(Ours(registry.out, "SentrixNsisOnce").empty()) << registry.out;
    EXPECT_EQ(Ours(files.out, app), Lines{}) << files.out;
    EXPECT_EQ(Ours(files.out, watched), Lines{once}) << files.out;
}

}  // namespace
