// Change records render as the text report's lines, and each record of the
// INI and registry comparisons keeps the details of both sides.

#include "core/change_record.h"
#include "ini/ini_records.h"
#include "registry/registry_report.h"
#include "registry/value_data.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using core::Change;
using core::EntryKind;

// The value is looked for on the new side for an added line and on the old side for the others.
struct IniCase {
    const char* what;
    std::string line;
    Change change;
    EntryKind kind;
    std::string path;
    std::string name;
    std::string value;
};

// The first = after the section splits key from value, so b=c=d gives key b and value c=d. If
// there is no key before it, the line counts as a section and its path keeps the whole text. With
// a key of 300 characters the = lies out of reach: the name is cut to 255, the value is empty, and
// the path again keeps everything so that the line can be rebuilt.
TEST(IniRecords, SplitALineAtTheEqualsTheComparisonReadsAndRenderItBack) {
    const std::string longKey(300, 'k');
    const IniCase cases[] = {
        {"section", "[Mail]", Change::Added, EntryKind::IniSection, "[Mail]", "Mail", ""},
        {"key", "[Mail]MAPI=1", Change::Deleted, EntryKind::IniKey, "[Mail]MAPI", "MAPI", "1"},
        {"value holding =", "[a]b=c=d", Change::Added, EntryKind::IniKey, "[a]b", "b", "c=d"},
        {"no key before =", "[a]=v", Change::Added, EntryKind::IniSection, "[a]=v", "a", ""},
        {"= beyond 255 characters", "[a]" + longKey + "=v", Change::Deleted, EntryKind::IniKey,
         "[a]" + longKey + "=v", longKey.substr(0, 255), ""},
        {"] inside the value", "[s]k=[x]", Change::Added, EntryKind::IniKey, "[s]k", "k", "[x]"},
    };
    for (const IniCase& c : cases) {
        const core::ChangeRecord record = ini::EntryRecord(c.line, c.change, "WIN.INI");
        EXPECT_EQ(record.kind, c.kind) << c.what;
        EXPECT_EQ(record.path, c.path) << c.what;
        EXPECT_EQ(record.name, c.name) << c.what;
        EXPECT_EQ(c.change == Change::Added ? record.newData : record.oldData, c.value) << c.what;
        EXPECT_EQ(record.root, "WIN.INI") << c.what;
        // Splitting must lose nothing: the line made from the record has to equal the input, even
        // where the name was cut.
        EXPECT_EQ(ini::IniLine(record), c.line) << c.what;
    }
}

// EntryRecord sees one line, and for a change that is the old one. The caller has to fill in
// newData afterwards, before the record is rendered.
TEST(IniRecords, AChangedKeyReadsAsTheOldLineToTheNewValue) {
    core::ChangeRecord record = ini::EntryRecord("[General]Version=1.0", Change::Changed, "x.ini");
    record.newData = "2.0";
    EXPECT_EQ(record.oldData, "1.0");
    EXPECT_EQ(ini::IniLine(record), "[General]Version=1.0 to 2.0");
    EXPECT_EQ(ini::SectionOf(record.path), "General");
}

// The arguments run old side first, type before data; a side that does not exist gets type 0 and
// empty data.
core::ChangeRecord Value(Change change, uint32_t oldType, std::string oldData, uint32_t newType,
                         std::string newData) {
    core::ChangeRecord record;
    record.kind = EntryKind::RegistryValue;
    record.change = change;
    record.path = "HKEY_LOCAL_MACHINE\\Software\\A\\V\\x";
    // The key therefore cannot be found by cutting the path at its last backslash, which would
    // give A\V. The name's length has to decide where the key ends.
    record.name = "V\\x";  // a value name may hold a backslash
    record.oldType = oldType;
    record.oldData = std::move(oldData);
    record.newType = newType;
    record.newData = std::move(newData);
    return record;
}

// Collects what RegistryLines hands over piece by piece, so a test can check how many lines a
// record gives as well as their text.
std::vector<std::string> Lines(const core::ChangeRecord& record) {
    std::vector<std::string> lines;
    registry::RegistryLines(record, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

TEST(RegistryRecords, RenderAsTheReportsLines) {
    // As long as a real fold: 16 pairs and 15 commas. Its content does not matter, as the lines
    // must not show it.
    const std::string fold(47, '0');
    using Lines_ = std::vector<std::string>;
    EXPECT_EQ(Lines(Value(Change::Added, 0, "", REG_SZ, "new")),
              Lines_{"HKEY_LOCAL_MACHINE\\Software\\A\\V\\x=\"new\""});
    EXPECT_EQ(Lines(Value(Change::Deleted, REG_DWORD, "7", 0, "")),
              Lines_{"HKEY_LOCAL_MACHINE\\Software\\A\\V\\x=\"7\""});
    // A change takes two lines, the key and then the value, where an added or deleted value takes
    // one.
    EXPECT_EQ(Lines(Value(Change::Changed, REG_SZ, "a", REG_SZ, "b")),
              (Lines_{"HKEY_LOCAL_MACHINE\\Software\\A", "Value \"V\\x\": from \"a\" to \"b\""}));
    // The types are 17 and 1, but 17 is REG_SZ with the fold's 16 added, so this is a change of
    // data and not of type. The words "string" and "binary" follow the type beneath the fold.
    EXPECT_EQ(Lines(Value(Change::Changed, 16 + REG_SZ, fold, REG_SZ, "b"))[1],
              "Value \"V\\x\": string data changed");
    EXPECT_EQ(Lines(Value(Change::Changed, 16 + REG_BINARY, fold, REG_BINARY, "00"))[1],
              "Value \"V\\x\": binary data changed");
    // The data reads 42 on both sides, so the line has to name the types or the change would be
    // invisible.
    EXPECT_EQ(Lines(Value(Change::TypeChanged, REG_SZ, "42", REG_DWORD, "42"))[1],
              "Value \"V\\x\": type changed from REG_SZ to REG_DWORD");
}

// The form depends on type and text together. A raised REG_SZ is a fold, while 16 + REG_DWORD is
// taken as a type numbered 20 whose text is plain hex. The over-32K text wins over the type, so
// REG_BINARY is Untracked there.
TEST(RegistryRecords, TheDataFormSaysHowTheSnapshotHoldsTheData) {
    const std::string fold = "00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F";
    EXPECT_EQ(registry::DataFormOf(REG_SZ, "text"), registry::DataForm::Text);
    EXPECT_EQ(registry::DataFormOf(REG_DWORD, "-1"), registry::DataForm::Number);
    EXPECT_EQ(registry::DataFormOf(REG_BINARY, "DE,AD"), registry::DataForm::Hex);
    EXPECT_EQ(registry::DataFormOf(16 + REG_SZ, fold), registry::DataForm::Folded);
    EXPECT_EQ(registry::DataFormOf(16 + REG_DWORD, fold), registry::DataForm::Hex);  // type 20
    EXPECT_EQ(registry::DataFormOf(REG_BINARY, registry::kOver32KText),
              registry::DataForm::Untracked);
}

}  // namespace
