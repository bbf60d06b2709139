// The settings key against the real registry: first start, a saved and
// reloaded set of choices, numbers, the load rules, CleanRegistry and the
// default report name.

#include "tests/settings/settings_fixture.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/settings/clean_registry.h"
#include "tracking/model/report_name.h"
#include "tracking/settings/settings.h"
#include "tracking/settings/settings_load.h"
#include "tracking/settings/stored_number.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;
using tracking::DriveRow;

namespace {

// Ends in a backslash because the INI names are appended directly, as in C:\windows\WIN.INI.
constexpr const char* kWindows = "C:\\windows\\";

// Drives by letter and type, through the rows' seam.
std::vector<DriveRow> Rows(const std::string& letters, unsigned type = DRIVE_FIXED) {
    // Bit 0 stands for a, so "acz" sets bits 0, 2 and 25. The letters must be lower case, and
    // their order in the string is lost in the mask.
    unsigned long mask = 0;
    for (char letter : letters) mask |= 1ul << (letter - 'a');
    return tracking::MakeDriveRows(mask, [type](const std::string&) { return type; });
}

// Takes the place of the disk check in the load rules, so that each INI file counts as missing
// whatever the machine holds.
bool NoFileExists(const std::string&) {
    return false;
}

// googletest builds a new object for each TEST_F, so each test starts with a fixture, and thus a
// settings key, of its own.
class SettingsStore : public ::testing::Test {
protected:
    testsupport::SettingsFixture fixture;
};

TEST_F(SettingsStore, FirstStartCreatesTheKeyAndGivesTheDefaults) {
    EXPECT_FALSE(testsupport::UserText(fixture.KeyPath(), "").has_value());
    // A leftover ignore list is dropped on the first start.
    fixture.Set("Keys To Ignore", "HKEY_LOCAL_MACHINE\\SOFTWARE\\OLD", "T");
    tracking::SettingsKey key(fixture.KeyPath());
    // The last argument tells whether a stored run is being loaded. It is false here, as in a
    // plain start of the program.
    tracking::LoadedChoices loaded = tracking::LoadChoices(key, Rows("acz"), kWindows, false);

    EXPECT_TRUE(loaded.firstStart);
    EXPECT_EQ(loaded.trackMode, 1);
    // The two default names come from the Windows folder passed in, not from the machine's own, so
    // the result is the same everywhere.
    EXPECT_EQ(loaded.iniFiles, (Lines{"C:\\windows\\SYSTEM.INI", "C:\\windows\\WIN.INI"}));
    EXPECT_EQ(loaded.ignoredBranches, Lines{"HKEY_LOCAL_MACHINE\\ENUM\\ROOT"});
    // The whole section has to go, not only its values: SectionExists looks for the key itself.
    EXPECT_FALSE(fixture.SectionExists("Keys To Ignore"));
    // The fifth entry is RegistryKeys, the one page whose default is to be skipped.
    EXPECT_EQ(loaded.skipPages, (tracking::SkipPages{false, false, false, false, true}));
    // Rows a, c, z fail the drive test at row 1, silently on a first start:
    // the rows keep what the drive listing gave them.
    EXPECT_FALSE(loaded.drivesUnchanged);
    EXPECT_TRUE(loaded.warnings.empty());
    // This one is an ASSERT because the lines below index row 2, which would be out of bounds in a
    // shorter list.
    ASSERT_EQ(loaded.rows.size(), 3u);
    EXPECT_EQ(loaded.rows[2].state, tracking::kDriveYes);
    EXPECT_EQ(loaded.rows[2].folder, "z:\\");
}

TEST_F(SettingsStore, FirstStartWithDrivesABCAppliesTheDefaultRows) {
    tracking::SettingsKey key(fixture.KeyPath());
    // The default rows have the first letters a, b and c, so this listing passes the drive test
    // and the defaults replace the states the listing gave.
    tracking::LoadedChoices loaded = tracking::LoadChoices(key, Rows("abc"), kWindows, false);
    EXPECT_TRUE(loaded.drivesUnchanged);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.rows[i].state, tracking::kDriveNo) << i;
        EXPECT_EQ(loaded.rows[i].folder, std::string(1, static_cast<char>('a' + i)) + ":\\");
    }
}

TEST_F(SettingsStore, SavedChoicesComeBackAtTheNextStart) {
    testsupport::TempDir dir;
    std::string ini = dir / "APP.INI";
    // The file must really exist: a start that is not a stored run drops missing INI files from
    // the list and warns about them.
    testsupport::WriteFileBytes(ini, "[a]\r\n");
    std::vector<DriveRow> rows = Rows("cdz");
    rows[0].state = tracking::kDriveDir;
    rows[0].folder = "C:\\Program Files\\App";
    rows[1].state = tracking::kDriveNo;
    rows[2].state = 7;  // a number the state label does not know is stored as it is
    {
        // The block closes the writing key before the checks, so the load further down works from
        // the registry through a newly opened key.
        tracking::SettingsKey key(fixture.KeyPath());
        tracking::Settings settings;
        settings.trackMode = 0;
        settings.iniFiles = {ini};
        settings.keysToIgnore = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\A", "HKEY_USERS\\B"};
        // The order is that of the pages, OutputReport first and RegistryKeys last. The pattern is
        // not symmetric, so a swapped pair would show.
        settings.pagesToSkip = {true, false, true, false, false};
        settings.drives = tracking::StoredDrives(rows);
        tracking::WriteSettings(key, settings);
    }
    // The store's own spelling of the INI section, and "First Time" cleared.
    EXPECT_EQ(fixture.ValueNames("Ini Files to Watch"), Lines{ini});
    // A list is kept as one value per entry: the entry is the value's name and the data is just
    // "T".
    EXPECT_EQ(fixture.Text("Ini Files to Watch", ini), "T");
    EXPECT_EQ(fixture.Text("Settings", "First Time"), "0");
    EXPECT_EQ(fixture.Text("WatchDrive", "d0"), "2");
    EXPECT_EQ(fixture.Text("Pages to skip", "RegistryKeys"), "0");

    tracking::SettingsKey key(fixture.KeyPath());
    tracking::LoadedChoices loaded = tracking::LoadChoices(key, Rows("cdz"), kWindows, false);
    EXPECT_FALSE(loaded.firstStart);
    EXPECT_EQ(loaded.trackMode, 0);
    EXPECT_EQ(loaded.iniFiles, Lines{ini});
    EXPECT_EQ(loaded.ignoredBranches, (Lines{"HKEY_LOCAL_MACHINE\\SOFTWARE\\A", "HKEY_USERS\\B"}));
    EXPECT_EQ(loaded.skipPages, (tracking::SkipPages{true, false, true, false, false}));
    // The stored folders begin with C, d and z, and the drive test compares these letters with the
    // rows without regard to case. The longer folder of row 0 therefore still matches drive c.
    EXPECT_TRUE(loaded.drivesUnchanged);
    EXPECT_TRUE(loaded.warnings.empty());
    EXPECT_EQ(loaded.rows[0].state, tracking::kDriveDir);
    EXPECT_EQ(loaded.rows[0].folder, "C:\\Program Files\\App");
    EXPECT_EQ(loaded.rows[1].state, tracking::kDriveNo);
    EXPECT_EQ(loaded.rows[1].folder, "d:\\");
    // ... and read back as NO: the rows show and watch only the states they know.
    EXPECT_EQ(fixture.Text("WatchDrive", "d2"), "7");
    EXPECT_EQ(loaded.rows[2].state, tracking::kDriveNo);
}

// Background changes: the three values only while the switch is on, the
// seconds and the list read back as an administrator left them, and turned
// off the key holds none of them again.
TEST_F(SettingsStore, BackgroundChangesAreStoredOnlyWhileOnAndReadBackAsEdited) {
    const std::vector<std::string> names = {"BackgroundChanges", "QuietLookSeconds",
                                            "BackgroundList"};
    // Gives the present values in the order of the names list, not in the registry's order, so an
    // expected list can be compared directly.
    auto storedNames = [&] {
        std::vector<std::string> present;
        for (const std::string& name : names)
            if (fixture.Text("Settings", name)) present.push_back(name);
        return present;
    };
    // Opens the key again on each call, as a new start of the program would, so edits made through
    // the fixture in between are seen.
    auto load = [&] {
        tracking::SettingsKey key(fixture.KeyPath());
        return tracking::LoadChoices(key, Rows("c"), kWindows, false);
    };
    // Writes a complete set of choices in which only these three differ from the defaults.
    auto save = [&](bool on, int32_t seconds, const std::string& list) {
        tracking::SettingsKey key(fixture.KeyPath());
        tracking::Settings settings;
        settings.backgroundChanges = on;
        settings.quietLookSeconds = seconds;
        settings.backgroundList = list;
        tracking::WriteSettings(key, settings);
    };

    // Nothing is stored yet, so these are the defaults: switched off, 30 seconds and no list.
    tracking::LoadedChoices first = load();
    EXPECT_FALSE(first.backgroundChanges);
    EXPECT_EQ(first.quietLookSeconds, 30);
    EXPECT_EQ(first.backgroundList, "");
    // Saving with the switch off must not even leave the default number of seconds behind.
    save(false, 30, "");
    EXPECT_EQ(storedNames(), Lines{});

    save(true, 30, "C:\\Sentrix\\background-list.txt");
    EXPECT_EQ(fixture.Text("Settings", "BackgroundChanges"), "1");
    EXPECT_EQ(fixture.Text("Settings", "QuietLookSeconds"), "30");
    EXPECT_EQ(fixture.Text("Settings", "BackgroundList"), "C:\\Sentrix\\background-list.txt");

    // Edited by hand: a negative wait reads as none, another list as named.
    fixture.Set("Settings", "QuietLookSeconds", "-4");
    fixture.Set("Settings", "BackgroundList", "D:\\lists\\ours.txt");
    tracking::LoadedChoices edited = load();
    EXPECT_TRUE(edited.backgroundChanges);
    // The stored -4 is raised to 0, the lower end of the range, and does not fall back to the
    // default of 30.
    EXPECT_EQ(edited.quietLookSeconds, 0);
    EXPECT_EQ(edited.backgroundList, "D:\\lists\\ours.txt");
    fixture.Set("Settings", "QuietLookSeconds", "5");
    EXPECT_EQ(load().quietLookSeconds, 5);
    // ... and a wait beyond an hour as the hour the console program allows.
    fixture.Set("Settings", "QuietLookSeconds", "2000000000");
    // The upper end is 3600: 2000000000 fits the 32-bit number, so it is the limit that cuts it
    // and not a failed parse.
    EXPECT_EQ(load().quietLookSeconds, 3600);

    // The seconds and the list are passed in filled, which shows that the switch alone decides
    // whether they are stored, and that values from an earlier save are removed.
    save(false, 5, "D:\\lists\\ours.txt");
    EXPECT_EQ(storedNames(), Lines{});
    EXPECT_FALSE(load().backgroundChanges);
}

TEST_F(SettingsStore, AnEmptiedListStaysEmptyAndRowsOfAShorterSaveStay) {
    tracking::SettingsKey key(fixture.KeyPath());
    tracking::Settings settings;
    settings.iniFiles = {"C:\\X.INI"};
    settings.drives = tracking::StoredDrives(Rows("cdz"));
    // The first save puts one INI file and three drives into the key, so the second, shorter save
    // has something to remove or leave.
    tracking::WriteSettings(key, settings);
    settings.iniFiles.clear();
    settings.drives = tracking::StoredDrives(Rows("c"));
    tracking::WriteSettings(key, settings);

    // Writing an empty list must take away C:\X.INI from the first save, otherwise an entry the
    // user removed would come back.
    EXPECT_TRUE(fixture.ValueNames("INI Files To Watch").empty());
    // Drives are written by row number and the second save has only row 0, so d2 still holds the
    // folder from the first.
    EXPECT_EQ(fixture.Text("WatchDir", "d2"), "z:\\");
    tracking::LoadedChoices loaded = tracking::LoadChoices(key, Rows("cdz"), kWindows, false);
    // The saves have cleared "First Time", so this is a later start and the default INI files are
    // not put in place of the empty list.
    EXPECT_TRUE(loaded.iniFiles.empty());
}

TEST_F(SettingsStore, LowerCaseIgnoredBranchesAreUsedInUpperCase) {
    // Without this the load would count as a first start and drop the ignore list set on the next
    // line.
    fixture.Set("Settings", "First Time", "0");
    fixture.Set("Keys To Ignore", "hkey_local_machine\\software\\Été", "T");
    tracking::SettingsKey key(fixture.KeyPath());
    tracking::LoadedChoices loaded = tracking::LoadChoices(key, Rows("c"), kWindows, false);
    // Only the ASCII letters are raised: in the last part t becomes T, while the accented letters
    // keep the bytes they were stored with.
    EXPECT_EQ(loaded.ignoredBranches, Lines{"HKEY_LOCAL_MACHINE\\SOFTWARE\\ÉTé"});
}

TEST(StoredNumbers, DecimalHexAndGarbage) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // 99 is the fallback passed in, so it marks a text that was refused. The whole text must be a
    // number: a leading space, trailing letters, a lone sign or a lone 0x are refused. Hex may
    // fill all 32 bits and is taken as a bit pattern, so 0xffffffff gives -1, but 2147483648 in
    // decimal is one above the largest int32_t and is refused.
    const Case cases[] = {
        {"12", 12},
        {"-1", -1},
        {"+3", 3},
        {"0x1F", 31},
        {"0X10", 16},
        {"0xffffffff", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"0x123456789", 99},
        {"", 99},
        {"abc", 99},
        {"0x", 99},
        {"12abc", 99},
        {" 5", 99},
        {"0xg", 99},
        {"-", 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tracking::ParseStoredInteger(c.text, 99), c.expected) << c.text;
    }
}

TEST_F(SettingsStore, NumbersAndTruthValuesReadFromTheKey) {
    // Hex text is accepted for numbers and for truth values alike, so this mode is 0 and the next
    // line's "First Time" is false.
    fixture.Set("Settings", "TrackMode", "0x0");
    fixture.Set("Settings", "First Time", "0x0");
    fixture.Set("Pages to skip", "OutputReport", "-5");  // any number but 0 is true
    fixture.Set("Pages to skip", "RegistryKeys", "no");  // garbage: the default, true
    fixture.Set("WatchDrive", "d0", "0x2");
    fixture.Set("WatchDrive", "d1", "two");  // garbage: 0
    fixture.Set("WatchDir", "d0", "C:\\Data");
    fixture.Set("WatchDir", "d1", "D:\\");
    // Set writes text only, so the binary value goes through the parent key, which needs the path
    // below itself. Its four bytes would be 1 if taken as a DWORD; the page must still come out as
    // false, its default.
    fixture.Parent().SetValue(
        fixture.KeyPath().substr(fixture.ParentPath().size() + 1) + "\\Pages to skip", "IniFiles",
        REG_BINARY, std::string("\1\0\0\0", 4));
    tracking::SettingsKey key(fixture.KeyPath());
    // The 2 is the number of drive rows to read, here d0 and d1.
    tracking::Settings settings = tracking::ReadSettings(key, 2);
    EXPECT_EQ(settings.trackMode, 0);
    EXPECT_FALSE(settings.firstTime);
    // A value that is neither text nor a number reads as absent.
    EXPECT_EQ(settings.pagesToSkip, (tracking::SkipPages{true, false, false, false, true}));
    EXPECT_EQ(settings.drives[0].state, 2);
    EXPECT_EQ(settings.drives[1].state, 0);

    // Any stored mode but 0 is disk contents, the mode the radio buttons show.
    fixture.Set("Settings", "TrackMode", "7");
    // The key opened above is used again: it sees the new value, because reads go to the registry
    // and not to a copy made at opening.
    EXPECT_EQ(tracking::LoadChoices(key, Rows("cd"), kWindows, false).trackMode, 1);
}

// Values as a registry editor makes them: numbers as DWORD or QWORD read by
// their meaning, other types as absent; drive states out of range as NO.
TEST_F(SettingsStore, ValuesOfOtherTypesAndOutOfRangeStates) {
    // The part of the path below the parent key, which is what Parent().SetValue expects.
    const std::string relative = fixture.KeyPath().substr(fixture.ParentPath().size() + 1);
    // The bytes in memory order, which on Windows is the little-endian layout that REG_DWORD and
    // REG_QWORD data have.
    auto dword = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto qword = [](uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
    struct Case {
        const char* section;
        const char* name;
        DWORD type;
        std::string data;
        bool firstTime;
        int32_t trackMode;
        int32_t state0;
    };
    // Each row stores a single value, so the two columns it does not concern show the defaults:
    // true, 1 and 0. The QWORD with only bit 40 set has 0 in its low 32 bits, so a plain cut to 32
    // bits would wrongly give mode 0 instead of 1. As a drive state, 0xFFFFFFFF is -1 and, like 3,
    // lies outside 0 to 2 and reads as 0.
    const Case cases[] = {
        // "First Time" as a DWORD 0: a later start, not a first one.
        {"Settings", "First Time", REG_DWORD, dword(0), false, 1, 0},
        {"Settings", "First Time", REG_DWORD, dword(1), true, 1, 0},
        {"Settings", "First Time", REG_QWORD, qword(0), false, 1, 0},
        {"Settings", "First Time", REG_BINARY, std::string(4, '\0'), true, 1, 0},
        {"Settings", "TrackMode", REG_DWORD, dword(0), true, 0, 0},
        {"Settings", "TrackMode", REG_QWORD, qword(1ull << 40), true, 1, 0},
        {"Settings", "TrackMode", REG_MULTI_SZ, std::string("0\0\0", 3), true, 1, 0},
        {"WatchDrive", "d0", REG_DWORD, dword(2), true, 1, 2},
        {"WatchDrive", "d0", REG_DWORD, dword(0xFFFFFFFF), true, 1, 0},
        {"WatchDrive", "d0", REG_SZ, std::string("-1\0", 3), true, 1, 0},
        {"WatchDrive", "d0", REG_SZ, std::string("3\0", 2), true, 1, 0},
        {"WatchDrive", "d0", REG_SZ, std::string("1\0", 2), true, 1, 1},
    };
    for (const Case& c : cases) {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, fixture.KeyPath().c_str());
        // The key was deleted just above, so a value from the row before cannot affect this one;
        // storing the value creates the section again.
        fixture.Parent().SetValue(relative + "\\" + c.section, c.name, c.type, c.data);
        // The temporary key lives until the end of this statement, and only the returned settings
        // are used afterwards.
        tracking::Settings settings =
            tracking::ReadSettings(tracking::SettingsKey(fixture.KeyPath()), 1);
        // Names the failing row, since several rows store the same value and differ in type.
        const std::string what =
            std::string(c.section) + "\\" + c.name + " type " + std::to_string(c.type);
        EXPECT_EQ(settings.firstTime, c.firstTime) << what;
        EXPECT_EQ(settings.trackMode, c.trackMode) << what;
        EXPECT_EQ(settings.drives[0].state, c.state0) << what;
    }
}

TEST_F(SettingsStore, UnnamedValuesOfTheListsAreLeftOut) {
    fixture.Set("Settings", "First Time", "0");
    // An empty name means the key's default value, which the registry lists among the others.
    // Taken over, it would become an entry with no text.
    fixture.Set("INI Files To Watch", "", "T");
    fixture.Set("INI Files To Watch", "C:\\A.INI", "T");
    fixture.Set("Keys To Ignore", "", "T");
    fixture.Set("Keys To Ignore", "HKEY_USERS\\X", "T");
    // No drive rows are asked for, as only the two lists matter here.
    tracking::Settings settings =
        tracking::ReadSettings(tracking::SettingsKey(fixture.KeyPath()), 0);
    EXPECT_EQ(settings.iniFiles, Lines{"C:\\A.INI"});
    EXPECT_EQ(settings.keysToIgnore, Lines{"HKEY_USERS\\X"});
}

// A key that can be read but not written (a DACL that grants reading only):
// the load reads it, only a write fails.
TEST_F(SettingsStore, AKeyThatCannotBeWrittenIsStillRead) {
    // Both values have to be stored before the scope below makes the key read-only.
    fixture.Set("Settings", "First Time", "0");
    fixture.Set("Settings", "TrackMode", "0");
    testsupport::ReadOnlyKeyScope readOnly(HKEY_CURRENT_USER, fixture.KeyPath());
    try {
        tracking::SettingsKey key(fixture.KeyPath());
        // Reached only if the constructor did not throw. It records a failure without throwing, so
        // the handler below does not swallow it.
        ADD_FAILURE() << "the key was opened for writing";
    } catch (const tracking::RegistryError& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to create key " + fixture.KeyPath());
    }
    // Unlike the plain constructor, which just failed on this same key, ForLoading settles for a
    // key that can only be read.
    tracking::SettingsKey key = tracking::SettingsKey::ForLoading(fixture.KeyPath());
    tracking::LoadedChoices loaded = tracking::LoadChoices(key, Rows("c"), kWindows, false);
    EXPECT_FALSE(loaded.firstStart);
    EXPECT_EQ(loaded.trackMode, 0);
    // The error comes at the write and not at the load, and the check below shows that the old
    // mode is still stored.
    EXPECT_THROW(tracking::WriteTrackMode(key, 1), tracking::RegistryError);
    EXPECT_EQ(fixture.Text("Settings", "TrackMode"), "0");
}

TEST_F(SettingsStore, AKeyReadThatIsMissingGivesTheFirstStartAndIsNotCreated) {
    // ForReading accepts a key that does not exist, and the load then finds no values and gives
    // the defaults.
    tracking::SettingsKey key = tracking::SettingsKey::ForReading(fixture.KeyPath());
    tracking::LoadedChoices loaded = tracking::LoadChoices(key, Rows("c"), kWindows, false);
    EXPECT_TRUE(loaded.firstStart);
    EXPECT_EQ(loaded.ignoredBranches, Lines{"HKEY_LOCAL_MACHINE\\ENUM\\ROOT"});
    EXPECT_FALSE(testsupport::UserText(fixture.KeyPath(), "").has_value());
    // A write through such a key must raise an error rather than create the key on the way.
    EXPECT_THROW(tracking::WriteTrackMode(key, 1), tracking::RegistryError);
}

TEST(DriveTest, FirstLettersOfTheStoredFoldersAgainstTheRows) {
    struct Case {
        Lines stored;
        std::string rows;
        bool unchanged;
    };
    const Case cases[] = {
        {{"c:\\", "D:\\Games"}, "cd", true},
        {{"C:\\", "e:\\"}, "cd", false},
        {{"c:\\", "", "z:\\"}, "cdz", false},    // an empty folder never matches
        {{"c:\\", "d:\\", "z:\\"}, "cd", true},  // rows beyond the drives are not looked at
    };
    for (const Case& c : cases) {
        std::vector<tracking::StoredDrive> stored;
        // The state is 1 throughout, so the outcome depends on the folders alone.
        for (const std::string& folder : c.stored) stored.push_back({1, folder});
        std::vector<DriveRow> rows = Rows(c.rows);
        EXPECT_EQ(tracking::DrivesUnchanged(stored, rows), c.unchanged) << c.rows;
    }
}

TEST(LoadRules, ChangedDrivesOnALaterStartWarnAndShowTheDrivePage) {
    tracking::Settings stored;
    stored.firstTime = false;
    // With each page set to be skipped, the one that the load rules turn back on stands out in the
    // check below.
    stored.pagesToSkip = {true, true, true, true, true};
    // The second folder begins with E while the listing's second row is d, so the drive test fails
    // at row 1.
    stored.drives = {{1, "c:\\"}, {2, "E:\\Data"}};
    tracking::LoadedChoices loaded =
        tracking::ApplyLoadRules(stored, Rows("cd"), kWindows, false, NoFileExists);
    EXPECT_FALSE(loaded.drivesUnchanged);
    // Only the third entry, the drive page, is shown again; the stored choices for the other pages
    // are kept.
    EXPECT_EQ(loaded.skipPages, (tracking::SkipPages{true, true, false, true, true}));
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_EQ(loaded.warnings[0].text,
              "Available drives have changed. You will have to make your drive and directory "
              "choices again.");
    EXPECT_EQ(loaded.warnings[0].helpContext, 5u);
    EXPECT_EQ(loaded.rows[1].folder, "d:\\");  // the listing's rows stay
}

TEST(LoadRules, MissingIniFilesAreWarnedAboutInOneBoxAndDropped) {
    tracking::Settings stored;
    stored.firstTime = false;
    // B comes before A on purpose: the box below names the missing files sorted, not in stored
    // order.
    stored.iniFiles = {"C:\\B.INI", "C:\\KEPT.INI", "C:\\A.INI"};
    stored.drives = {{1, "c:\\"}};
    auto exists = [](const std::string& path) { return path == "C:\\KEPT.INI"; };
    // The rules work on plain values, so no registry key is needed, and the function passed last
    // decides which files exist.
    tracking::LoadedChoices loaded =
        tracking::ApplyLoadRules(stored, Rows("c"), kWindows, false, exists);
    EXPECT_EQ(loaded.iniFiles, Lines{"C:\\KEPT.INI"});
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_EQ(loaded.warnings[0].text,
              "These files, specified as INI Files for Sentrix  to Watch, do not exist:\n"
              "C:\\A.INI\nC:\\B.INI");
    EXPECT_EQ(loaded.warnings[0].helpContext, 54u);

    // One missing file: the one-file text.
    stored.iniFiles = {"C:\\B.INI", "C:\\KEPT.INI"};
    // The same settings object is used again with another list; the rules leave the caller's copy
    // as it was.
    loaded = tracking::ApplyLoadRules(stored, Rows("c"), kWindows, false, exists);
    ASSERT_EQ(loaded.warnings.size(), 1u);
    EXPECT_EQ(loaded.warnings[0].text,
              "The file C:\\B.INI, specified as an INI File for Sentrix  to Watch, does not "
              "exist!");

    // Ten thousand missing: one box naming the first ten and counting the rest.
    stored.iniFiles.clear();
    // Counting from 10000 gives each name five digits, so sorting by text is also sorting by
    // number and the first ten are M10000 to M10009.
    for (int i = 0; i < 10000; ++i)
        stored.iniFiles.push_back("C:\\M" + std::to_string(10000 + i) + ".INI");
    loaded = tracking::ApplyLoadRules(stored, Rows("c"), kWindows, false, NoFileExists);
    EXPECT_TRUE(loaded.iniFiles.empty());
    ASSERT_EQ(loaded.warnings.size(), 1u);
    const std::string& text = loaded.warnings[0].text;
    EXPECT_NE(text.find("\nC:\\M10000.INI\n"), std::string::npos) << text;
    // 10000 missing less the 10 named leaves 9990. The search text spans the line break, so it
    // also shows that the count follows directly after the tenth name.
    EXPECT_NE(text.find("\nC:\\M10009.INI\nand 9990 more."), std::string::npos) << text;
    EXPECT_EQ(text.find("M10010.INI"), std::string::npos) << text;

    // None left: the defaults are not put back, on a later start nor on the first.
    for (bool first : {false, true}) {
        // The other stored values stay as they are, so the two rounds differ only in whether this
        // is a first start.
        stored.firstTime = first;
        stored.iniFiles = {"C:\\GONE.INI"};
        loaded = tracking::ApplyLoadRules(stored, Rows("c"), kWindows, false, NoFileExists);
        EXPECT_TRUE(loaded.iniFiles.empty()) << first;
        EXPECT_EQ(loaded.warnings.size(), 1u);
    }

    // A stored run keeps its list whole: the comparison reports a deleted file.
    stored.iniFiles = {"C:\\GONE.INI", "C:\\A.INI"};
    // True marks a stored run: even though the function says that no file exists, both names stay
    // and no warning is given. The list is still sorted.
    loaded = tracking::ApplyLoadRules(stored, Rows("c"), kWindows, true, NoFileExists);
    EXPECT_EQ(loaded.iniFiles, (Lines{"C:\\A.INI", "C:\\GONE.INI"}));
    EXPECT_TRUE(loaded.warnings.empty());
}

TEST_F(SettingsStore, WritesThatFailRaiseTheRegistryErrors) {
    // A settings key that nobody may open cannot be created either.
    testsupport::ScopedRegistryKey locked(HKEY_CURRENT_USER, fixture.ParentPath() + "\\Locked");
    // The empty name stands for the key itself rather than for one below it.
    locked.LockKey("");
    try {
        tracking::SettingsKey key(locked.Path());
        ADD_FAILURE() << "no error";
    } catch (const tracking::RegistryError& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to create key " + locked.Path());
    }

    // A value name beyond the registry's limit cannot be set.
    tracking::SettingsKey key(fixture.KeyPath());
    // A value name may have at most 16383 characters, so 40000 makes the registry call itself
    // fail.
    std::string tooLong(40000, 'x');
    try {
        tracking::WriteIniFiles(key, {tooLong});
        ADD_FAILURE() << "no error";
    } catch (const tracking::RegistryError& e) {
        // The message carries the whole name, not a shortened one.
        EXPECT_EQ(std::string(e.what()), "Failed to set data for '" + tooLong + "'");
    }
}

TEST_F(SettingsStore, CleanRegistryDeletesOnlyTheMakersOtherKey) {
    // The maker's key is placed below the test's own parent key, so nothing outside it is deleted.
    std::string maker = fixture.ParentPath() + "\\Kestrelworks";
    struct Case {
        Lines arguments;
        bool handled;
    };
    // Only the first argument is compared, without regard to case and as a whole word. More
    // arguments may follow it, but the word in second place does not count.
    const Case cases[] = {
        {{"CleanRegistry"}, true},         {{"cleanregistry"}, true},
        {{"CLEANREGISTRY", "more"}, true}, {{"other", "CleanRegistry"}, false},
        {{"CleanRegistry2"}, false},       {{}, false},
    };
    for (const Case& c : cases) {
        std::string relative = "Kestrelworks\\";
        // Written again in each round, because a handled case deletes it. The two key names differ
        // by one letter, Sentrx and Sentrix, and the level below shows that the whole tree goes.
        fixture.Parent().SetValue(relative + "Sentrx\\Deep", "v", REG_SZ, std::string("x\0", 2));
        fixture.Parent().SetValue(relative + "Sentrix\\1\\Settings", "TrackMode", REG_SZ,
                                  std::string("0\0", 2));
        std::string first = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(tracking::CleanRegistrySwitch(c.arguments, maker), c.handled) << first;
        // The value must be gone exactly when the switch was handled; a case that was not handled
        // must leave it alone.
        EXPECT_EQ(testsupport::UserText(maker + "\\Sentrx\\Deep", "v").has_value(), !c.handled)
            << first;
        // The program's own settings stay in each case, whether or not the switch was handled.
        EXPECT_EQ(testsupport::UserText(maker + "\\Sentrix\\1\\Settings", "TrackMode"), "0")
            << first;
    }
    // Without the maker's key there is nothing to delete, and the switch still ends the program.
    EXPECT_TRUE(tracking::CleanRegistrySwitch({"CleanRegistry"}, fixture.ParentPath() + "\\None"));
}

TEST(DefaultReportName, FirstFreeNumberUnlessANameIsSet) {
    testsupport::TempDir dir;
    // The closing backslash is needed because the report name is appended to the folder directly.
    std::string folder = dir.Path() + "\\";
    testsupport::WriteFileBytes(folder + "0000.RPT", "");
    testsupport::WriteFileBytes(folder + "0001.RPT", "");
    // 0000 and 0001 are taken, so the search stops at 0002. Empty files are enough to make a
    // number count as used.
    EXPECT_EQ(tracking::ChooseDefaultReportName("", folder), folder + "0002.RPT");
    // A name that is set comes back unchanged, without the folder in front and without a number.
    EXPECT_EQ(tracking::ChooseDefaultReportName("D:\\mine.rpt", folder), "D:\\mine.rpt");
}

}  // namespace
