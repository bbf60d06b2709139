/*
 * Turns INI texts or snapshot lines held in memory into real files, runs the recorder and the
 * comparison on them, and hands back the resulting lines or lists. Each helper works in a
 * temporary folder of its own, so calls share no files. CompareIniTexts runs the longest path: it
 * records both texts, compares the snapshots, and on request lets the device comparison rework the
 * key lists. PrintTo sits in the namespace of IniLists, where GoogleTest finds it when a
 * comparison of lists fails.
 */
#include "tests/ini/ini_fixtures.h"

#include "ini/devices.h"
#include "ini/ini_compare.h"
#include "ini/ini_snapshot.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <windows.h>

namespace initest {
namespace {

// The braces show where an entry begins and ends, so blanks at its edges can be seen in a failure
// message.
void PrintList(std::ostream* out, const char* name, const core::ResultList& list) {
    *out << "\n  " << name << ":";
    for (const std::string& entry : list) *out << " {" << entry << "}";
}

}  // namespace

void PrintTo(const IniLists& lists, std::ostream* out) {
    PrintList(out, "keysAdded", lists.keysAdded);
    PrintList(out, "keysDeleted", lists.keysDeleted);
    PrintList(out, "keysChanged", lists.keysChanged);
    PrintList(out, "sectionsAdded", lists.sectionsAdded);
    PrintList(out, "sectionsDeleted", lists.sectionsDeleted);
}

Lines SnapshotOfIni(std::string_view iniBytes) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "test.ini", iniBytes);
    ini::WriteIniSnapshot(dir / "test.ini", dir / "test.$$1");
    return testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "test.$$1"));
}

// The lines are written as given, neither sorted nor checked. The caller has to supply them in
// snapshot order.
IniLists CompareSnapshots(const Lines& before, const Lines& after) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "test.$$1", testsupport::JoinCrLfLines(before));
    testsupport::WriteFileBytes(dir / "test.$$2", testsupport::JoinCrLfLines(after));
    IniLists lists;
    ini::CompareIniFiles(dir / "test.$$1", dir / "test.$$2", lists.keysAdded, lists.keysDeleted,
                         lists.keysChanged, lists.sectionsAdded, lists.sectionsDeleted);
    return lists;
}

IniLists CompareIniTexts(std::string_view beforeIni, std::string_view afterIni, bool withDevices) {
    // Two INI files of their own, so that no cached reading of one phase can
    // stand in for the other.
    testsupport::TempDir dir;
    // RecordIniFile gets the work folder with its closing backslash, ready for the snapshot name
    // to be appended.
    const std::string workDir = dir.Path() + "\\";
    ::CreateDirectoryA((dir / "before").c_str(), nullptr);
    ::CreateDirectoryA((dir / "after").c_str(), nullptr);
    testsupport::WriteFileBytes(dir / "before\\SYSTEM.INI", beforeIni);
    testsupport::WriteFileBytes(dir / "after\\SYSTEM.INI", afterIni);
    // The empty last argument means that no status callback is wanted. Both files share a name, so
    // the suffix alone separates their snapshots.
    ini::RecordIniFile(dir / "before\\SYSTEM.INI", workDir, ".$$1", {});
    ini::RecordIniFile(dir / "after\\SYSTEM.INI", workDir, ".$$2", {});
    IniLists lists;
    ini::CompareIniFiles(dir / "SYSTEM.$$1", dir / "SYSTEM.$$2", lists.keysAdded, lists.keysDeleted,
                         lists.keysChanged, lists.sectionsAdded, lists.sectionsDeleted);
    // This step has to come after CompareIniFiles, which empties the lists when it starts and
    // would wipe out the device findings. CompareDevices edits the key lists in place.
    if (withDevices) {
        ini::RecordDevices(dir / "before\\SYSTEM.INI", dir / "DEV$$$$$.$$1");
        ini::RecordDevices(dir / "after\\SYSTEM.INI", dir / "DEV$$$$$.$$2");
        ini::CompareDevices(dir / "DEV$$$$$.$$1", dir / "DEV$$$$$.$$2", lists.keysAdded,
                            lists.keysDeleted, lists.keysChanged);
    }
    return lists;
}

}  // namespace initest
