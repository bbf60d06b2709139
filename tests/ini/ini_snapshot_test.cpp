// INI snapshots of real INI files, read through the Windows profile service.

#include "ini/ini_snapshot.h"
#include "core/io_error.h"
#include "core/work_files.h"
#include "ini/devices.h"
#include "tests/ini/ini_fixtures.h"
#include "tests/support/abort_scope.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

using initest::Lines;
using testsupport::FileExists;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

TEST(IniSnapshotName, ReplacesTheExtensionOfTheFileNameByTheSuffix) {
    struct Case {
        const char* workDir;
        const char* iniName;
        const char* suffix;
        const char* expected;
    };
    // Only the last dot of the file name starts an extension: my.app.ini becomes my.app.$$1, and
    // the dot in the folder APP.D does not count. A drive prefix without a backslash, as in
    // D:APP.CFG, is dropped like a folder. The suffix is cut to four characters, so .$$1long gives
    // .$$1.
    const Case cases[] = {
        {"C:\\PROG\\", "C:\\WINDOWS\\WIN.INI", ".$$1", "C:\\PROG\\WIN.$$1"},
        {"C:\\PROG\\", "CONTROL.INI", ".$$2", "C:\\PROG\\CONTROL.$$2"},
        {"C:\\PROG\\", "C:\\APP\\MYAPP", ".$$1", "C:\\PROG\\MYAPP.$$1"},
        {"C:\\PROG\\", "C:\\APP\\my.app.ini", ".$$1", "C:\\PROG\\my.app.$$1"},
        {"C:\\PROG\\", "C:\\APP.D\\SETTINGS", ".$$1", "C:\\PROG\\SETTINGS.$$1"},
        {"C:\\PROG\\", "D:APP.CFG", ".$$1", "C:\\PROG\\APP.$$1"},
        {"C:\\PROG\\", "C:\\APP\\APP.INI", ".$$1long", "C:\\PROG\\APP.$$1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini::IniSnapshotName(c.workDir, c.iniName, c.suffix), c.expected) << c.iniName;
    }
}

TEST(IniSnapshotName, ABareNameIsReadFromTheWindowsFolder) {
    // The Windows folder is put in front only when the name has neither folder nor drive;
    // D:APP.INI has a drive and stays as it is.
    EXPECT_EQ(ini::IniFullPath("CONTROL.INI"), core::WindowsDir() + "CONTROL.INI");
    EXPECT_EQ(ini::IniFullPath("C:\\APP\\APP.INI"), "C:\\APP\\APP.INI");
    EXPECT_EQ(ini::IniFullPath("D:APP.INI"), "D:APP.INI");
}

TEST(NamesSystemIni, LooksForSystemIniAnywhereInTheItem) {
    // The test is for SYSTEM.INI as a piece of the whole item, in any letter case, so a folder
    // name or a longer file name matches too. The dot is an ordinary character, which is why
    // SYSTEM_INI does not match.
    const std::pair<const char*, bool> cases[] = {
        {"C:\\WINDOWS\\SYSTEM.INI", true},  {"c:\\windows\\system.ini", true},
        {"C:\\APP\\MYSYSTEM.INI", true},    {"C:\\SYSTEM.INI.BAK\\X.INI", true},
        {"C:\\WINDOWS\\WIN.INI", false},    {"C:\\WINDOWS\\SYSTEM.IN", false},
        {"C:\\WINDOWS\\SYSTEM_INI", false},
    };
    for (const auto& [item, expected] : cases)
        EXPECT_EQ(ini::NamesSystemIni(item), expected) << item;
}

TEST(WriteIniSnapshot, RecordsSectionsAndKeysAsTheProfileServiceReadsThem) {
    struct Case {
        const char* what;
        std::string ini;
        Lines snapshot;
    };
    // The expected lines show what later comparisons can see. Of two device keys only A.386 is
    // recorded, and of two [A] sections only the first is read, so m=3 is lost. [Mail] and its
    // keys come before [Mail Settings], which keeps each header directly above its own keys.
    const Case cases[] = {
        {"sections and keys sorted, case ignored",
         "[b]\r\ny=2\r\nX=1\r\n[A]\r\n",
         {"[A]", "[b]", "[b]X=1", "[b]y=2"}},
        {"an empty file", "", {}},
        {"a key with an empty value is left out",
         "[S]\r\nKey=\r\nOther=1\r\n",
         {"[S]", "[S]Other=1"}},
        {"a repeated key keeps its first value",
         "[386Enh]\r\ndevice=A.386\r\ndevice=B.386\r\n",
         {"[386Enh]", "[386Enh]device=A.386"}},
        {"a key repeated in another case: one line, latest spelling, first value",
         "[S]\r\nkey=1\r\nKEY=2\r\n",
         {"[S]", "[S]KEY=1"}},
        {"a section header repeated in another case gives one block",
         "[A]\r\nk=1\r\n[x]\r\n[a]\r\nm=3\r\n",
         {"[A]", "[A]k=1", "[x]"}},
        {"blanks around names and values are the service's to drop",
         "[S]\r\n  Spaced  =  Value 1  \r\n",
         {"[S]", "[S]Spaced=Value 1"}},
        {"a section whose name begins another's stays one block",
         "[Mail Settings]\r\na=1\r\n[Mail]\r\nz=1\r\n",
         {"[Mail]", "[Mail]z=1", "[Mail Settings]", "[Mail Settings]a=1"}},
        {"a value is cut at 1023 characters",
         "[S]\r\nk=" + std::string(1500, 'v') + "\r\n",
         {"[S]", "[S]k=" + std::string(1023, 'v')}},
    };
    for (const Case& c : cases) EXPECT_EQ(initest::SnapshotOfIni(c.ini), c.snapshot) << c.what;
}

// Names come through a buffer of 8192 bytes: 2000 names of 7 characters and
// their NULs do not fit, the names after the first 1024 or so are lost.
TEST(WriteIniSnapshot, KeyNamesBeyondTheBufferAreLost) {
    std::string ini = "[S]\r\n";
    // Counting from 1000 gives each name seven characters, so the sorted order is also the order
    // of the numbers, and the loop below can compute each expected line.
    for (int i = 0; i < 2000; ++i) ini += "key" + std::to_string(1000 + i) + "=1\r\n";
    Lines snapshot = initest::SnapshotOfIni(ini);
    ASSERT_FALSE(snapshot.empty());
    EXPECT_EQ(snapshot.front(), "[S]");
    size_t keys = snapshot.size() - 1;
    EXPECT_GT(keys, 1000u);
    // A name takes 7 characters and a NUL, 8 bytes in all, so at most 8192 / 8 = 1024 names fit.
    EXPECT_LE(keys, 8192u / 8);
    // The names that remain must be the first ones, without a gap and each with its value; the
    // loss is at the end only.
    for (size_t i = 0; i < keys; ++i) {
        EXPECT_EQ(snapshot[i + 1], "[S]key" + std::to_string(1000 + i) + "=1");
    }
}

TEST(WriteIniSnapshot, AFileWithoutSectionsGivesAnEmptySnapshot) {
    TempDir dir;
    WriteFileBytes(dir / "empty.ini", "");
    // The old text shows that an empty result still replaces the file, so lines of an earlier run
    // cannot pass for this one's.
    WriteFileBytes(dir / "empty.$$1", "old contents\r\n");
    ini::WriteIniSnapshot(dir / "empty.ini", dir / "empty.$$1");
    EXPECT_EQ(ReadFileBytes(dir / "empty.$$1"), "");
}

TEST(WriteIniSnapshot, ASnapshotThatCannotBeCreatedRaisesTheIoError) {
    TempDir dir;
    WriteFileBytes(dir / "a.ini", "[S]\r\nk=1\r\n");
    EXPECT_THROW(ini::WriteIniSnapshot(dir / "a.ini", dir / "missing\\a.$$1"), core::IoError);
}

// An INI file of the test's own in the Windows folder, removed at the end.
class WindowsFolderIni {
public:
    // The process number in the name keeps test programs that run at the same time from sharing a
    // file. Writing to the Windows folder needs the rights to do so.
    explicit WindowsFolderIni(std::string_view bytes)
        : name_("SXT" + std::to_string(::GetCurrentProcessId()) + ".INI") {
        WriteFileBytes(core::WindowsDir() + name_, bytes);
    }
    // Deleting in the destructor removes the file even when the test ends early on an error.
    ~WindowsFolderIni() { ::DeleteFileA((core::WindowsDir() + name_).c_str()); }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// The generated comparison lets a whole vector of status calls be checked at once, so an extra or
// missing call fails as well.
struct StatusLine {
    std::string caption, detail;
    bool operator==(const StatusLine&) const = default;
};

TEST(RecordIniFile, ABareNameIsReadFromTheWindowsFolderIntoTheWorkFolder) {
    WindowsFolderIni file("[Z]\r\nb=2\r\na=1\r\n");
    TempDir dir;
    std::vector<StatusLine> status;
    ini::RecordIniFile(file.Name(), dir.Path() + "\\", ".$$1",
                       [&](const std::string& caption, const std::string& detail) {
                           status.push_back({caption, detail});
                       });
    // The name is worked out by the same function that RecordIniFile is expected to follow, so the
    // check on the suffix below guards against a name that is wrong in both.
    std::string snapshot = ini::IniSnapshotName(dir.Path() + "\\", file.Name(), ".$$1");
    EXPECT_EQ(snapshot.substr(snapshot.size() - 4), ".$$1");
    EXPECT_EQ(ReadFileBytes(snapshot), "[Z]\r\n[Z]a=1\r\n[Z]b=2\r\n");
    EXPECT_EQ(status, (std::vector<StatusLine>{{"Recording INI file:", file.Name()}}));
}

TEST(RecordIniFile, AFullPathIsReadAsItStandsAndTheStatusNamesTheFileOnly) {
    TempDir dir;
    WriteFileBytes(dir / "App.Ini", "[S]\r\nk=1\r\n");
    std::vector<StatusLine> status;
    // The overlong suffix shows that RecordIniFile shortens it just as IniSnapshotName does: the
    // file is App.$$2, not App.$$2long.
    ini::RecordIniFile(dir / "App.Ini", dir.Path() + "\\", ".$$2long",
                       [&](const std::string& caption, const std::string& detail) {
                           status.push_back({caption, detail});
                       });
    EXPECT_EQ(ReadFileBytes(dir / "App.$$2"), "[S]\r\n[S]k=1\r\n");
    EXPECT_FALSE(FileExists(dir / "App.$$2long"));
    // The status gets App.Ini without its folder, in the spelling the caller used.
    EXPECT_EQ(status, (std::vector<StatusLine>{{"Recording INI file:", "App.Ini"}}));
}

TEST(RecordIniFile, AMissingFileWritesNoSnapshotAndLeavesAnOldOneAlone) {
    TempDir dir;
    // A missing INI file raises nothing here, unlike in RecordDevices; the call simply returns.
    ini::RecordIniFile(dir / "gone.ini", dir.Path() + "\\", ".$$1", {});
    EXPECT_FALSE(FileExists(dir / "gone.$$1"));

    WriteFileBytes(dir / "gone.$$2", "[Old]\r\n");
    // The old snapshot must survive, so a caller cannot take the presence of a snapshot as proof
    // that this run wrote it.
    ini::RecordIniFile(dir / "gone.ini", dir.Path() + "\\", ".$$2", {});
    EXPECT_EQ(ReadFileBytes(dir / "gone.$$2"), "[Old]\r\n");

    // A folder of that name is no INI file either.
    ::CreateDirectoryA((dir / "folder.ini").c_str(), nullptr);
    ini::RecordIniFile(dir / "folder.ini", dir.Path() + "\\", ".$$1", {});
    EXPECT_FALSE(FileExists(dir / "folder.$$1"));
}

TEST(RecordIniFile, AnAbortReadsAndWritesNothing) {
    TempDir dir;
    WriteFileBytes(dir / "a.ini", "[S]\r\nk=1\r\n");
    bool statusShown = false;
    {
        // With 0 the very first check already reports an abort. The inner block limits this to the
        // one call, so the checks after it run without an abort in force.
        testsupport::AbortAfterChecks abort(0);
        ini::RecordIniFile(dir / "a.ini", dir.Path() + "\\", ".$$1",
                           [&](const std::string&, const std::string&) { statusShown = true; });
        // Recording asks once and then stops. A second check would mean that it had gone on after
        // the abort.
        EXPECT_EQ(abort.checks, 1);
    }
    // The status is shown before the abort check, so the file is named even though it is not read.
    EXPECT_TRUE(statusShown);
    EXPECT_FALSE(FileExists(dir / "a.$$1"));
}

TEST(RecordIniFileTo, WritesTheSnapshotUnderTheGivenName) {
    TempDir dir;
    WriteFileBytes(dir / "a.ini", "[S]\r\nk=1\r\n");
    // The full snapshot path replaces the name that RecordIniFile would form from folder and
    // suffix, so a.$$1 must not appear beside it.
    ini::RecordIniFileTo(dir / "a.ini", dir / "first-a.$$1", {});
    EXPECT_EQ(ReadFileBytes(dir / "first-a.$$1"), "[S]\r\n[S]k=1\r\n");
    EXPECT_FALSE(FileExists(dir / "a.$$1"));
    // The INI file exists, so the error comes from the output folder and is passed on to the
    // caller.
    EXPECT_THROW(ini::RecordIniFileTo(dir / "a.ini", dir / "no\\such\\a.$$1", {}), core::IoError);
}

}  // namespace
