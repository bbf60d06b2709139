// The text of a .reg file, line by line: the first line and encoding, the
// form of each type, escaping, and which entries redo and undo write.

#include "core/long_path.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/replay/reg_file_writer.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using Lines = std::vector<std::string>;
using core::Change;
using core::EntryKind;

// The expected sections and gap lines are built from this constant too, so records and
// expectations move together.
const std::string kKey = "HKEY_USERS\\S\\Software\\App";

core::ChangeRecord Key(Change change, const std::string& below = "") {
    core::ChangeRecord record;
    record.kind = EntryKind::RegistryKey;
    record.change = change;
    record.path = kKey + below;
    record.root = "HKEY_USERS";
    return record;
}

// The path ends in the value's name, while the name field holds it alone: "v" below "\\New" gives
// kKey\New\v. Data is in text form: numbers are decimal, and binary and multi-string data are
// comma-separated hex bytes. An added value has type 0 and no data on its old side, a deleted one
// on its new side.
core::ChangeRecord Value(Change change, const std::string& name, uint32_t oldType,
                         const std::string& oldData, uint32_t newType, const std::string& newData,
                         const std::string& below = "") {
    core::ChangeRecord record = Key(change, below);
    record.kind = EntryKind::RegistryValue;
    record.path += "\\" + name;
    record.name = name;
    record.oldType = oldType;
    record.oldData = oldData;
    record.newType = newType;
    record.newData = newData;
    return record;
}

// The file as lines of UTF-8, after checking its byte-order mark and that
// every line ends in CR LF.
Lines ReadRegFile(const std::string& path) {
    const std::string bytes = testsupport::ReadFileBytes(path);
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // The text starts after the two mark bytes, and the rest is halved because a wchar_t is two
    // bytes on Windows.
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    // The first call only measures. The length is passed explicitly, so no closing NUL is counted
    // or written.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                          nullptr, nullptr);
    EXPECT_EQ(utf8.substr(utf8.size() - 2), "\r\n");
    return testsupport::SplitCrLfLines(utf8);
}

TEST(RegFileText, EachTypeInItsForm) {
    // The number -2 is written as its 32-bit pattern, fffffffe, and the big-endian 1 with its high
    // byte first. Multi-string data comes in as one-byte text, so 61,00,62,00,00 doubles to ten
    // bytes of UTF-16. The expandable string comes in without a closing NUL and gains one, the
    // final 00,00.
    const core::ChangeRecords records = {
        Value(Change::Added, "@", 0, "", REG_SZ, "C:\\a \"b\""),
        Value(Change::Added, "q\"\\=", 0, "", REG_DWORD, "-2"),
        Value(Change::Added, "exp", 0, "", REG_EXPAND_SZ, "%A%"),
        Value(Change::Added, "multi", 0, "", REG_MULTI_SZ, "61,00,62,00,00"),
        Value(Change::Added, "quad", 0, "", REG_QWORD, "01,02,03,04,05,06,07,08"),
        Value(Change::Added, "bin", 0, "", REG_BINARY, "FF,00"),
        Value(Change::Added, "none", 0, "", REG_NONE, ""),
        Value(Change::Added, "odd", 0, "", 0x2A, "0A"),
        Value(Change::Added, "big", 0, "", REG_DWORD_BIG_ENDIAN, "1"),
    };
    testsupport::TempDir dir;
    tracking::WriteRegFile(dir / "redo.reg", tracking::RegFileKind::Redo, records, "");
    // Quotes and backslashes are escaped in names and in string data alike, but the equals sign
    // inside a quoted name is not. Nine values of one key share a single section, in record order.
    const Lines expected = {
        "Windows Registry Editor Version 5.00",
        "",
        "[" + kKey + "]",
        "@=\"C:\\\\a \\\"b\\\"\"",
        "\"q\\\"\\\\=\"=dword:fffffffe",
        "\"exp\"=hex(2):25,00,41,00,25,00,00,00",
        "\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00",
        "\"quad\"=hex(b):01,02,03,04,05,06,07,08",
        "\"bin\"=hex:ff,00",
        "\"none\"=hex(0):",
        "\"odd\"=hex(2a):0a",
        "\"big\"=hex(5):00,00,00,01",
    };
    EXPECT_EQ(ReadRegFile(dir / "redo.reg"), expected);
}

// Redo makes the after state and undo the before state: an added key is a
// section in one and a deletion in the other, a deleted key the reverse,
// and nothing below a key that goes is written.
TEST(RegFileText, RedoAndUndoOfKeysAndValues) {
    // The last three values lie directly in kKey, which has no key record of its own; its section
    // must come from the values alone.
    const core::ChangeRecords records = {
        Key(Change::Added, "\\New"),
        Value(Change::Added, "v", 0, "", REG_SZ, "new", "\\New"),
        Key(Change::Added, "\\New\\Sub"),
        Key(Change::Deleted, "\\Old"),
        Value(Change::Deleted, "w", REG_SZ, "old", 0, "", "\\Old"),
        Key(Change::Deleted, "\\Old\\Sub"),
        Value(Change::Changed, "c", REG_SZ, "before", REG_SZ, "after"),
        Value(Change::TypeChanged, "t", REG_SZ, "42", REG_EXPAND_SZ, "42"),
        Value(Change::Deleted, "gone", REG_DWORD, "1", 0, ""),
    };
    testsupport::TempDir dir;
    tracking::WriteRegFile(dir / "redo.reg", tracking::RegFileKind::Redo, records, "");
    tracking::WriteRegFile(dir / "undo.reg", tracking::RegFileKind::Undo, records, "");
    // Deleting \Old takes \Old\Sub and the value w with it, so one line covers three records. For
    // t only the type differs, yet its form changes from a quoted string to UTF-16 bytes:
    // 34,00,32,00 is "42", followed by the NUL.
    const Lines redo = {
        "Windows Registry Editor Version 5.00",
        "",
        "[" + kKey + "\\New]",
        "\"v\"=\"new\"",
        "",
        "[" + kKey + "\\New\\Sub]",
        "",
        "[-" + kKey + "\\Old]",
        "",
        "[" + kKey + "]",
        "\"c\"=\"after\"",
        "\"t\"=hex(2):34,00,32,00,00,00",
        "\"gone\"=-",
    };
    // Here \New is the key that goes, covering v and \New\Sub, while both old keys get sections
    // again. The value gone returns from its old side, decimal 1 becoming dword:00000001.
    const Lines undo = {
        "Windows Registry Editor Version 5.00",
        "",
        "[-" + kKey + "\\New]",
        "",
        "[" + kKey + "\\Old]",
        "\"w\"=\"old\"",
        "",
        "[" + kKey + "\\Old\\Sub]",
        "",
        "[" + kKey + "]",
        "\"c\"=\"before\"",
        "\"t\"=\"42\"",
        "\"gone\"=dword:00000001",
    };
    EXPECT_EQ(ReadRegFile(dir / "redo.reg"), redo);
    EXPECT_EQ(ReadRegFile(dir / "undo.reg"), undo);
}

TEST(RegFileText, NonAsciiNamesAndData) {
    // ReadRegFile returns UTF-8, so the comparison below holds only if these literals are compiled
    // as UTF-8 as well.
    const core::ChangeRecords records = {
        Value(Change::Added, "Grüße", 0, "", REG_SZ, "Straße"),
    };
    testsupport::TempDir dir;
    tracking::WriteRegFile(dir / "redo.reg", tracking::RegFileKind::Redo, records, "");
    const Lines lines = ReadRegFile(dir / "redo.reg");
    // The four lines are the first line, a blank, the section and the value; stopping here on a
    // mismatch keeps lines[3] in range.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], "\"Grüße\"=\"Straße\"");
}

// The value named @ is "@" in quotes; the default value is @. A side the
// picture marks as not held in full is a gap without its full data, and a
// name that held a line break is one whatever the change; CountRegFileGaps
// counts the gap lines.
TEST(RegFileText, NamedAtBesideTheDefaultAndGapsForWhatThePictureLacks) {
    // The first three names differ only in their quotes. A bare @ is the default value, one pair
    // of quotes marks a value named @, and two pairs mark a value whose own name includes quotes,
    // which the file must escape.
    core::ChangeRecords records = {
        Value(Change::Changed, "@", REG_SZ, "default", REG_SZ, "new"),
        Value(Change::Changed, "\"@\"", REG_SZ, "named", REG_SZ, "new"),
        Value(Change::Deleted, "\"\"@\"\"", REG_SZ, "quoted", 0, ""),
        Value(Change::Changed, "short", REG_DWORD, "1", REG_DWORD, "2"),
        Value(Change::Changed, "lines", REG_SZ, "a  b", REG_SZ, "c"),
        Value(Change::Added, "new name", 0, "", REG_SZ, "x"),
    };
    // The indexes follow the list above, so reordering it moves the flags. Record 3 lacks only its
    // old data and is a gap in undo alone; record 4 lacks only its new data and is a gap in redo
    // alone. Record 5 is a gap in both: undoing an addition needs no data, but the deletion would
    // still need the exact name.
    records[3].oldDataInexact = true;
    records[4].newDataInexact = true;
    records[5].nameBlanked = records[5].newDataInexact = true;
    testsupport::TempDir dir;
    const tracking::RegFileGaps undoGaps =
        tracking::WriteRegFile(dir / "undo.reg", tracking::RegFileKind::Undo, records, "");
    const tracking::RegFileGaps redoGaps =
        tracking::WriteRegFile(dir / "redo.reg", tracking::RegFileKind::Redo, records, "");
    const std::string dataGap = ": its data is not known and is not restored";
    const std::string nameGap =
        ": its name holds a line break, which the picture does not keep; it is not restored";
    // A gap takes the place its value would have had, as a line starting with a semicolon, which
    // the registry editor reads as a comment.
    const Lines undo = {
        "Windows Registry Editor Version 5.00",
        "",
        "[" + kKey + "]",
        "@=\"default\"",
        "\"@\"=\"named\"",
        "\"\\\"@\\\"\"=\"quoted\"",
        "; " + kKey + "\\short" + dataGap,
        "\"lines\"=\"a  b\"",
        "; " + kKey + "\\new name" + nameGap,
    };
    const Lines redo = {
        "Windows Registry Editor Version 5.00",
        "",
        "[" + kKey + "]",
        "@=\"new\"",
        "\"@\"=\"new\"",
        "\"\\\"@\\\"\"=-",
        "\"short\"=dword:00000002",
        "; " + kKey + "\\lines" + dataGap,
        "; " + kKey + "\\new name" + nameGap,
    };
    EXPECT_EQ(ReadRegFile(dir / "undo.reg"), undo);
    EXPECT_EQ(ReadRegFile(dir / "redo.reg"), redo);
    // The returned list names the full path of each gap in record order, without the reason that
    // the file gives.
    EXPECT_EQ(undoGaps.unknownValues, (Lines{kKey + "\\short", kKey + "\\new name"}));
    EXPECT_EQ(redoGaps.unknownValues, (Lines{kKey + "\\lines", kKey + "\\new name"}));
    EXPECT_EQ(tracking::CountRegFileGaps(dir / "undo.reg"), 2u);
    // A file that does not exist counts as having no gaps.
    EXPECT_EQ(tracking::CountRegFileGaps(dir / "missing.reg"), 0u);
}

TEST(RegFileText, ARunWithoutRegistryRecordsHasTheFirstLineAlone) {
    testsupport::TempDir dir;
    tracking::WriteEmptyRegFile(dir / "x.reg");
    // Even the blank line that precedes a first section is absent, while the byte-order mark and
    // closing CR LF are still checked by ReadRegFile.
    EXPECT_EQ(ReadRegFile(dir / "x.reg"), Lines{"Windows Registry Editor Version 5.00"});
}

}  // namespace
