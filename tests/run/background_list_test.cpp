/*
 * Checks how the lines of a background list are parsed, vetted and matched against recorded
 * changes, and how a match decides whether a record is set aside from a report. Where a test
 * parses list text itself it uses the fixed placeholders of kMachine, so the outcome does not hang
 * on the machine; the shipped list is also loaded with the machine's real ones. A match is not the
 * last word: where installers work it is overruled, and then MatchFor still names the line while
 * ReasonFor gives no reason. Further tests save and reload the changes of a quiet look, and pass
 * list files in several encodings through ChooseBackground.
 */
#include "tracking/background/background_list.h"
#include "core/work_files.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/background/background_changes.h"
#include "tracking/background/background_choice.h"
#include "tracking/background/list_file_text.h"
#include "tracking/model/run_description.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Kind = tracking::BackgroundList::Kind;

// Names stand without their braces: "{WINDIR}\Prefetch" in a line becomes "C:\Windows\Prefetch".
// SID also decides what HKCU means, since the tests expect HKCU lines to match under HKEY_USERS
// and this SID. HOME must stay out, as a test uses it as the unknown placeholder.
const tracking::Placeholders kMachine = {
    {"WINDIR", "C:\\Windows"},
    {"PROFILE", "C:\\Users\\Anna"},
    {"APPDATA", "C:\\Users\\Anna\\AppData\\Roaming"},
    {"LOCALAPPDATA", "C:\\Users\\Anna\\AppData\\Local"},
    {"TEMP", "C:\\Users\\Anna\\AppData\\Local\\Temp"},
    {"SID", "S-1-5-21-1-2-3-1001"},
    {"PROGRAMFILES", "C:\\Program Files"},
    {"PROGRAMFILESX86", "C:\\Program Files (x86)"},
    {"PROGRAMDATA", "C:\\ProgramData"},
    {"PUBLIC", "C:\\Users\\Public"},
};

// "list.txt" is just the name that error messages quote; no such file is read.
tracking::BackgroundList ListOf(const std::string& text) {
    return tracking::BackgroundList::Parse(text, "list.txt", kMachine);
}

// A pattern has to cover the path from end to end. "Exact" therefore misses "Exact\Below", and
// "Fonts\*" misses the Fonts key itself, because the backslash before the star must be there too.
TEST(BackgroundList, MatchesWholePathsWithPlaceholdersStarsAndCaseIgnored) {
    // Comment and blank lines yield no entry, spaces around the parts are dropped, and both LF and
    // CR LF end a line. The short root names are spelled out: HKCU\Software\Wine\Fonts\* has to
    // match HKEY_USERS\S-1-5-21-1-2-3-1001\Software\Wine\Fonts\Codepages, and the same key under
    // another SID must not match.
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
            // A missing reason is compared as "(none)", so a failed match prints readably and an
            // empty optional is not dereferenced.
            EXPECT_EQ(reason.value_or("(none)"), c.reason) << c.path;
        } else {
            // Reading *reason is sound here: the message is built just when the check fails, and
            // then the optional holds a value.
            EXPECT_FALSE(reason) << c.path << " matched " << *reason;
        }
    }
}

// Uses the ReasonFor that takes a whole record and works out the kind of entry from the record's
// own kind.
TEST(BackgroundList, RecordsMeetEntriesOfTheirKindOnly) {
    const tracking::BackgroundList list = ListOf(
        "file C:\\Data\\* | files\n"
        "registry HKLM\\SOFTWARE\\Data\\* | keys\n");
    // A new record's kind is left at its default, which counts as a file here; FileRecord below
    // relies on the same.
    core::ChangeRecord record;
    record.path = "C:\\Data\\a.txt";
    EXPECT_EQ(list.ReasonFor(record).value_or(""), "files");
    // The path still fits the file line, so it is the changed kind alone that ends the match.
    record.kind = core::EntryKind::IniKey;  // an INI entry is never listed
    EXPECT_FALSE(list.ReasonFor(record));
    record.kind = core::EntryKind::RegistryValue;
    // A value is matched by its key path with the value name appended, so a line ending in a star
    // reaches values as well as keys.
    record.path = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Data\\Key\\Value";
    EXPECT_EQ(list.ReasonFor(record).value_or(""), "keys");
}

TEST(BackgroundList, BadLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;  // part of the message
    };
    // The first rows break the form of a line: no bar, a wrong first word, no pattern, a reason of
    // spaces alone, an unknown placeholder, or a root that is not accepted, HKCR among them. The
    // others are well formed but too broad. CurrentVersion\*, for one, would take in the Uninstall
    // and Run keys, and hiding those would hide the install itself.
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
    // Each text is parsed by itself, so an error can come from no other row. An accepted line is
    // noted as a failure and the loop goes on to the next.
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

// Runs the shipped list against the real machine's placeholders, so a pattern that becomes too
// broad on this machine's folders fails here at loading.
TEST(BackgroundList, ShippedListLoadsOnThisMachineAndCoversWinesOwnChanges) {
    const std::string shipped = tracking::ShippedBackgroundListPath();
    // Loading checks every line, the real-work places included.
    const tracking::BackgroundList list = tracking::BackgroundList::Load(shipped);
    // A floor, not the exact size: it catches a list that loads but has lost most of its entries,
    // and leaves room for edits.
    EXPECT_GT(list.Entries().size(), 40u);
    const tracking::Placeholders machine = tracking::MachinePlaceholders();
    const std::string user = "HKEY_USERS\\" + machine.at("SID");
    // The loop deduces one element type for the braced list, so the bare literals are wrapped in
    // std::string to agree with the sums beside them. In the last path the value name itself
    // begins with a backslash, which is why two stand together after the SID.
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

core::ChangeRecord FileRecord(const std::string& path) {
    core::ChangeRecord record;
    record.path = path;
    return record;
}

core::ChangeRecord KeyRecord(const std::string& path) {
    core::ChangeRecord record;
    record.kind = core::EntryKind::RegistryKey;
    record.path = path;
    return record;
}

// The name is stored twice, at the end of the path and by itself. The path alone cannot show where
// the key ends, since a value name may contain backslashes.
core::ChangeRecord ValueRecord(const std::string& key, const std::string& name) {
    core::ChangeRecord record;
    record.kind = core::EntryKind::RegistryValue;
    record.path = key + "\\" + name;
    record.name = name;
    return record;
}

// Reaches down to CurrentVersion, not just SOFTWARE, so the cases append names such as
// "\Uninstall" directly.
const std::string kMachineSoftware =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// Covers the second barrier. A line can be narrow enough to load and still hit an installer's
// work, so the decision is made again for each record: the line is reported as matching, but
// marked overruled.
TEST(BackgroundList, HostileLinesLoadButAreOverruledWhereInstallersWork) {
    // Lines the check at load time lets through.
    const tracking::BackgroundList list = ListOf(
        R"(registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{*-*}* | h
registry HKLM\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Run\* | h
file C:\Program Files\*.dll | h
registry HKLM\SOFTWARE\Classes\Installer\* | h
file *.txt | h
registry HKLM\SYSTEM\CurrentControlSet\Services\*\Parameters\* | h
file {APPDATA}\Microsoft\Windows\Start Menu\Programs\Startup\* | h
registry HKLM\SYSTEM\CurrentControlSet\Services\SharedAccess\* | h
file {LOCALAPPDATA}\Microsoft\Windows\Fonts\* | h
file {WINDIR}\Installer\* | h
file {PROGRAMFILES}\*\bin\* | h
registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Component Based Servicing\* | h
registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\WindowsUpdate\* | h
registry HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Pending* | h
registry HKU\*_Classes\*\shell\* | h
file {PUBLIC}\Desktop\* | h
file {WINDIR}\System32\*.exe | h
file {WINDIR}\INF\oem* | h
file {PROGRAMDATA}\Vendor* | h
)");
    const std::string user = "HKEY_USERS\\S-1-5-21-1-2-3-1001";
    // Records name the numbered control set while the lines above say CurrentControlSet, so these
    // cases also depend on the two being treated as one.
    const std::string controlSet = "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001";
    struct Case {
        core::ChangeRecord record;
        size_t line;     // the list line that names it
        bool overruled;  // false: background, set aside
    };
    const Case cases[] = {
        {KeyRecord(kMachineSoftware + "\\Uninstall\\{5E1A0C4D-1111-4000-8000-5E7712B0B6A1}"), 1,
         true},
        {ValueRecord(kMachineSoftware + "\\Uninstall\\{5E1A0C4D-1111-4000-8000-5E7712B0B6A1}",
                     "DisplayName"),
         1, true},
        {ValueRecord("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\"
                     "CurrentVersion\\Run",
                     "Tray"),
         2, true},
        {FileRecord("C:\\Program Files\\Acme\\acme.dll"), 3, true},
        {KeyRecord("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Installer\\Products\\4D1A"), 4, true},
        {FileRecord("C:\\Program Files (x86)\\Acme\\readme.txt"), 5, true},
        {FileRecord("C:\\Users\\Anna\\Desktop\\Acme.txt"), 5, true},
        {FileRecord("C:\\Data\\notes.txt"), 5, false},
        {ValueRecord(controlSet + "\\Services\\AcmeSvc\\Parameters", "ServiceDll"), 6, true},
        {ValueRecord(controlSet + "\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\"
                                  "FirewallRules",
                     "{rule}"),
         6, true},
        {ValueRecord(controlSet + "\\Services\\Tcpip\\Parameters\\Interfaces\\{1}", "NameServer"),
         6, true},
        {ValueRecord(controlSet + "\\Services\\Tcpip\\Parameters\\Interfaces\\{1}",
                     "DhcpIPAddress"),
         6, false},
        {FileRecord("C:\\Users\\Anna\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\"
                    "Programs\\Startup\\acme.lnk"),
         7, true},
        {KeyRecord(controlSet + "\\Services\\SharedAccess\\Epoch"), 8, true},
        {FileRecord("C:\\Users\\Anna\\AppData\\Local\\Microsoft\\Windows\\Fonts\\acme.ttf"), 9,
         true},
        {FileRecord("C:\\Windows\\Installer\\1a2b.msi"), 10, true},
        {FileRecord("C:\\Program Files\\Acme\\bin\\acme.exe"), 11, true},
        {KeyRecord(kMachineSoftware + "\\Component Based Servicing\\RebootPending"), 12, true},
        {KeyRecord(kMachineSoftware + "\\Component Based Servicing\\Packages\\KB1"), 12, false},
        {KeyRecord(kMachineSoftware + "\\WindowsUpdate\\Auto Update\\RebootRequired"), 13, true},
        {ValueRecord(kMachineSoftware + "\\WindowsUpdate\\Auto Update\\Results\\Install",
                     "LastSuccessTime"),
         13, false},
        {ValueRecord(controlSet + "\\Control\\Session Manager", "PendingFileRenameOperations"), 14,
         true},
        {KeyRecord(user + "_Classes\\acmefile\\shell\\open"), 15, true},
        {FileRecord("C:\\Users\\Public\\Desktop\\Acme.lnk"), 16, true},
        {FileRecord("C:\\Windows\\System32\\acme.exe"), 17, true},
        {FileRecord("C:\\Windows\\System32\\Logs\\old.exe"), 17,
         false},  // not a System folder's own
        {FileRecord("C:\\Windows\\INF\\oem12.inf"), 18, true},
        {FileRecord("C:\\ProgramData\\Vendor\\state.bin"), 19, true},
    };
    for (const Case& c : cases) {
        const tracking::BackgroundList::Match match = list.MatchFor(c.record);
        // The entry is null when no line matches, so the test must stop here before reading its
        // line number.
        ASSERT_NE(match.entry, nullptr) << c.record.path;
        EXPECT_EQ(match.entry->line, c.line) << c.record.path;
        EXPECT_EQ(match.overruled, c.overruled) << c.record.path;
        // With a match certain, a reason is given exactly when that match is not overruled.
        EXPECT_EQ(list.ReasonFor(c.record).has_value(), !c.overruled) << c.record.path;
    }

    // Set aside with the report's rules: the line is counted as overruled
    // and the record stays.
    tracking::BackgroundRules rules;
    // The rules hold the list through a shared pointer, so they get a copy of their own.
    rules.list = std::make_shared<tracking::BackgroundList>(list);
    core::ChangeRecords records = {cases[0].record, cases[7].record, cases[1].record};
    core::ChangeRecords aside;
    tracking::OverruledLines overruled;
    // Works on `records` in place: of three, the two overruled ones stay and the third moves to
    // `aside`. Background records raise no count, so `overruled` has the one line.
    rules.SetAside(records, aside, overruled);
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].path, "C:\\Data\\notes.txt");
    ASSERT_EQ(overruled.size(), 1u);
    // The key is the line number in the list, not an index, and the count is of records kept in
    // spite of that line.
    EXPECT_EQ(overruled.at(1).kept, 2u);
    // The pattern is given as the list spells it, with HKLM and its own letter case, so a user can
    // find the line again.
    EXPECT_EQ(overruled.at(1).written,
              R"(registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{*-*}*)");
}

// CurrentControlSet is a link to one of the numbered sets, so changes can be recorded under a
// number. A line naming the link has to reach ControlSet001 and ControlSet002 alike, while
// ControlSetX is no numbered set. It does not work backwards: a line naming ControlSet001 stays
// with that set.
TEST(BackgroundList, CurrentControlSetLinesMeetEveryControlSet) {
    const tracking::BackgroundList list = ListOf(
        "registry HKLM\\SYSTEM\\CurrentControlSet\\Control\\Power\\* | power\n"
        "registry HKLM\\SYSTEM\\ControlSet001\\Control\\Only\\* | only the first\n");
    struct Case {
        const char* path;
        const char* reason;  // nullptr: no match
    };
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Power\\A", "power"},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Control\\Power\\A", "power"},
        {"HKEY_LOCAL_MACHINE\\System\\ControlSet002\\Control\\Power\\A", "power"},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSetX\\Control\\Power\\A", nullptr},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Control\\Only\\A", "only the first"},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet002\\Control\\Only\\A", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> reason = list.ReasonFor(Kind::Registry, c.path);
        EXPECT_EQ(reason.value_or("(none)"), c.reason ? c.reason : "(none)") << c.path;
    }
}

// The word "wine" before the kind makes a line conditional, and the last argument of Parse says
// whether Wine is assumed. It is passed explicitly, so both outcomes can be tested on either
// system.
TEST(BackgroundList, WineLinesApplyOnlyUnderWine) {
    const std::string text =
        "wine registry HKLM\\SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\* | wine's monitors\n";
    const std::string monitor = "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Enum\\DISPLAY\\M\\1";
    // Without Wine the line is still accepted by the parser, but it gives no match.
    EXPECT_FALSE(tracking::BackgroundList::Parse(text, "list.txt", kMachine, false)
                     .ReasonFor(Kind::Registry, monitor));
    EXPECT_EQ(tracking::BackgroundList::Parse(text, "list.txt", kMachine, true)
                  .ReasonFor(Kind::Registry, monitor)
                  .value_or("(none)"),
              "wine's monitors");
    // A Wine line is checked all the same.
    EXPECT_THROW(
        tracking::BackgroundList::Parse("wine file {WINDIR}\\* | x\n", "list.txt", kMachine, false),
        tracking::BackgroundListError);
}

// Reads the shipped text itself and parses it with kMachine, so the result is the same on every
// machine and both settings can be tried in one run.
TEST(BackgroundList, ShippedListSetsAsideOnlyWhatIsTrulyBackground) {
    const std::string text = testsupport::ReadFileBytes(tracking::ShippedBackgroundListPath());
    EXPECT_NE(text.find("\r\n"), std::string::npos) << "the list keeps CR LF line ends";
    const std::string controlSet = "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001";
    const std::string user = "HKEY_USERS\\S-1-5-21-1-2-3-1001";
    struct Case {
        core::ChangeRecord record;
        bool onWindows;  // set aside on Windows
        bool underWine;  // set aside under Wine
    };
    // Many rows probe the edge of a pattern by setting neighbours apart: config\SOFTWARE.LOG1 is
    // background but config\systemprofile is not, Logs\CBS is but Logs\Acme is not,
    // LeaseObtainedTime is but NameServer in the same key is not. Two rows differ by system, the
    // Control\Class key and the Enum\DISPLAY key, which are set aside under Wine alone.
    const Case cases[] = {
        {FileRecord("C:\\Windows\\System32\\config\\systemprofile\\AppData\\Roaming\\Acme\\"
                    "settings.ini"),
         false, false},
        {FileRecord("C:\\Windows\\System32\\config\\SOFTWARE.LOG1"), true, true},
        {KeyRecord(controlSet + "\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}\\0001"),
         false, true},
        {KeyRecord(controlSet + "\\Enum\\DISPLAY\\ACM0001\\1"), false, true},
        {KeyRecord(kMachineSoftware + "\\Component Based Servicing\\RebootPending"), false, false},
        {KeyRecord(kMachineSoftware + "\\WindowsUpdate\\Auto Update\\RebootRequired"), false,
         false},
        {ValueRecord(controlSet + "\\Services\\W32Time\\TimeProviders\\AcmeTime", "DllName"), false,
         false},
        {ValueRecord(controlSet + "\\Services\\Tcpip\\Parameters\\Interfaces\\{1}", "NameServer"),
         false, false},
        {ValueRecord(controlSet + "\\Services\\Tcpip\\Parameters\\Interfaces\\{1}",
                     "LeaseObtainedTime"),
         true, true},
        {FileRecord("C:\\Windows\\Logs\\Acme\\install.log"), false, false},
        {FileRecord("C:\\Windows\\Logs\\CBS\\CBS.log"), true, true},
        {FileRecord("C:\\Users\\Anna\\AppData\\Local\\Packages\\Acme_1\\LocalState\\s.dat"), false,
         false},
        {KeyRecord(user +
                   "\\Software\\Microsoft\\Windows\\CurrentVersion\\Notifications\\Settings\\Acme"),
         false, false},
        {ValueRecord(controlSet + "\\Services\\bam\\State\\UserSettings\\S-1-5-21-1-2-3-1001",
                     "\\Device\\HarddiskVolume3\\setup.exe"),
         true, true},
    };
    for (const bool underWine : {false, true}) {
        const tracking::BackgroundList list =
            tracking::BackgroundList::Parse(text, "background-list.txt", kMachine, underWine);
        for (const Case& c : cases) {
            // A missing reason can mean that no line matched or that the match was overruled; for
            // this test both count as staying in the report.
            EXPECT_EQ(list.ReasonFor(c.record).has_value(), underWine ? c.underWine : c.onWindows)
                << c.record.path << (underWine ? " under Wine" : " on Windows");
        }
    }
}

TEST(QuietLookChanges, ValueIdentityKeepsKeyAndNameApart) {
    // Value "Y" of key X\K, and value "K\Y" of key X: one path, two entries.
    const core::ChangeRecord below = ValueRecord("HKEY_USERS\\S\\X\\K", "Y");
    const core::ChangeRecord named = ValueRecord("HKEY_USERS\\S\\X", "K\\Y");
    // The test's premise: both paths read HKEY_USERS\S\X\K\Y. Were they different, the checks
    // below would pass without proving anything.
    ASSERT_EQ(below.path, named.path);
    EXPECT_NE(tracking::EntryIdentity(below), tracking::EntryIdentity(named));
    tracking::QuietLookChanges changes;
    changes.Add({below});
    EXPECT_TRUE(changes.Contains(below));
    EXPECT_FALSE(changes.Contains(named));
    // The kind is part of the identity too, so a key at the very same path is not taken for the
    // value.
    EXPECT_FALSE(changes.Contains(KeyRecord(below.path)));
}

TEST(QuietLookChanges, TheWorkFileKeepsEachBlocksRecordsWholeAndReadsAnOlderOne) {
    testsupport::TempDir dir;
    // The name holds what a text file of lines could trip over: a tab, a CR LF, and "%41", which
    // would come back as "A" if a reader undid a percent escape the writer had not made.
    core::ChangeRecord odd = ValueRecord("HKEY_USERS\\S\\X", "a\tb%41\r\n");
    odd.change = core::Change::Changed;
    // Length 5 takes in the literal's own closing zero, so the data is 1, NUL, %, 2, NUL, with a
    // zero byte both inside and at the end.
    odd.oldData = std::string("1\0%2", 5);
    // A percent sign as the last character has no digits after it.
    odd.newData = "100%";
    odd.oldType = 1;
    odd.newType = 23;
    // An INI record fills other fields: the file is in `root`, and `path` holds the section and
    // key. It is saved as well so that `root` and `hasValue` are seen to survive.
    core::ChangeRecord line;
    line.kind = core::EntryKind::IniKey;
    line.path = "[386Enh]device";
    line.root = "C:\\WINDOWS\\SYSTEM.INI";
    line.name = "device";
    line.newData = "x.386";
    line.hasValue = true;
    // The block name for INI changes includes the file, so two INI files do not share a block; the
    // registry is one block and needs no root.
    const std::string ini = tracking::QuietLookBlockName(tracking::BlockKind::Ini, line.root);
    const std::string registry = tracking::QuietLookBlockName(tracking::BlockKind::Registry);
    tracking::QuietLookChanges changes;
    changes.Add({FileRecord("C:\\a.txt")}, tracking::QuietLookBlockName(tracking::BlockKind::Disk));
    changes.Add({line}, ini);
    changes.Add({odd}, registry);
    changes.Save(dir / "quiet");
    const tracking::QuietLookChanges loaded = tracking::QuietLookChanges::Load(dir / "quiet");
    EXPECT_EQ(loaded.Size(), 3u);
    ASSERT_EQ(loaded.RecordsOf(registry).size(), 1u);
    const core::ChangeRecord& back = loaded.RecordsOf(registry)[0];
    // std::tie compares eight fields at once, the escaped name and the data with zero bytes among
    // them. `root` and `hasValue` are checked on the INI record below.
    EXPECT_EQ(std::tie(back.kind, back.change, back.path, back.name, back.oldData, back.newData,
                       back.oldType, back.newType),
              std::tie(odd.kind, odd.change, odd.path, odd.name, odd.oldData, odd.newData,
                       odd.oldType, odd.newType));
    ASSERT_EQ(loaded.RecordsOf(ini).size(), 1u);
    EXPECT_EQ(loaded.RecordsOf(ini)[0].root, line.root);
    EXPECT_TRUE(loaded.RecordsOf(ini)[0].hasValue);
    // Contains compares identities, so this also shows that a saved and reloaded record still has
    // the same one.
    EXPECT_TRUE(loaded.Contains(odd));

    // A stored run's file of an earlier version: identities alone.
    const core::ChangeRecord plain = ValueRecord("HKEY_USERS\\S\\X", "Plain");
    // An older file has one identity to a line, ended by CR LF. That is enough to answer Contains,
    // but there are no whole records to give back, so RecordsOf has to be empty instead of
    // failing.
    testsupport::WriteFileBytes(dir / "old", tracking::EntryIdentity(plain) + "\r\n");
    const tracking::QuietLookChanges old = tracking::QuietLookChanges::Load(dir / "old");
    EXPECT_TRUE(old.Contains(plain));
    EXPECT_TRUE(old.RecordsOf(registry).empty());
}

// A list that was asked for and cannot be read must stop the run with an error; going on without
// it would silently change what the report shows.
TEST(BackgroundList, UnreadableListIsAnErrorNamingIt) {
    testsupport::TempDir dir;
    tracking::RunDescription run;
    try {
        tracking::SetBackground(run, tracking::ChooseBackground(0, dir / "missing.txt"));
        ADD_FAILURE() << "a missing list was taken";
    } catch (const tracking::BackgroundListError& e) {
        EXPECT_NE(std::string(e.what()).find(dir / "missing.txt"), std::string::npos) << e.what();
    }
    // The file begins with the UTF-8 mark. Taken as text, it would stand before the "#", and the
    // first line would be refused as an entry instead of skipped as a comment.
    testsupport::WriteFileBytes(dir / "list.txt",
                                "\xEF\xBB\xBF# a list saved with a mark\r\n"
                                "file C:\\Scratch\\* | scratch\r\n");
    // The choice's seconds and list path both end up in the run description, next to the loaded
    // list.
    tracking::SetBackground(run, tracking::ChooseBackground(5, dir / "list.txt"));
    ASSERT_TRUE(run.backgroundList);
    EXPECT_EQ(run.backgroundList->Entries().size(), 1u);
    EXPECT_EQ(run.backgroundListName, dir / "list.txt");
    EXPECT_EQ(run.quietLookSeconds, 5u);
}

// The text as UTF-16 bytes, little- or big-endian, ASCII only.
std::string Utf16(std::string_view text, bool bigEndian) {
    std::string bytes;
    for (char c : text) {
        // The braces make a string of these two characters; with parentheses the arguments would
        // be read as a count and a character. "A" becomes 41 00 in little-endian order and 00 41
        // in big-endian.
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

// The same two entries must come out whatever the encoding, so one text is written in six forms
// and the results are compared with fixed values.
TEST(BackgroundList, Utf16ListsAreReadAsUtf16WithOrWithoutMark) {
    const std::string text =
        "# saved as Unicode\r\nfile C:\\Scratch\\* | scratch\r\nregistry HKCU\\Volatile | v\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        tracking::ListEncoding encoding;
    };
    // The two rows without a mark leave nothing but the content to go by: in ASCII text stored as
    // UTF-16 every second byte is zero, and which half it is tells the byte order.
    const Case cases[] = {
        {"LE with mark", "\xFF\xFE" + Utf16(text, false), tracking::ListEncoding::Utf16Le},
        {"BE with mark", "\xFE\xFF" + Utf16(text, true), tracking::ListEncoding::Utf16Be},
        {"LE without mark", Utf16(text, false), tracking::ListEncoding::Utf16Le},
        {"BE without mark", Utf16(text, true), tracking::ListEncoding::Utf16Be},
        {"ANSI", text, tracking::ListEncoding::EightBit},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text, tracking::ListEncoding::EightBit},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tracking::DetectListEncoding(c.bytes), c.encoding);
        testsupport::WriteFileBytes(dir / "list.txt", c.bytes);
        const tracking::BackgroundChoice choice = tracking::ChooseBackground(0, dir / "list.txt");
        ASSERT_TRUE(choice.list);
        const auto& entries = choice.list->Entries();
        ASSERT_EQ(entries.size(), 2u);
        // Patterns are kept in capitals, which is part of how letter case is ignored; the reason
        // below keeps its own case.
        EXPECT_EQ(entries[0].pattern, "C:\\SCRATCH\\*");
        EXPECT_EQ(entries[0].line, 2u);
        EXPECT_EQ(entries[1].reason, "v");
    }
}

TEST(BackgroundList, ListsThatCannotBeReadAsTextAreRefusedByName) {
    // U+0F00 lies in no ANSI code page.
    const std::string tibetan = "\xFF\xFE" + Utf16("# ok\r\nfile C:\\", false) +
                                std::string("\x00\x0F", 2) + Utf16(" | x\r\n", false);
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Each row fails at a different step. The single "f" leaves an odd number of bytes, half a
    // UTF-16 unit. The bytes 00 D8 are U+D800, the first half of a pair with no second half. In
    // the last row the explicit length carries the text past its zero byte.
    const Case cases[] = {
        {"a character the code page lacks", tibetan, "line 2 holds a character"},
        {"cut short", "\xFF\xFE" + Utf16("file C:\\A | a", false) + "f", "cut short"},
        {"a lone surrogate", "\xFF\xFE" + Utf16("#", false) + std::string("\x00\xD8", 2),
         "line 1 holds a broken character"},
        {"zero bytes in 8-bit text", std::string("file C:\\A\0 | a\r\n", 15), "zero bytes"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        // The row is recognized by its address, which works because the loop takes references; a
        // copy would have another address. The row must also stay first in the table.
        SCOPED_TRACE(c.what);
        // A UTF-8 code page spells every character.
        if (&c == &cases[0] && ::GetACP() == CP_UTF8) continue;
        testsupport::WriteFileBytes(dir / "list.txt", c.bytes);
        try {
            tracking::ChooseBackground(0, dir / "list.txt");
            ADD_FAILURE() << "the list was taken";
        } catch (const tracking::BackgroundListError& e) {
            const std::string message = e.what();
            // Position 0 means that the message starts with the list's full path, so the user sees
            // first which file is at fault.
            EXPECT_EQ(message.find(dir / "list.txt"), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

}  // namespace
