// The device lines of SYSTEM.INI's first [386Enh] section, recorded from the
// file's text and compared line by line.

#include "ini/devices.h"
#include "core/io_error.h"
#include "tests/ini/ini_fixtures.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using initest::IniLists;
using initest::Lines;
using testsupport::FileExists;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// The text goes through real files because RecordDevices takes one path to read and one to write.
// What comes back is the snapshot in its order on disk, so comparing it with a list checks the
// sorting as well as the selection.
Lines DeviceSnapshotOf(std::string_view systemIni) {
    TempDir dir;
    WriteFileBytes(dir / "SYSTEM.INI", systemIni);
    ini::RecordDevices(dir / "SYSTEM.INI", dir / "DEV$$$$$.$$1");
    return testsupport::SplitCrLfLines(ReadFileBytes(dir / "DEV$$$$$.$$1"));
}

TEST(RecordDevices, KeepsTheTrimmedDeviceLinesOfTheFirst386EnhSectionSorted) {
    struct Case {
        const char* what;
        std::string ini;
        Lines devices;
    };
    // A line counts when it holds DEVICE= in any letter case, with no blank before the equals
    // sign. In the first case "device=c.386" loses its outer blanks and is kept, "device =
    // spaced.386" does not match, and boot.386 and d.386 stand outside the section. The expected
    // lists are in snapshot order, not file order: c.386 is the first device line of that section
    // and the last of the list.
    const Case cases[] = {
        {"device lines trimmed and sorted, other lines and sections left out",
         "[boot]\r\ndevice=boot.386\r\n[386Enh]\r\n  device=c.386 \t\r\nkeyboard=*vkd\r\n"
         "DEVICE=a.386\r\n\r\ndevice = spaced.386\r\ndevice=b.386\r\n[next]\r\ndevice=d.386\r\n",
         {"DEVICE=a.386", "device=b.386", "device=c.386"}},
        {"repeated lines are all kept",
         "[386Enh]\r\ndevice=a.386\r\ndevice=a.386\r\n",
         {"device=a.386", "device=a.386"}},
        {"a commented-out line and any line holding DEVICE= count",
         "[386Enh]\r\n;device=old.386\r\nxdevice=x.386\r\n",
         {";device=old.386", "xdevice=x.386"}},
        {"a second [386Enh] section is not read",
         "[386Enh]\r\ndevice=a.386\r\n[Other]\r\n[386Enh]\r\ndevice=b.386\r\n",
         {"device=a.386"}},
        {"a header in another case and with blanks around it counts",
         "  [386ENH]\t\r\ndevice=a.386\r\n",
         {"device=a.386"}},
        {"a header followed by a comment does not", "[386Enh] ;devices\r\ndevice=a.386\r\n", {}},
        {"no [386Enh] section", "[boot]\r\ndevice=a.386\r\n", {}},
        {"DOS text: a lone CR ends a line and Ctrl-Z ends the file",
         "[386Enh]\rdevice=a.386\rdevice=b.386\r\n\x1a"
         "device=c.386\r\n",
         {"device=a.386", "device=b.386"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceSnapshotOf(c.ini), c.devices) << c.what;
}

TEST(RecordDevices, NoDeviceLinesGiveAnEmptyFile) {
    TempDir dir;
    WriteFileBytes(dir / "SYSTEM.INI", "[386Enh]\r\nkeyboard=*vkd\r\n");
    // The snapshot already holds a line, so an empty result shows that the recorder replaced the
    // file and neither skipped it nor added to it.
    WriteFileBytes(dir / "DEV.$$1", "device=old.386\r\n");
    ini::RecordDevices(dir / "SYSTEM.INI", dir / "DEV.$$1");
    EXPECT_EQ(ReadFileBytes(dir / "DEV.$$1"), "");
}

TEST(RecordDevices, AMissingIniFileRaisesAndWritesNothing) {
    TempDir dir;
    try {
        ini::RecordDevices(dir / "SYSTEM.INI", dir / "DEV.$$1");
        // Reached only when the call returns. A try block stands in place of EXPECT_THROW because
        // the text of the error is checked too.
        ADD_FAILURE() << "a missing SYSTEM.INI was not reported";
    } catch (const core::IoError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    // The missing input has to be noticed before the output is created, or an empty snapshot would
    // stay behind and read like a section without device lines.
    EXPECT_FALSE(FileExists(dir / "DEV.$$1"));
    // With the INI file now in place, the next error can come only from the output path, whose
    // folder "no" was not created.
    WriteFileBytes(dir / "SYSTEM.INI", "[386Enh]\r\ndevice=a.386\r\n");
    EXPECT_THROW(ini::RecordDevices(dir / "SYSTEM.INI", dir / "no\\DEV.$$1"), core::IoError);
}

// The profile service returns only the first value of a repeated key, so the key comparison sees
// device=A.386 on both sides when a second device line is added. CompareDevices therefore drops
// what was found for the device key and puts in the differences between the recorded lines.
TEST(CompareDevices, PutsTheDeviceLinesInPlaceOfTheDeviceKeysEntries) {
    const std::string other = "[boot]\r\nshell=Explorer.exe\r\n";
    struct Case {
        const char* what;
        std::string before, after;
        IniLists expected;
    };
    // Identical lines pair off one to one: two before and one after leave one deletion. The
    // expected entries carry [386Enh] even where the file spells it [386ENH]. The key xdevice is
    // not the device key, so its "1 to 2" entry survives, but its line holds DEVICE= and is
    // reported once more as one line added and one deleted.
    const Case cases[] = {
        {"a device line added",
         other + "[386Enh]\r\ndevice=A.386\r\n",
         other + "[386Enh]\r\ndevice=A.386\r\ndevice=NEW.386\r\n",
         {.keysAdded = {"[386Enh]device=NEW.386"}}},
        {"a device line changed: one deleted, one added, nothing changed",
         other + "[386Enh]\r\ndevice=A.386\r\n",
         other + "[386Enh]\r\ndevice=B.386\r\n",
         {.keysAdded = {"[386Enh]device=B.386"}, .keysDeleted = {"[386Enh]device=A.386"}}},
        {"a device line added where there were none: the key's entry goes",
         "[386Enh]\r\nkeyboard=*vkd\r\n",
         "[386ENH]\r\nkeyboard=*vkd\r\nDevice=A.386\r\n",
         {.keysAdded = {"[386Enh]Device=A.386"}}},
        {"two identical lines before, one after",
         "[386Enh]\r\ndevice=A.386\r\ndevice=A.386\r\n",
         "[386Enh]\r\ndevice=A.386\r\n",
         {.keysDeleted = {"[386Enh]device=A.386"}}},
        {"a change in letter case only",
         "[386Enh]\r\ndevice=a.386\r\ndevice=z.386\r\n",
         "[386Enh]\r\ndevice=a.386\r\nDEVICE=Z.386\r\n",
         {}},
        {"a line commented out",
         "[386Enh]\r\ndevice=old.386\r\n",
         "[386Enh]\r\n;device=old.386\r\n",
         {.keysAdded = {"[386Enh];device=old.386"}, .keysDeleted = {"[386Enh]device=old.386"}}},
        {"an XDEVICE key keeps its own entries and is a device line too",
         "[386Enh]\r\nxdevice=1\r\n",
         "[386Enh]\r\nxdevice=2\r\n",
         {.keysAdded = {"[386Enh]xdevice=2"},
          .keysDeleted = {"[386Enh]xdevice=1"},
          .keysChanged = {"[386Enh]xdevice=1 to 2"}}},
        {"no [386Enh] section: the other findings stay in their order",
         "[boot]\r\na=1\r\nb=1\r\n",
         "[boot]\r\na=2\r\nb=2\r\nc=3\r\n",
         {.keysAdded = {"[boot]c=3"}, .keysChanged = {"[boot]a=1 to 2", "[boot]b=1 to 2"}}},
        {"findings of other keys come before the device lines",
         "[386Enh]\r\ndevice=A.386\r\n",
         "[386Enh]\r\ndevice=A.386\r\ndevice=B.386\r\nzz=1\r\n",
         {.keysAdded = {"[386Enh]zz=1", "[386Enh]device=B.386"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(initest::CompareIniTexts(c.before, c.after, true), c.expected) << c.what;
    }
}

TEST(CompareDevices, TheLastLinesOfBothSnapshotsAreComparedLikeAnyOther) {
    TempDir dir;
    WriteFileBytes(dir / "DEV.$$1", "device=a.386\r\ndevice=b.386\r\n");
    // Each snapshot ends in a line the other lacks. After the a.386 lines have paired off, b.386
    // and c.386 are both still open, so a merge that stopped at the end of one side would lose a
    // finding.
    WriteFileBytes(dir / "DEV.$$2", "device=a.386\r\ndevice=c.386\r\n");
    IniLists lists;
    ini::CompareDevices(dir / "DEV.$$1", dir / "DEV.$$2", lists.keysAdded, lists.keysDeleted,
                        lists.keysChanged);
    EXPECT_EQ(lists, (IniLists{.keysAdded = {"[386Enh]device=c.386"},
                               .keysDeleted = {"[386Enh]device=b.386"}}));
}

TEST(CompareDevices, AMissingSnapshotRaisesAfterTheDeviceKeysEntriesAreGone) {
    TempDir dir;
    WriteFileBytes(dir / "DEV.$$1", "device=a.386\r\n");
    // The device entries differ in the letter case of section and key, and all of them must go.
    // [S]k=1 belongs to another section and has to stay.
    IniLists lists{.keysAdded = {"[386Enh]device=x.386", "[S]k=1"},
                   .keysDeleted = {"[386ENH]DEVICE=y.386"},
                   .keysChanged = {"[386enh]device=a.386 to b.386"}};
    EXPECT_THROW(ini::CompareDevices(dir / "DEV.$$1", dir / "DEV.$$2", lists.keysAdded,
                                     lists.keysDeleted, lists.keysChanged),
                 core::IoError);
    // The old entries are removed before the error leaves the call, and nothing takes their place:
    // device=a.386 from the readable snapshot is not reported as deleted. A caller that carries on
    // after the error has lists without device findings.
    EXPECT_EQ(lists, (IniLists{.keysAdded = {"[S]k=1"}}));
}

}  // namespace
