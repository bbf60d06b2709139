#include "core/work_files.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/background_changes.h"
#include "tracking/background_list.h"

#include <gtest/gtest.h>

namespace {

using Kind = tracking::BackgroundList::Kind;

const tracking::Placeholders kMachine = {
    {"WINDIR", "C:\\Windows"},
    {"PROFILE", "C:\\Users\\Anna"},
    {"APPDATA", "C:\\Users\\Anna\\AppData\\Roaming"},
    {"LOCALAPPDATA", "C:\\Users\\Anna\\AppData\\Local"},
    {"TEMP", "C:\\Users\\Anna\\AppData\\Local\\Temp"},
    {"SID", "S-1-5-21-1-2-3-1001"},
    {"PROGRAMFILES", "C:\\Program Files"},
    {"PROGRAMDATA", "C:\\ProgramData"},
};

tracking::BackgroundList ListOf(const std::string& text) {
    return tracking::BackgroundList::Parse(text, "list.txt", kMachine);
}

TEST(BackgroundList, MatchesWholePathsWithPlaceholdersStarsAndCaseIgnored) {
    const tracking::BackgroundList list = ListOf(
        "# comment line\n"
        "\n"
        "file {WINDIR}\\Prefetch\\*.pf | prefetch\n"
        "  file   {TEMP}\\wct*.tmp |  error reporting  \r\n"
        "registry HKCU\\Software\\Wine\\Fonts\\* | fonts\n"
        "registry HKLM\\System\\CurrentControlSet\\Control\\Video\\* | video\n"
        "registry HKU\\{SID}_Classes\\Local Settings\\MuiCache\\* | mui\n"
        "registry HKEY_LOCAL_MACHINE\\SOFTWARE\\Exact | exact\n");
    struct Case {
        Kind kind;
        const char* path;
        const char* reason;  // nullptr: no match
    };
    const Case cases[] = {
        {Kind::File, "C:\\Windows\\Prefetch\\SETUP.EXE-1A2B3C4D.pf", "prefetch"},
        {Kind::File, "c:\\windows\\prefetch\\x.PF", "prefetch"},
        {Kind::File, "C:\\Windows\\Prefetch\\sub\\deeper.pf", "prefetch"},  // * crosses "\"
        {Kind::File, "C:\\Windows\\Prefetch\\Layout.ini", nullptr},
        {Kind::File, "D:\\Windows\\Prefetch\\x.pf", nullptr},
        {Kind::File, "C:\\Users\\Anna\\AppData\\Local\\Temp\\WCT1234.tmp", "error reporting"},
        {Kind::File, "C:\\Users\\Anna\\AppData\\Local\\Temp\\setup.tmp", nullptr},
        {Kind::Registry, "HKEY_USERS\\S-1-5-21-1-2-3-1001\\Software\\Wine\\Fonts\\Codepages",
         "fonts"},
        {Kind::Registry, "HKEY_USERS\\S-1-5-21-9-9-9-1001\\Software\\Wine\\Fonts\\Codepages",
         nullptr},  // another user's hive
        {Kind::Registry, "HKEY_USERS\\S-1-5-21-1-2-3-1001\\Software\\Wine\\Fonts", nullptr},
        {Kind::Registry,
         "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Video\\{6F5646CE}\\0000",
         "video"},
        {Kind::Registry,
         "HKEY_USERS\\S-1-5-21-1-2-3-1001_Classes\\Local Settings\\MuiCache\\1\\x.exe", "mui"},
        {Kind::Registry, "hkey_local_machine\\software\\exact", "exact"},
        {Kind::Registry, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Exact\\Below", nullptr},
        // A file entry never matches a registry path, nor the other way round.
        {Kind::Registry, "C:\\Windows\\Prefetch\\x.pf", nullptr},
        {Kind::File, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Exact", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> reason = list.ReasonFor(c.kind, c.path);
        if (c.reason) {
            EXPECT_EQ(reason.value_or("(none)"), c.reason) << c.path;
        } else {
            EXPECT_FALSE(reason) << c.path << " matched " << *reason;
        }
    }
}

TEST(BackgroundList, RecordsMeetEntriesOfTheirKindOnly) {
    const tracking::BackgroundList list = ListOf(
        "file C:\\Data\\* | files\n"
        "registry HKLM\\SOFTWARE\\Data\\* | keys\n");
    core::ChangeRecord record;
    record.path = "C:\\Data\\a.txt";
    EXPECT_EQ(list.ReasonFor(record).value_or(""), "files");
    record.kind = core::EntryKind::IniKey;  // an INI entry is never listed
    EXPECT_FALSE(list.ReasonFor(record));
    record.kind = core::EntryKind::RegistryValue;
    record.path = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Data\\Key\\Value";
    EXPECT_EQ(list.ReasonFor(record).value_or(""), "keys");
}

TEST(BackgroundList, BadLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {"# ok\nfile C:\\x\\*\n", "list.txt, line 2: an entry is"},
        {"folder C:\\x\\* | why\n", "line 1: an entry begins with \"registry\" or \"file\""},
        {"file  | why\n", "line 1: the entry has no path pattern"},
        {"file C:\\x\\* |   \n", "line 1: the entry has no reason"},
        {"\n\nfile {HOME}\\x | why\n", "line 3: unknown placeholder {HOME}"},
        {"registry SOFTWARE\\Vendor\\* | why\n", "line 1: a registry pattern begins with"},
        {"registry HKCR\\.txt | why\n", "line 1: a registry pattern begins with"},
        // Where installers do their real work.
        {"registry HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\* | why\n",
         "line 1: the pattern would match where installers do their real work"},
        {"registry HKLM\\* | why\n", "real work"},
        {"registry HKCU\\Software\\* | why\n", "real work"},
        {"registry HKLM\\SOFTWARE\\Classes\\* | why\n", "real work"},
        {"registry HKLM\\SYSTEM\\CurrentControlSet\\Services\\* | why\n", "real work"},
        {"registry HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\* | why\n",
         "real work"},
        {"registry HKLM\\SOFTWARE\\Microsoft\\Active Setup\\* | why\n", "real work"},
        {"registry HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\\* | why\n",
         "real work"},
        {"file C:\\* | why\n", "real work"},
        {"file *.exe | why\n", "real work"},
        {"file {WINDIR}\\* | why\n", "real work"},
        {"file {WINDIR}\\System32\\* | why\n", "real work"},
        {"file {PROGRAMDATA}\\* | why\n", "real work"},
        {"file {APPDATA}\\Microsoft\\Windows\\Start Menu\\* | why\n", "real work"},
        {"file {LOCALAPPDATA}\\* | why\n", "real work"},
        {"file {PROFILE}\\Desktop\\* | why\n", "real work"},
    };
    for (const Case& c : cases) {
        try {
            ListOf(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const tracking::BackgroundListError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.text << " gave: " << e.what();
        }
    }
}

TEST(BackgroundList, ShippedListLoadsOnThisMachineAndCoversWinesOwnChanges) {
    const std::string shipped = tracking::ShippedBackgroundListPath();
    // Loading checks every line, the real-work places included.
    const tracking::BackgroundList list = tracking::BackgroundList::Load(shipped);
    EXPECT_GT(list.Entries().size(), 40u);
    const tracking::Placeholders machine = tracking::MachinePlaceholders();
    const std::string user = "HKEY_USERS\\" + machine.at("SID");
    for (const std::string& path : {
             user + "\\Software\\Wine\\Fonts\\Codepages",
             user + "\\Software\\Wine\\Temporary System Parameters\\Control Panel\\Sound",
             std::string("HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\"
                         "Current\\Software\\Fonts\\OEMFONT.FON"),
             std::string("HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Video\\"
                         "{6f5646ce-ae79-4a30-b4c1-7951d38b742e}\\0000\\GraphicsDriver"),
             std::string("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\bam\\State\\"
                         "UserSettings\\") +
                 machine.at("SID") + "\\\\Device\\HarddiskVolume3\\setup.exe",
         }) {
        EXPECT_TRUE(list.ReasonFor(Kind::Registry, path)) << path;
    }
    EXPECT_TRUE(list.ReasonFor(Kind::File, machine.at("WINDIR") + "\\Prefetch\\SETUP.EXE-12.pf"));
    // And never where the install itself goes.
    for (const auto& [kind, path] : tracking::InstallerWorkPaths(machine))
        EXPECT_FALSE(list.ReasonFor(kind, path)) << path;
}

TEST(BackgroundList, UnreadableListIsAnErrorNamingIt) {
    testsupport::TempDir dir;
    tracking::RunDescription run;
    try {
        tracking::ChooseBackground(run, 0, dir / "missing.txt");
        ADD_FAILURE() << "a missing list was taken";
    } catch (const tracking::BackgroundListError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "missing.txt"), std::string::npos) << e.what();
    }
    testsupport::WriteFileBytes(dir / "list.txt", "\xEF\xBB\xBF# a list saved with a mark\r\n"
                                                  "file C:\\Scratch\\* | scratch\r\n");
    tracking::ChooseBackground(run, 5, dir / "list.txt");
    ASSERT_TRUE(run.backgroundList);
    EXPECT_EQ(run.backgroundList->Entries().size(), 1u);
    EXPECT_EQ(run.backgroundListName, dir / "list.txt");
    EXPECT_EQ(run.quietLookSeconds, 5u);
}

}  // namespace
