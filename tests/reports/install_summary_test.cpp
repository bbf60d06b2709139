// The install summary picks its items out of the records by the table of
// locations, and leaves out what lies near them but is not one of them.

#include "tracking/records/install_summary.h"
#include "registry/full_data.h"
#include "registry/value_data.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using core::Change;
using core::EntryKind;
using tracking::BlockKind;

// A key record carries no name or data, so whatever the summary shows for it has to come from the
// path.
core::ChangeRecord Key(std::string path, Change change = Change::Added) {
    core::ChangeRecord record;
    record.kind = EntryKind::RegistryKey;
    record.change = change;
    record.path = std::move(path);
    return record;
}

// The new data comes before the old one in the arguments, and a deleted value passes an empty
// string for the new side. Both types are set to REG_SZ whichever side exists; SnapshotValue
// overwrites them where the type matters.
core::ChangeRecord Value(std::string key, std::string name, std::string data,
                         Change change = Change::Added, std::string oldData = {}) {
    core::ChangeRecord record;
    record.kind = EntryKind::RegistryValue;
    record.change = change;
    // The path has to be built before the next line moves the name away.
    record.path = key + "\\" + name;
    record.name = std::move(name);
    record.newData = std::move(data);
    record.oldData = std::move(oldData);
    record.newType = REG_SZ;
    record.oldType = REG_SZ;
    return record;
}

// The kind stays at the record's default here, so it is the block passed to Add that marks the
// record as coming from the disk.
core::ChangeRecord File(std::string path) {
    core::ChangeRecord record;
    record.change = Change::Added;
    record.path = std::move(path);
    return record;
}

// "category: item name" for every item, in order.
std::vector<std::string> Found(const tracking::InstallSummary& summary) {
    std::vector<std::string> found;
    for (const auto& category : summary.Categories()) {
        for (const auto& item : category.items) found.push_back(category.id + ": " + item.name);
    }
    return found;
}

// A fresh summary for one record, so no case can lean on what another one added. Rules that need
// several records together have tests of their own further down.
std::vector<std::string> FoundIn(BlockKind block, const core::ChangeRecord& record) {
    tracking::InstallSummary summary;
    summary.Add(block, record, 0);
    return Found(summary);
}

const std::string kHklmSoftware = "HKEY_LOCAL_MACHINE\\SOFTWARE";
const std::string kUser = "HKEY_USERS\\S-1-5-21-1-2-3-1001";
const std::string kControlSet = "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001";
// Appended to kHklmSoftware; what follows Tree in the path is the task's name, including its
// folders.
const std::string kTaskTree = "\\Microsoft\\Windows NT\\CurrentVersion\\Schedule\\TaskCache\\Tree";

// An empty expected list means that the record must leave no item in any category.
struct Case {
    const char* what;
    BlockKind block;
    core::ChangeRecord record;
    std::vector<std::string> expected;
};

TEST(InstallSummary, FindsEachCategoryAtItsLocationsAndNothingBesideThem) {
    const std::string uninstall = "\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    // The near misses stand beside the hits they resemble: one level too deep, the location
    // itself, or a neighbouring value name. A record may land in two categories, as the RunOnce
    // value does, and the items are then expected in the summary's category order, autostart
    // before restartPending. The spelling of the paths varies between cases, as in c:\WINDOWS and
    // Software beside SOFTWARE, because locations match without regard to case.
    const Case cases[] = {
        {"an Uninstall key",
         BlockKind::Registry,
         Key(kHklmSoftware + uninstall + "Acme"),
         {"appsAndFeatures: Acme"}},
        {"the 32-bit view",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\WOW6432Node" + uninstall + "Acme"),
         {"appsAndFeatures: Acme"}},
        {"a user's entry",
         BlockKind::Registry,
         Key(kUser + "\\Software" + uninstall + "Acme"),
         {"appsAndFeatures: Acme"}},
        {"a key below an entry is not one",
         BlockKind::Registry,
         Key(kHklmSoftware + uninstall + "Acme\\Parts"),
         {}},
        {"the Uninstall key itself is not one",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Microsoft\\Windows\\CurrentVersion\\Uninstall"),
         {}},
        {"a service in a control set",
         BlockKind::Registry,
         Key(kControlSet + "\\Services\\AcmeSvc"),
         {"servicesAndDrivers: AcmeSvc"}},
        {"a firewall rule is no service",
         BlockKind::Registry,
         Value(kControlSet + "\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules",
               "{rule}", "v2.30|Action=Allow"),
         {"firewallRules: {rule}"}},
        {"a Run value",
         BlockKind::Registry,
         Value(kUser + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Tray", "t.exe"),
         {"autostart: Tray"}},
        {"a RunOnce value is also a restart sign",
         BlockKind::Registry,
         Value(kHklmSoftware + "\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "Fin", "f.exe"),
         {"autostart: Fin", "restartPending: Fin"}},
        {"Winlogon's Shell",
         BlockKind::Registry,
         Value(kHklmSoftware + "\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "Shell",
               "explorer.exe"),
         {"autostart: Shell"}},
        {"another Winlogon value is not autostart",
         BlockKind::Registry,
         Value(kHklmSoftware + "\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
               "AutoAdminLogon", "0"),
         {}},
        {"a Startup folder file",
         BlockKind::Disk,
         File("C:\\Users\\a\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\"
              "acme.lnk"),
         {"autostart: acme.lnk"}},
        {"the Startup folder itself is not an entry",
         BlockKind::Disk,
         File("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\"),
         {}},
        {"a task file",
         BlockKind::Disk,
         File("C:\\Windows\\System32\\Tasks\\AcmeUpdate"),
         {"scheduledTasks: AcmeUpdate"}},
        {"a task's TaskCache tree key, by its Id",
         BlockKind::Registry,
         Value(kHklmSoftware + kTaskTree + "\\AcmeUpdate", "Id", "{T}"),
         {"scheduledTasks: AcmeUpdate"}},
        {"a task in a task folder, by its path below Tree",
         BlockKind::Registry,
         Value(kHklmSoftware + kTaskTree + "\\Acme\\Nightly", "Id", "{T}"),
         {"scheduledTasks: Acme\\Nightly"}},
        {"a task folder's key is no task",
         BlockKind::Registry,
         Key(kHklmSoftware + kTaskTree + "\\Acme"),
         {}},
        {"an extension",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Classes\\.acme"),
         {"fileAssociations: .acme"}},
        {"a user's classes",
         BlockKind::Registry,
         Key("HKEY_USERS\\S-1-5-21-1-2-3-1001_Classes\\.acme"),
         {"fileAssociations: .acme"}},
        {"a ProgID",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Classes\\Acme.Document.1"),
         {"progIds: Acme.Document.1"}},
        {"CLSID itself is no ProgID",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Classes\\CLSID"),
         {}},
        {"a COM class",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Classes\\CLSID\\{12345678-1234-1234-1234-123456789ABC}"),
         {"comClasses: {12345678-1234-1234-1234-123456789ABC}"}},
        {"a context menu handler",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Classes\\*\\shellex\\ContextMenuHandlers\\Acme"),
         {"shellExtensions: Acme"}},
        {"a machine variable",
         BlockKind::Registry,
         Value(kControlSet + "\\Control\\Session Manager\\Environment", "ACME_HOME", "C:\\Acme"),
         {"environment: ACME_HOME"}},
        {"pending renames",
         BlockKind::Registry,
         Value(kControlSet + "\\Control\\Session Manager", "PendingFileRenameOperations", "..."),
         {"restartPending: PendingFileRenameOperations"}},
        {"pending renames taken away are no restart sign",
         BlockKind::Registry,
         Value(kControlSet + "\\Control\\Session Manager", "PendingFileRenameOperations", "",
               Change::Deleted, "..."),
         {}},
        {"a RunOnce value taken away is autostart, not a restart sign",
         BlockKind::Registry,
         Value(kHklmSoftware + "\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "Fin", "",
               Change::Deleted, "f.exe"),
         {"autostart: Fin"}},
        {"servicing's reboot sign",
         BlockKind::Registry,
         Key(kHklmSoftware +
             "\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\RebootPending"),
         {"restartPending: RebootPending"}},
        {"Windows Update's reboot sign",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto Update\\"
                             "RebootRequired"),
         {"restartPending: RebootRequired"}},
        {"other Session Manager values are not",
         BlockKind::Registry,
         Value(kControlSet + "\\Control\\Session Manager", "BootExecute", "autocheck"),
         {}},
        {"Active Setup",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Microsoft\\Active Setup\\Installed Components\\{A}"),
         {"activeSetup: {A}"}},
        {"a font value",
         BlockKind::Registry,
         Value(kHklmSoftware + "\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Acme (TrueType)",
               "acme.ttf"),
         {"fonts: Acme (TrueType)"}},
        {"a font file", BlockKind::Disk, File("c:\\WINDOWS\\Fonts\\acme.ttf"), {"fonts: acme.ttf"}},
        {"App Paths",
         BlockKind::Registry,
         Key(kHklmSoftware + "\\Microsoft\\Windows\\CurrentVersion\\App Paths\\acme.exe"),
         {"appPaths: acme.exe"}},
        {"an INI key is none of them", BlockKind::Ini, Key("[Run]Acme"), {}},
        {"a plain software key", BlockKind::Registry, Key(kHklmSoftware + "\\Acme"), {}},
    };
    // EXPECT rather than ASSERT, so one failing location does not hide the results of the rest.
    for (const Case& c : cases) EXPECT_EQ(FoundIn(c.block, c.record), c.expected) << c.what;
}

// Four records about one Uninstall key must end up as one item. The indexes start at 7 so that a
// list of positions counted from 0 could not pass for the record indexes given to Add.
TEST(InstallSummary, AnEntryGathersItsFieldsProductCodeAndRecords) {
    const std::string key = kHklmSoftware +
                            "\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                            "{0A1B2C3D-1111-2222-3333-444455556666}";
    tracking::InstallSummary summary;
    summary.Add(BlockKind::Registry, Key(key), 7);
    summary.Add(BlockKind::Registry, Value(key, "DisplayName", "Acme"), 8);
    summary.Add(BlockKind::Registry, Value(key, "EstimatedSize", "12"), 9);
    summary.Add(BlockKind::Registry, Value(key, "DisplayVersion", "2.0"), 10);
    // appsAndFeatures comes first in the category order, which is what front() relies on.
    const auto& items = summary.Categories().front().items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].change, Change::Added);
    // The EstimatedSize record, 9, belongs to the entry and is listed here although it gives no
    // field below.
    EXPECT_EQ(items[0].records, (std::vector<size_t>{7, 8, 9, 10}));
    std::vector<std::string> fields;
    for (const auto& field : items[0].fields) fields.push_back(field.name + "=" + field.value);
    // ProductCode has no record of its own: it is taken from the key's name, which is a GUID in
    // braces. It stands ahead of the fields that come from values.
    EXPECT_EQ(fields,
              (std::vector<std::string>{"ProductCode={0A1B2C3D-1111-2222-3333-444455556666}",
                                        "DisplayName=Acme", "DisplayVersion=2.0"}));
}

// The server path lies one key below the class, so a record under InprocServer32 has to be
// credited to the parent item {C} instead of starting a new one.
TEST(InstallSummary, ACOMServerPathComesFromItsSubkey) {
    const std::string key = kHklmSoftware + "\\Classes\\CLSID\\{C}";
    tracking::InstallSummary summary;
    summary.Add(BlockKind::Registry, Key(key), 0);
    summary.Add(BlockKind::Registry, Key(key + "\\InprocServer32"), 1);
    summary.Add(BlockKind::Registry, Value(key + "\\InprocServer32", "@", "C:\\acme.dll"), 2);
    summary.Add(BlockKind::Registry, Value(key + "\\InprocServer32", "ThreadingModel", "Both"), 3);
    // This must be an ASSERT: the loop below checks nothing when comClasses holds no item, and
    // items[0] needs one to exist.
    ASSERT_EQ(Found(summary), std::vector<std::string>{"comClasses: {C}"});
    for (const auto& category : summary.Categories()) {
        if (category.id != "comClasses") continue;
        ASSERT_EQ(category.items[0].fields.size(), 1u);
        // The field is named by its path below the class key, with @ for the key's default value.
        EXPECT_EQ(category.items[0].fields[0].name, "InprocServer32\\@");
        EXPECT_EQ(category.items[0].fields[0].value, "C:\\acme.dll");
        // Records 1 and 3, the subkey itself and ThreadingModel, add nothing that the item shows,
        // so they are not tied to it.
        EXPECT_EQ(category.items[0].records, (std::vector<size_t>{0, 2}));
    }
}

// The lists are compared folder by folder after splitting at the semicolons. C:\a and C:\c stand
// on both sides and drop out, which leaves C:\Acme\bin as added and C:\b as removed.
TEST(InstallSummary, APathChangeListsEachFolderAddedAndRemoved) {
    tracking::InstallSummary summary;
    // The new list is the third argument and the old one the last, the reverse of the order in
    // which the fields show them.
    summary.Add(BlockKind::Registry,
                Value(kUser + "\\Environment", "Path", "C:\\a;C:\\Acme\\bin;C:\\c", Change::Changed,
                      "C:\\a;C:\\b;C:\\c"),
                0);
    std::vector<std::string> fields;
    for (const auto& category : summary.Categories()) {
        for (const auto& item : category.items) {
            for (const auto& field : item.fields) fields.push_back(field.name + "=" + field.value);
        }
    }
    EXPECT_EQ(fields,
              (std::vector<std::string>{"old=C:\\a;C:\\b;C:\\c", "new=C:\\a;C:\\Acme\\bin;C:\\c",
                                        "added=C:\\Acme\\bin", "removed=C:\\b"}));
}

// Every field of every item, as "name=value".
std::vector<std::string> AllFields(const tracking::InstallSummary& summary) {
    // Item and category names are dropped, so this suits tests whose records make a single item.
    std::vector<std::string> fields;
    for (const auto& category : summary.Categories()) {
        for (const auto& item : category.items) {
            for (const auto& field : item.fields) fields.push_back(field.name + "=" + field.value);
        }
    }
    return fields;
}

// A value record as the comparison gives it: the snapshot's data text and
// type number of each side (a fold from 17 bytes on, text up to 255).
core::ChangeRecord SnapshotValue(const std::string& key, const std::string& name, DWORD type,
                                 const std::string& oldData, const std::string& newData) {
    // Empty old data stands for a value that was not there before. A changed value whose old data
    // is really empty cannot be built with this helper.
    core::ChangeRecord record =
        Value(key, name, "", oldData.empty() ? Change::Added : Change::Changed);
    auto text = [type](const std::string& data, uint32_t& number) {
        // The text starts with two characters ahead of the data, the second of them the type
        // character; the substr(2) below removes both.
        const std::string line = registry::ValueDataText(type, data, '0');
        // The fold is recognised by its type character: it differs from the one for the plain type
        // only if the data was folded. From type 205 on, both would be the same last character and
        // the fold would go unnoticed, but the types used here are far below that.
        const bool folded = line[1] != registry::TypeCharacter(type, false);
        // The record holds the raised number for folded data, which is how its readers tell a
        // digest from the value's own text.
        number = type + (folded ? registry::kFoldedTypeOffset : 0);
        return line.substr(2);
    };
    record.newData = text(newData, record.newType);
    // Skipped for an added value, whose old type then stays at the REG_SZ that Value put there.
    if (!oldData.empty()) record.oldData = text(oldData, record.oldType);
    return record;
}

// Two sources can supply the data: the snapshot's text, which is a digest for long values, and the
// side files with the complete bytes. The cases cover long data with and without side files, and
// short data for which the snapshot is enough.
TEST(InstallSummary, ValuesShowTheirFullDataOrSayTheyAreADigest) {
    const std::string environment = kUser + "\\Environment";
    const std::string session = kControlSet + "\\Control\\Session Manager";
    std::string before, after;
    // The thirty folders come to 10 * 17 + 20 * 18 = 530 characters, well beyond the 255 up to
    // which the snapshot keeps text.
    for (int i = 0; i < 30; ++i) before += "C:\\Tools\\folder" + std::to_string(i) + ";";
    // This copy has to be taken before C:\Old is appended on the next line, or the old folder
    // would be on both sides and nothing would count as removed.
    after = before + "C:\\Acme\\bin";
    before += "C:\\Old";
    // The length is given because the string holds null bytes: 12 + 2 + 12 + 1 + 13 + 2 = 42. The
    // two nulls after a.tmp enclose an empty string, which is part of the list, so a reader that
    // stopped at the first double null would lose the second pair.
    const std::string renames("\\??\\C:\\a.tmp\0\0\\??\\C:\\b.new\0!\\??\\C:\\b.dll\0\0", 42);
    // Hides the Case of the location table inside this test.
    struct Case {
        const char* what;
        core::ChangeRecord record;
        bool fullData;  // the side files hold the values' data
        std::vector<std::string> expected;
    };
    // Without side files the folded PATH says "digest only" on both sides and lists no folders,
    // since a digest cannot be split. LIST has 5 bytes and N has 4, too few to be folded, so the
    // snapshot alone yields their data; the number's bytes 2A 00 00 00 are little-endian, 42. In
    // the pending renames the empty string appears as a field with nothing after the equals sign.
    const Case cases[] = {
        {"a PATH over 255 characters, itemised",
         SnapshotValue(environment, "Path", REG_EXPAND_SZ, before + '\0', after + '\0'),
         true,
         {"old=" + before, "new=" + after, "added=C:\\Acme\\bin", "removed=C:\\Old"}},
        {"the same without the side files",
         SnapshotValue(environment, "Path", REG_EXPAND_SZ, before + '\0', after + '\0'),
         false,
         {"old=digest only", "new=digest only"}},
        {"pending renames, each string by itself",
         SnapshotValue(session, "PendingFileRenameOperations", REG_MULTI_SZ, "", renames),
         true,
         {"data=\\??\\C:\\a.tmp", "data=", "data=\\??\\C:\\b.new", "data=!\\??\\C:\\b.dll"}},
        {"a short multi-string from the snapshot alone",
         SnapshotValue(environment, "LIST", REG_MULTI_SZ, "", std::string("a\0b\0\0", 5)),
         false,
         {"data=a", "data=b"}},
        {"a number",
         SnapshotValue(environment, "N", REG_DWORD, "", std::string("\x2A\0\0\0", 4)),
         false,
         {"data=42"}},
    };
    // The side files are written for every case, but ShowFullData reads them only where fullData
    // is set.
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        registry::FullDataWriter beforeFile(dir / "before"), afterFile(dir / "after");
        // An added value has no earlier data, so its before file gets no entry.
        if (c.record.change == Change::Changed)
            beforeFile.Add(c.record.path, REG_EXPAND_SZ, before + '\0');
        // The data is filed under the record's path, by which the summary has to find it again.
        // Anything not named Path gets the renames, so LIST and N must keep fullData false or
        // their files would have to be filled differently.
        afterFile.Add(c.record.path, c.record.name == "Path" ? REG_EXPAND_SZ : REG_MULTI_SZ,
                      c.record.name == "Path" ? after + '\0' : renames);
        // Both writers are closed before ShowFullData opens the files.
        beforeFile.Close();
        afterFile.Close();
        tracking::InstallSummary summary;
        summary.Add(BlockKind::Registry, c.record, 0);
        // Comes after Add, because it fills in the data of items the summary already holds.
        if (c.fullData) summary.ShowFullData(dir / "before", dir / "after");
        EXPECT_EQ(AllFields(summary), c.expected) << c.what;
    }
}

// A file record does not say whether it is a folder. A path turns out to be one when another
// record lies below it, so an item already taken up must be dropped again.
TEST(InstallSummary, ATaskIsNamedByItsPathBelowTasksAndAFolderIsNoTask) {
    const std::string tasks = "C:\\windows\\system32\\Tasks\\";
    tracking::InstallSummary summary;
    size_t index = 0;
    // Parents are added before what lies in them. Vendor gives way to Vendor\Nested, that to
    // Vendor\Nested\Update, and Existing to Existing\Check; Plain has nothing below it and stays a
    // task.
    for (const std::string& path :
         {tasks + "Vendor", tasks + "Vendor\\Nested", tasks + "Vendor\\Nested\\Update",
          tasks + "Existing", tasks + "Existing\\Check", tasks + "Plain"}) {
        summary.Add(BlockKind::Disk, File(path), index++);
    }
    EXPECT_EQ(Found(summary), (std::vector<std::string>{"scheduledTasks: Vendor\\Nested\\Update",
                                                        "scheduledTasks: Existing\\Check",
                                                        "scheduledTasks: Plain"}));
}

// A name without a dot could be any key under Classes, so the name is not enough. A default value
// in a CLSID or CurVer subkey is the evidence that makes the key a ProgID.
TEST(InstallSummary, AProgIdWithoutADotIsKnownByItsClsidOrCurVer) {
    const std::string classes = kHklmSoftware + "\\Classes\\";
    struct Case {
        const char* what;
        std::vector<core::ChangeRecord> records;
        std::vector<std::string> expected;
    };
    // The CurVer case has no record for AcmeFile itself, so the item must come from the subkey's
    // value alone. The Folder case has a key and a default value but no such subkey, and yields
    // nothing.
    const Case cases[] = {
        {"with a CLSID",
         {Key(classes + "AcmeFile"), Value(classes + "AcmeFile", "@", "Acme file"),
          Key(classes + "AcmeFile\\CLSID"), Value(classes + "AcmeFile\\CLSID", "@", "{C}")},
         {"progIds: AcmeFile"}},
        {"with a CurVer on a key that was there",
         {Value(classes + "AcmeFile\\CurVer", "@", "AcmeFile2")},
         {"progIds: AcmeFile"}},
        {"a key with a default value alone is none",
         {Key(classes + "Folder"), Value(classes + "Folder", "@", "Folder")},
         {}},
        {"a key below CLSID is none",
         {Value(classes + "CLSID\\{C}", "@", "x")},
         {"comClasses: {C}"}},
    };
    for (const Case& c : cases) {
        tracking::InstallSummary summary;
        for (size_t i = 0; i < c.records.size(); ++i)
            summary.Add(BlockKind::Registry, c.records[i], i);
        EXPECT_EQ(Found(summary), c.expected) << c.what;
    }
    // Case 0 is added once more, since the summaries in the loop are gone and its item is to be
    // examined in detail.
    tracking::InstallSummary summary;
    for (size_t i = 0; i < cases[0].records.size(); ++i)
        summary.Add(BlockKind::Registry, cases[0].records[i], i);
    // Index 5 is progIds. Categories without items keep their place in the list; otherwise this
    // one would move to the front.
    const auto& items = summary.Categories()[5].items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].change, Change::Added);
    // Records 0 and 1 arrive before record 3 proves that the key is a ProgID, yet they are listed,
    // so the summary has to hold on to them until the evidence comes.
    EXPECT_EQ(items[0].records, (std::vector<size_t>{0, 1, 3}));  // as a COM class, not the subkey
    EXPECT_EQ(AllFields(summary), (std::vector<std::string>{"@=Acme file", "CLSID\\@={C}"}));
}

}  // namespace
