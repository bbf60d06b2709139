// The INI comparison: snapshots merged into the five lists of one INI file.

#include "ini/ini_compare.h"
#include "core/corrupt_snapshot.h"
#include "core/io_error.h"
#include "core/locale_compare.h"
#include "tests/ini/ini_fixtures.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using initest::IniLists;
using initest::Lines;

TEST(CompareIniFiles, MergesTwoSnapshotsIntoTheFiveLists) {
    const std::string longKey = "LongKey";  // with "=": 8 of the 255 characters of the tail
    // Both values are longer than the limit, yet only the new one is cut. The limited tail is made
    // of the key, "=" and the new value: 7 + 1 + 247 = 255. So 247 of the 300 new characters
    // remain, while the before line is printed with all 300 of its own.
    const std::string oldValue(300, 'o');
    const std::string newValue(300, 'n');
    struct Case {
        const char* what;
        Lines before, after;
        IniLists expected;
    };
    // A changed value gives two different lines, k=1 and k=2, which the merge must join into one
    // change because section and key agree. It is tried in both directions, since the smaller line
    // turns up once on the before side and once on the after side. The neighbours a and z show
    // that the merge is back in step afterwards. Where one side is used up, [B]k=2 must not be
    // joined with [A]k=1 only because the key names match.
    const Case cases[] = {
        {"identical snapshots", {"[A]", "[A]k=1", "[B]"}, {"[A]", "[A]k=1", "[B]"}, {}},
        {"empty snapshots", {}, {}, {}},
        {"a value changed to one that sorts above",
         {"[S]", "[S]a=1", "[S]k=1", "[S]z=1"},
         {"[S]", "[S]a=1", "[S]k=2", "[S]z=1"},
         {.keysChanged = {"[S]k=1 to 2"}}},
        {"a value changed to one that sorts below",
         {"[S]", "[S]a=1", "[S]k=2", "[S]z=1"},
         {"[S]", "[S]a=1", "[S]k=1", "[S]z=1"},
         {.keysChanged = {"[S]k=2 to 1"}}},
        {"the last key of both snapshots changed",
         {"[S]", "[S]a=1", "[S]z=old"},
         {"[S]", "[S]a=1", "[S]z=new"},
         {.keysChanged = {"[S]z=old to new"}}},
        {"a change in letter case only",
         {"[Sect]", "[Sect]Key=Value"},
         {"[SECT]", "[SECT]KEY=value"},
         {}},
        {"a new section with keys",
         {"[A]", "[Z]"},
         {"[A]", "[New]", "[New]a=1", "[New]b=2", "[Z]"},
         {.keysAdded = {"[New]a=1", "[New]b=2"}, .sectionsAdded = {"[New]"}}},
        {"a deleted section with keys",
         {"[A]", "[Old]", "[Old]a=1", "[Old]b=2", "[Z]"},
         {"[A]", "[Z]"},
         {.keysDeleted = {"[Old]a=1", "[Old]b=2"}, .sectionsDeleted = {"[Old]"}}},
        {"the before side used up: the same key name in a later section is added",
         {"[A]", "[A]k=1"},
         {"[A]", "[A]k=1", "[B]", "[B]k=2"},
         {.keysAdded = {"[B]k=2"}, .sectionsAdded = {"[B]"}}},
        {"the after side used up",
         {"[A]", "[A]k=1", "[B]", "[B]k=2"},
         {"[A]"},
         {.keysDeleted = {"[A]k=1", "[B]k=2"}, .sectionsDeleted = {"[B]"}}},
        {"the new value is cut where the tail reaches 255 characters",
         {"[S]", "[S]" + longKey + "=" + oldValue},
         {"[S]", "[S]" + longKey + "=" + newValue},
         {.keysChanged = {"[S]" + longKey + "=" + oldValue + " to " +
                          newValue.substr(0, 255 - longKey.size() - 1)}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(initest::CompareSnapshots(c.before, c.after), c.expected) << c.what;
    }
}

TEST(CompareIniFiles, EmptiesTheListsFirstAndRaisesForAMissingSnapshot) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "there.$$1", "[A]\r\n");
    // Each list starts with an entry, so the comparison with an empty IniLists below fails if even
    // one of them is not cleared.
    IniLists lists{{"x"}, {"x"}, {"x"}, {"x"}, {"x"}};
    try {
        ini::CompareIniFiles(dir / "there.$$1", dir / "gone.$$2", lists.keysAdded,
                             lists.keysDeleted, lists.keysChanged, lists.sectionsAdded,
                             lists.sectionsDeleted);
        ADD_FAILURE() << "a missing after-snapshot was not reported";
    } catch (const core::IoError& e) {
        EXPECT_STREQ(e.what(), "File not found");
    }
    // The before snapshot could be read and holds [A], but nothing from it may remain: after the
    // error the caller sees empty lists, not half a result.
    EXPECT_EQ(lists, IniLists{});
    // The same error is expected when the before side is the missing one.
    EXPECT_THROW(ini::CompareIniFiles(dir / "gone.$$1", dir / "there.$$1", lists.keysAdded,
                                      lists.keysDeleted, lists.keysChanged, lists.sectionsAdded,
                                      lists.sectionsDeleted),
                 core::IoError);
}

// Lines the recorder cannot have written: the comparison refuses the file by name.
TEST(CompareIniFiles, ACorruptedSnapshotIsRefusedByName) {
    testsupport::TempDir dir;
    // This well-formed text stands on the undamaged side, so a refusal can only be due to the
    // damaged one.
    const std::string good = "[A]\r\n[A]k=1\r\n[B]\r\n";
    struct Case {
        const char* what;
        std::string damaged;
    };
    // A vector and not an array, because one more case may be added at run time. The NUL case
    // gives its length, 5 + 5 + 1 + 2 = 13 bytes, since a string built from the literal alone
    // would end at the NUL.
    std::vector<Case> cases = {
        {"text that is no snapshot", "hello\r\n"},
        {"an empty line", "[A]\r\n\r\n"},
        {"a key line before any section", "[A]k=1\r\n"},
        {"a key line of another section", "[A]\r\n[B]k=1\r\n"},
        {"a key line without =", "[A]\r\n[A]k\r\n"},
        {"a section line without its bracket", "[A\r\n"},
        {"a NUL", std::string("[A]\r\n[A]k=\0\r\n", 13)},
        {"random bytes", testsupport::RandomBytes(4096, 17)},
    };
    // In UTF-8 the byte C3 must be followed by a byte from 80 to BF, and "(" is not one. The bytes
    // are broken text only under that code page, so the case is added only when it is the active
    // one.
    if (::GetACP() == CP_UTF8) cases.push_back({"a broken character", "[A]\r\n[A]k=\xC3(\r\n"});
    for (const Case& c : cases) {
        // Damage is tried on either side in turn, so neither snapshot may go unchecked.
        for (bool damagedBefore : {true, false}) {
            testsupport::WriteFileBytes(dir / "APP.$$1", damagedBefore ? c.damaged : good);
            testsupport::WriteFileBytes(dir / "APP.$$2", damagedBefore ? good : c.damaged);
            IniLists lists;
            try {
                ini::CompareIniFiles(dir / "APP.$$1", dir / "APP.$$2", lists.keysAdded,
                                     lists.keysDeleted, lists.keysChanged, lists.sectionsAdded,
                                     lists.sectionsDeleted);
                ADD_FAILURE() << c.what << ": accepted";
            } catch (const core::CorruptSnapshot& e) {
                EXPECT_STREQ(e.what(), "Stored INI data is corrupted") << c.what;
                // The error has to carry the path of the damaged file. A check that blamed the
                // first file each time would fail in the second round.
                EXPECT_EQ(e.Path(), dir / (damagedBefore ? "APP.$$1" : "APP.$$2")) << c.what;
            }
        }
    }
    // What the recorder writes passes: a value with "]" and "=", a section
    // whose name begins another's, a tab, characters beyond ASCII.
    const Lines odd = {"[Mail]",
                       "[Mail]a=b]=c",
                       "[Mail Settings]",
                       "[Mail Settings]t=\tx",
                       "[\xC3\x89t\xC3\xA9]",
                       "[\xC3\x89t\xC3\xA9]k=\xCE\xA9"};
    // Comparing the lines with themselves gives five empty lists, so a difference or a
    // CorruptSnapshot here would mean that valid lines were misread.
    EXPECT_EQ(initest::CompareSnapshots(odd, odd), IniLists{});
}

TEST(CompareIniFiles, ReportsWhatTheInstallationChangedInRealIniFiles) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
        IniLists expected;
    };
    // These cases pass through the recorder, which leaves out keys with an empty value. Key= is
    // therefore absent from its snapshot, and a change from or to it looks like a key added or
    // deleted. For the repeated header, the service answers from the first [A] section both times,
    // so the snapshots are equal with or without the second one.
    const Case cases[] = {
        {"an empty value that got one is a key added",
         "[S]\r\nKey=\r\n",
         "[S]\r\nKey=1\r\n",
         {.keysAdded = {"[S]Key=1"}}},
        {"a value that became empty is a key deleted",
         "[S]\r\nKey=1\r\n",
         "[S]\r\nKey=\r\n",
         {.keysDeleted = {"[S]Key=1"}}},
        {"a changed value reads as the before line and the new value",
         "[Desktop]\r\nWallpaper=FOREST.BMP\r\n",
         "[Desktop]\r\nWallpaper=(None)\r\n",
         {.keysChanged = {"[Desktop]Wallpaper=FOREST.BMP to (None)"}}},
        {"a repeated section header that goes away changes nothing",
         "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=1\r\n",
         "[A]\r\nk=1\r\n[B]\r\n",
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(initest::CompareIniTexts(c.before, c.after), c.expected) << c.what;
    }
}

// A section whose name is the beginning of another's, the longer one going on
// with a character that sorts below "]": as whole lines, "[Mail Settings]"
// sorts below "[Mail]z=1", yet the [Mail] block must stay whole for the merge.
TEST(CompareIniFiles, ASectionWhoseNameBeginsAnotherReportsOnlyRealChanges) {
    for (const char* longer : {"Mail Settings", "Mail!Old", "Mail.Old"}) {
        const std::string section = std::string("[") + longer + "]";
        // The cases below mean something only if the locale sorts the longer section under the key
        // line of the shorter one. ASSERT ends the test when that does not hold, so the cases
        // cannot pass without testing anything.
        ASSERT_LT(core::LocaleCompare(section, "[Mail]z=1"), 0) << "premise for " << longer;
        const std::string keepLonger = section + "\r\na=1\r\n";
        struct Case {
            const char* what;
            std::string before, after;
            IniLists expected;
        };
        // In the first case the before snapshot goes on with [Mail]z=1 after [Mail], while the
        // after snapshot goes on with the longer section. Compared as whole lines, the longer
        // section would sort first and be taken for an addition. The merge has to see that the
        // [Mail] block is not finished and report z=1 as deleted. The INI texts put the sections
        // in varying order, which the recorder evens out.
        const Case cases[] = {
            {"a key of the shorter section deleted",
             "[Mail]\r\nz=1\r\n" + keepLonger,
             keepLonger + "[Mail]\r\n",
             {.keysDeleted = {"[Mail]z=1"}}},
            {"a key added to the shorter section",
             "[Mail]\r\n" + keepLonger,
             keepLonger + "[Mail]\r\nz=1\r\n",
             {.keysAdded = {"[Mail]z=1"}}},
            {"the shorter section added",
             keepLonger,
             "[Mail]\r\nz=1\r\n" + keepLonger,
             {.keysAdded = {"[Mail]z=1"}, .sectionsAdded = {"[Mail]"}}},
            {"the longer section deleted",
             "[Mail]\r\nz=1\r\n" + keepLonger,
             "[Mail]\r\nz=1\r\n",
             {.keysDeleted = {section + "a=1"}, .sectionsDeleted = {section}}},
            {"a key of both changed",
             "[Mail]\r\nz=1\r\n" + keepLonger,
             "[Mail]\r\nz=2\r\n" + section + "\r\na=2\r\n",
             {.keysChanged = {"[Mail]z=1 to 2", section + "a=1 to 2"}}},
        };
        // The message names the longer section as well, since the same case descriptions come
        // round for each of the three names.
        for (const Case& c : cases) {
            EXPECT_EQ(initest::CompareIniTexts(c.before, c.after), c.expected)
                << longer << ": " << c.what;
        }
    }
}

}  // namespace
