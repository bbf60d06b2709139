// The block of one watched INI file in the installation report.

#include "ini/ini_report.h"
#include "tests/ini/ini_fixtures.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using initest::IniLists;

std::string Block(std::string_view item, const IniLists& lists) {
    testsupport::TempDir dir;
    {
        // The writer lives in a block of its own, so it is closed and destroyed before the report
        // is read back.
        core::TextWriter out(dir / "report.rpt");
        ini::WriteIniBlock(out, item, lists.keysAdded, lists.keysDeleted, lists.keysChanged,
                           lists.sectionsAdded, lists.sectionsDeleted);
        out.Close();
    }
    return testsupport::ReadFileBytes(dir / "report.rpt");
}

// Five empty lists give a single line and a blank one, with no headings.
TEST(WriteIniBlock, SaysSoWhenNothingChanged) {
    EXPECT_EQ(Block("C:\\WINDOWS\\WIN.INI", {}),
              "NO CHANGES MADE TO C:\\WINDOWS\\WIN.INI...\r\n\r\n");
}

TEST(WriteIniBlock, PrintsTheFiveSectionsInTheReportsOrder) {
    // The parameters start with the key lists, but the block prints sections before keys. Each
    // list holds different text, so two swapped lists would show up.
    IniLists lists{.keysAdded = {"[New]a=1", "[S]b=2"},
                   .keysDeleted = {"[Old]c=3"},
                   .keysChanged = {"[S]k=1 to 2"},
                   .sectionsAdded = {"[New]"},
                   .sectionsDeleted = {"[Old]"}};
    // The percent sign in the name must come out unchanged, which it would not if the name were
    // used as a format string. The number in brackets is the length of the list, as in (2) for the
    // two added keys.
    EXPECT_EQ(Block("c:\\app\\100%.ini", lists),
              "CHANGES MADE TO c:\\app\\100%.ini...\r\n"
              "SECTIONS ADDED TO c:\\app\\100%.ini: (1)\r\n[New]\r\n\r\n"
              "SECTIONS DELETED FROM c:\\app\\100%.ini: (1)\r\n[Old]\r\n\r\n"
              "KEYS ADDED TO c:\\app\\100%.ini: (2)\r\n[New]a=1\r\n[S]b=2\r\n\r\n"
              "KEYS DELETED FROM c:\\app\\100%.ini: (1)\r\n[Old]c=3\r\n\r\n"
              "KEYS CHANGED IN c:\\app\\100%.ini: (1)\r\n[S]k=1 to 2\r\n\r\n");
}

TEST(WriteIniBlock, LeavesOutTheSectionsOfEmptyLists) {
    // One filled list is enough for the CHANGES MADE line; the four empty ones leave neither a
    // heading nor a (0).
    EXPECT_EQ(Block("SYSTEM.INI", {.keysDeleted = {"[386Enh]device=a.386"}}),
              "CHANGES MADE TO SYSTEM.INI...\r\n"
              "KEYS DELETED FROM SYSTEM.INI: (1)\r\n[386Enh]device=a.386\r\n\r\n");
}

}  // namespace
