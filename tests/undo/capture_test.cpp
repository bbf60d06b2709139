// The capture of a run's files: copies under one subfolder per root, the
// manifest with each copy's hash, and undo.cmd run by cmd itself.

#include "core/file_hash.h"
#include "core/handles.h"
#include "core/long_path.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/undo/other_sha256.h"
#include "tracking/replay/file_capture.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <nlohmann/json.hpp>

#include <map>

namespace {

using nlohmann::json;

// Fields other than these three keep their defaults, so a folder's record differs from a file's
// only in its path. The root must not end in a backslash, since one is added here.
core::ChangeRecord FileRecord(core::Change change, const std::string& root,
                              const std::string& relative) {
    core::ChangeRecord record;
    record.change = change;
    record.root = root;
    record.path = root + "\\" + relative;
    return record;
}

// "d:\Apps\Tools" and "d:\Apps_Tools" both turn into d_Apps_Tools, so the later one gets "~2";
// without it the copies of two roots would land in one folder. The names come back in the order of
// the roots.
TEST(CaptureSubfolders, OneNamePerRoot) {
    EXPECT_EQ(tracking::CaptureSubfolders({"c:\\", "d:\\Apps\\Tools", "d:\\Apps_Tools", "z:\\"}),
              (std::vector<std::string>{"c", "d_Apps_Tools", "d_Apps_Tools~2", "z"}));
}

// Fixed digests pin both the algorithm and the lower-case hex form. A file of no bytes must give a
// digest as well, not an error.
TEST(FileHash, KnownAnswers) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "abc", "abc");
    testsupport::WriteFileBytes(dir / "empty", "");
    EXPECT_EQ(core::FileSha256(dir / "abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(core::FileSha256(dir / "empty"),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

class Capture : public ::testing::Test {
protected:
    // CreateDirectoryA makes one level at a time, so parents come before children, and all folders
    // before the files in them. The capture folder is not made here: CaptureFiles has to create
    // it.
    void SetUp() override {
        ASSERT_TRUE(::CreateDirectoryA(root.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA((root + "\\New Folder").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA((root + "\\New Folder\\Deeper").c_str(), nullptr));
        for (const auto& [name, bytes] : files)
            testsupport::WriteFileBytes(root + "\\" + name, bytes);
    }

    json Manifest() const {
        return json::parse(testsupport::ReadFileBytes(capture + "\\manifest.json"));
    }

    // Must stay the first member, since root and capture are built from it and members are
    // initialised in the order they are declared.
    testsupport::TempDir dir;
    const std::string root = dir / "root";
    const std::string capture = dir / "capture";
    // The names try what a cmd script finds hard: letters beyond ASCII, a percent sign that batch
    // files expand, and an ampersand that splits commands outside quotes. The 70000 bytes are more
    // than 64 KB, so one read of that size would not copy the whole file.
    const std::map<std::string, std::string> files = {
        {"Grüße.txt", "grüße\r\n"},
        {"100% sure & (1).txt", std::string(70000, 'z')},
        {"New Folder\\Deeper\\inside.dat", "inside"},
        {"changed.ini", "[a]\r\nb=2\r\n"},
        {"locked.dll", "locked"},
    };
};

TEST_F(Capture, CopiesManifestAndAnUndoScriptThatCmdRuns) {
    // Neither gone.txt nor old.txt is on disk: the first stands for an added file that vanished
    // before the capture, the second for a deleted one. Folders are listed before their contents,
    // while the undo can remove them only after.
    core::ChangeRecords records = {
        FileRecord(core::Change::Added, root, "Grüße.txt"),
        FileRecord(core::Change::Added, root, "100% sure & (1).txt"),
        FileRecord(core::Change::Added, root, "New Folder"),
        FileRecord(core::Change::Added, root, "New Folder\\Deeper"),
        FileRecord(core::Change::Added, root, "New Folder\\Deeper\\inside.dat"),
        FileRecord(core::Change::Added, root, "gone.txt"),
        FileRecord(core::Change::Added, root, "locked.dll"),
        FileRecord(core::Change::Deleted, root, "old.txt"),
        FileRecord(core::Change::Changed, root, "changed.ini"),
    };
    {
        // Held without sharing, as a running program holds its file.
        core::FileHandle lock(::CreateFileA((root + "\\locked.dll").c_str(), GENERIC_READ, 0,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
        // Were the file not really held, it would be copied and the error expected for it below
        // would not appear. The lock ends with this block, because undo.cmd must be able to delete
        // the file.
        ASSERT_TRUE(lock);
        tracking::CaptureFiles(capture, {root}, records);
    }
    const std::string sub = tracking::CaptureSubfolders({root}).front();

    const json manifest = Manifest();
    std::map<std::string, json> byPath;
    for (const json& entry : manifest["files"]) byPath[entry["path"].get<std::string>()] = entry;
    // Nine records less two folders and one deleted file make six; the two files that could not be
    // copied still have entries. Keying by path frees the checks from the manifest's order.
    ASSERT_EQ(byPath.size(), 6u);  // the files added or changed, folders left out
    for (const auto& [name, bytes] : files) {
        if (name == "locked.dll") continue;
        const json& entry = byPath[root + "\\" + name];
        const std::string copy = capture + "\\" + entry["copy"].get<std::string>();
        EXPECT_EQ(entry["copy"], sub + "\\" + name);
        EXPECT_EQ(testsupport::ReadFileBytes(copy), bytes) << name;
        // The hash is worked out again from the copy by a second routine, so a fault in
        // core::FileSha256 would not hide itself. With the byte comparison above, it ties the
        // manifest to the original contents.
        EXPECT_EQ(entry["sha256"], undotest::OtherSha256(copy)) << name;
        EXPECT_EQ(entry["size"], bytes.size()) << name;
        EXPECT_EQ(entry["modified"].get<std::string>().size(), 24u) << name;
        EXPECT_TRUE(entry.contains("attributes")) << name;
    }
    EXPECT_EQ(byPath[root + "\\changed.ini"]["change"], "changed");
    // Were the path missing, operator[] would add a null entry, for which contains is false, so
    // this check fails rather than crashes.
    EXPECT_TRUE(byPath[root + "\\gone.txt"].contains("error"));
    EXPECT_FALSE(byPath[root + "\\gone.txt"].contains("sha256"));
    EXPECT_TRUE(byPath[root + "\\locked.dll"].contains("error"));
    // The changed file is listed although it was copied: the copy holds the new contents, not
    // those from before the change. The order is that of the records.
    ASSERT_EQ(manifest["notRestorable"].size(), 2u);
    EXPECT_EQ(manifest["notRestorable"][0]["path"], root + "\\old.txt");
    EXPECT_EQ(manifest["notRestorable"][1]["path"], root + "\\changed.ini");

    // With more than two quotes after /c, cmd drops the first and the last, so the doubled pair
    // leaves a path that is still quoted.
    testsupport::ProgramRun run =
        testsupport::RunProgram("cmd.exe /c \"\"" + capture + "\\undo.cmd\"\"");
    EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
    // locked.dll must go too, though its copy failed: deleting an added file does not depend on
    // having captured it. The exit code above is 0 even though gone.txt was not there to delete.
    for (const char* added : {"Grüße.txt", "100% sure & (1).txt", "New Folder\\Deeper\\inside.dat",
                              "New Folder\\Deeper", "New Folder", "locked.dll"}) {
        EXPECT_EQ(::GetFileAttributesA((root + "\\" + added).c_str()), INVALID_FILE_ATTRIBUTES)
            << added << " is still there\n"
            << run.out;
    }
    EXPECT_TRUE(testsupport::FileExists(root + "\\changed.ini"));
    EXPECT_NE(run.out.find("changed.ini"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("old.txt"), std::string::npos) << run.out;
}

// An added folder that holds something put there later is left, with it.
TEST_F(Capture, UndoLeavesAFolderThatIsNotEmpty) {
    // Only the outer folder is recorded, so Deeper and inside.dat play the part of things put
    // there later.
    core::ChangeRecords records = {FileRecord(core::Change::Added, root, "New Folder")};
    tracking::CaptureFiles(capture, {root}, records);
    testsupport::RunProgram("cmd.exe /c \"\"" + capture + "\\undo.cmd\"\"");
    EXPECT_TRUE(testsupport::FileExists(root + "\\New Folder\\Deeper\\inside.dat"));
}

// Names the usual path rules would alter ("data " read as "data", "con.txt"
// as the console) are deleted as they stand, and their namesakes that were
// there before stay.
TEST_F(Capture, UndoDeletesOnlyTheAddedNameNotItsNamesake) {
    // Asks through LongPath, because a plain path loses its trailing blank or dot: a question
    // about "data " would be answered for "data", and a wrongly deleted namesake could go unseen.
    auto exists = [](const std::string& path) {
        return ::GetFileAttributesW(core::LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    auto make = [](const std::string& path, bool folder) {
        if (folder) {
            ASSERT_TRUE(::CreateDirectoryW(core::LongPath(path).c_str(), nullptr)) << path;
            return;
        }
        // CREATE_NEW fails on an existing file, which proves that "data " really is a second file
        // beside "data". The ASSERT leaves only this lambda, not the test.
        core::FileHandle file(::CreateFileW(core::LongPath(path).c_str(), GENERIC_WRITE, 0,
                                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file) << path;
    };
    const std::vector<std::string> namesakes = {"data", "keep", "dir", "dir\\inside.txt"};
    for (const std::string& name : namesakes) make(root + "\\" + name, name == "dir");
    struct Added {
        std::string name;
        bool folder;
    };
    // The first three pair with data, keep and dir. "dir " comes before the file inside it, whose
    // path has the blank in the middle, not at the end. con.txt and "sub." have no namesake.
    const std::vector<Added> added = {
        {"data ", false}, {"keep.", false}, {"dir ", true}, {"dir \\in blank.txt", false},
        {"con.txt", false}, {"sub.", true},
    };
    core::ChangeRecords records;
    for (const Added& a : added) {
        make(root + "\\" + a.name, a.folder);
        records.push_back(FileRecord(core::Change::Added, root, a.name));
    }
    tracking::CaptureFiles(capture, {root}, records);
    testsupport::ProgramRun run =
        testsupport::RunProgram("cmd.exe /c \"\"" + capture + "\\undo.cmd\"\"");
    EXPECT_EQ(run.exitCode, 0u) << run.out << run.err;
    for (const Added& a : added)
        EXPECT_FALSE(exists(root + "\\" + a.name)) << "still there: [" << a.name << "]\n" << run.out;
    for (const std::string& name : namesakes)
        EXPECT_TRUE(exists(root + "\\" + name)) << "deleted: " << name << "\n" << run.out;
}

}  // namespace

namespace {

// A name the OEM code page cannot hold makes the script UTF-8, switched to
// on its second line. (Wine's cmd reads a script in the OEM page whatever
// chcp says, so this form is checked as text, not run.)
TEST(CaptureScript, SwitchesToUtf8ForNamesBeyondTheOemCodePage) {
    testsupport::TempDir dir;
    const std::string root = dir / "root";
    ASSERT_TRUE(::CreateDirectoryA(root.c_str(), nullptr));
    testsupport::WriteFileBytes(root + "\\日本.txt", "x");
    tracking::CaptureFiles(dir / "capture", {root},
                           {FileRecord(core::Change::Added, root, "日本.txt")});
    const std::vector<std::string> lines =
        testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "capture\\undo.cmd"));
    // Guards the indexing below. The lines between the second and the last are left open.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "@echo off");
    EXPECT_EQ(lines[1], "chcp 65001 >nul");
    // The switches make del take read-only files, ask nothing and match whatever the attributes,
    // hidden ones included. The name must come out as the same UTF-8 bytes that the source holds.
    EXPECT_EQ(lines.back(), "del /f /q /a \"" + root + "\\日本.txt\"");
}

}  // namespace
