// The registry recorder over the real registry: a test branch below
// HKEY_LOCAL_MACHINE\SOFTWARE is built once, the whole registry is recorded
// once, and each test checks the lines of its part of the branch.

#include "core/handles.h"
#include "core/text.h"
#include "registry/ignore_list.h"
#include "registry/registry_recorder.h"
#include "registry/snapshot_format.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::BranchLines;
using Lines = std::vector<std::string>;

// Takes ints so that values above 127 can be listed without a cast, and appends one by one so that
// zeros stay inside the text: {'a', 0, 'b', 0} gives four characters.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int byte : bytes) text += static_cast<char>(byte);
    return text;
}

// "00,00,...": `count` hex pairs of one byte, then the given tail pairs.
std::string HexPairs(int count, const char* pair, const std::string& tail = "") {
    // A tail follows a comma, so count must be at least 1 when one is given. HexPairs(15, "00",
    // "63") gives fifteen 00 pairs and then 63, the sixteen columns of a folded value.
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + pair;
    return tail.empty() ? text : text + "," + tail;
}

// One value to write and the two lines it must give. The name is also the key by which the test
// finds those lines, so it must be unique in the table.
struct ValueCase {
    const char* name;
    DWORD type;
    std::string data;
    std::string expected;  // the value-data line; the value lies at level 4, so depth '5'
    // The name line's kind: '1' when the two lines give the value back
    // exactly, '/' when the data text is not all of the data.
    char kind = '/';
};

// Both the setup, which writes the values, and the test, which checks them, call this, so a new
// row is written and checked without further code.
std::vector<ValueCase> ValueCases() {
    std::string ascending16;
    for (int i = 0; i < 16; ++i) ascending16 += static_cast<char>(i);
    // The second character of a data line is '2' plus the type, and 16 more when the data is
    // folded: REG_SZ (1) gives '3' or 'C', type 120 gives 0xAA, type 188 folded gives 0xFE, and
    // sums above 0xFF stay at 0xFF. Strings fold from 256 bytes, binary data from 17. In Bin17 the
    // last byte falls into column 0 again, so 00 XOR FF gives FF. Numbers take four bytes, with
    // missing ones as zero and extra ones dropped: {1, 2} is 0x0201 = 513, or 0x01020000 =
    // 16908288 in big-endian order.
    return {
        {"EmptyString", REG_SZ, "", "53"},
        {"EmptyExpand", REG_EXPAND_SZ, "", "54"},
        {"Str255", REG_SZ, std::string(254, 'a') + '\0', "53" + std::string(254, 'a'), '1'},
        // 256 bytes: sixteen rows of 'c' XOR to zero, except the last column with the NUL.
        {"Str256", REG_SZ, std::string(255, 'c') + '\0', "5C" + HexPairs(15, "00", "63")},
        {"Expand256", REG_EXPAND_SZ, std::string(255, 'c') + '\0', "5D" + HexPairs(15, "00", "63")},
        // Read on its own (its UTF-16 form outgrows the reader's buffer) and
        // folded: 2500 rows of 's' XOR to zero, the last column holds the NUL.
        {"Str40000", REG_SZ, std::string(39999, 's') + '\0', "5C" + HexPairs(15, "00", "73")},
        {"CrLf", REG_SZ, Bytes({'a', '\r', '\n', 'b', 0}), "53a  b"},
        {"InnerNul", REG_SZ, Bytes({'a', 0, 'b', 0}), "53" + Bytes({'a', 0, 'b'}), '1'},
        {"Bin16", REG_BINARY, ascending16,
         "55" + std::string("00,01,02,03,04,05,06,07,08,09,0A,"
                            "0B,0C,0D,0E,0F"), '1'},
        {"Bin17", REG_BINARY, ascending16 + Bytes({0xFF}),
         "5E" + std::string("FF,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F")},
        // 32767 bytes of 1: columns 0-14 hold 2048 ones (XOR 0), column 15 holds 2047 (XOR 1).
        {"Bin32767", REG_BINARY, std::string(32767, '\1'), "5E" + HexPairs(15, "00", "01")},
        // Long data folds like any: 2048 rows of 1 XOR to zero, 4375 rows of 2 to 2.
        {"Bin32768", REG_BINARY, std::string(32768, '\1'), "5E" + HexPairs(16, "00")},
        {"Bin70000", REG_BINARY, std::string(70000, '\2'), "5E" + HexPairs(16, "02")},
        {"EmptyBinary", REG_BINARY, "", "55", '1'},
        {"NoneEmpty", REG_NONE, "", "52", '1'},
        {"Multi", REG_MULTI_SZ, Bytes({'a', 'b', 0, 'c', 0, 0}),
         "59" + std::string("61,62,00,63,00,00"), '1'},
        {"QWord", REG_QWORD, Bytes({1, 2, 3, 4, 5, 6, 7, 8}), "5=01,02,03,04,05,06,07,08", '1'},
        {"DwordMinus1", REG_DWORD, Bytes({255, 255, 255, 255}), "56-1", '1'},
        {"Dword3", REG_DWORD, Bytes({3, 0, 0, 0}), "563", '1'},
        {"BigEndian256", REG_DWORD_BIG_ENDIAN, Bytes({0, 0, 1, 0}), "57256", '1'},
        {"DwordShort", REG_DWORD, Bytes({1, 2}), "56513"},
        {"BigEndianShort", REG_DWORD_BIG_ENDIAN, Bytes({1, 2}), "5716908288"},
        {"DwordEmpty", REG_DWORD, "", "560"},
        {"DwordLong", REG_DWORD, Bytes({42, 0, 0, 0, 255, 255}), "5642"},
        {"DwordHuge", REG_DWORD, Bytes({5, 0, 0, 0}) + std::string(40000, '\7'), "565"},
        // Types the character cannot hold share its last value.
        {"Type205", 205, Bytes({0x7F}), "5\xFF" "7F"},
        {"Type216", 216, Bytes({0x7F}), "5\xFF" "7F"},
        {"Type256", 256, Bytes({0x7F}), "5\xFF" "7F"},
        {"Type12345678", 0x12345678, Bytes({0x7F}), "5\xFF" "7F"},
        {"Type200Folded", 200, std::string(17, '\1'), "5\xFF" "00," + HexPairs(15, "01")},
        {"Type188Folded", 188, std::string(17, '\1'), "5\xFE" "00," + HexPairs(15, "01")},
        {"Type120", 120, Bytes({0x7F}),
         "5\xAA"
         "7F"},
        // The 8-bit call counts in the NUL that follows the data.
        {"Grüße", REG_SZ, "日本\0", "53日本", '1'},
    };
}

// Recording the whole registry is slow, so the suite shares one snapshot through static members.
// The tests read that state and must not change it, or their results would depend on their order.
class RecorderTest : public ::testing::Test {
protected:
    // The order matters: every key and value must exist before RecordRegistry runs, and the
    // snapshot is read back only after it returns.
    static void SetUpTestSuite() {
        branch_ = std::make_unique<testsupport::ScopedRegistryKey>(
            HKEY_LOCAL_MACHINE, testsupport::TestKeyName("recorder"));
        const auto& b = *branch_;
        b.SetValue("Acme", "", REG_SZ, std::string("Acme tools") + '\0');
        b.SetValue("Acme", "Count", REG_DWORD, Bytes({3, 0, 0, 0}));
        for (const ValueCase& c : ValueCases()) b.SetValue("Values", c.name, c.type, c.data);
        b.SetValue("Values", "Line\r\nBreak", REG_SZ, std::string("x") + '\0');
        // Created out of order: values are listed in creation order, subkeys are not.
        for (const char* name : {"b", "C", "a"}) b.SetValue("Order", name, REG_SZ, "");
        b.SetValue("Order", "", REG_SZ, "");
        b.SetValue("Order", "$dollar", REG_SZ, "");
        // Each value holds its own name as data, so the test can tell which value a name line
        // really belongs to, even where the names differ by quotes alone.
        for (const char* name : {"", "@", "\"@\""})
            b.SetValue("At", name, REG_SZ, std::string(name) + '\0');
        for (const char* name : {"Zed", "alpha", "Beta", "Key\r\nBreak"})
            b.CreateKey(std::string("Order\\") + name);
        b.CreateKey("Deep\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8");
        b.SetValue("Deep\\L1\\L2\\L3\\L4\\L5\\L6\\L7\\L8", "v", REG_DWORD, Bytes({7, 0, 0, 0}));
        // Each key gets a value and a subkey, so a branch that is recorded in full gives four
        // lines and one that is skipped or cannot be opened gives one.
        for (const char* name : {"IgnoredExact", "IgnoredLower", "IgnoredSlash", "Locked"}) {
            b.SetValue(name, "v", REG_SZ, std::string("x") + '\0');
            b.CreateKey(std::string(name) + "\\Sub");
        }
        // Comes after the loop, since the key must be filled before it is closed to further
        // opening.
        branch_->LockKey("Locked");

        // HKEY_CURRENT_USER is a view of the account's branch below HKEY_USERS, which is where the
        // recorder meets these keys. Subkey 1 is the part expected to be skipped; Other is there
        // to show that its neighbour is kept.
        settings_ = std::make_unique<testsupport::ScopedRegistryKey>(
            HKEY_CURRENT_USER, "Software\\Kestrelworks\\Sentrix");
        settings_->SetValue("1\\Settings", "TrackMode", REG_SZ, std::string("1") + '\0');
        settings_->SetValue("1", "Own", REG_SZ, "");
        settings_->SetValue("Other", "Kept", REG_SZ, std::string("yes") + '\0');

        const std::string full = "HKEY_LOCAL_MACHINE\\" + branch_->Path();
        // Three spellings of an ignore item: upper case and exact, not in upper case, and upper
        // case with a trailing backslash. The first is the one expected to match.
        std::vector<std::string> ignore = {
            core::AsciiUpper(full + "\\IgnoredExact"),
            full + "\\ignoredlower",
            core::AsciiUpper(full + "\\IgnoredSlash") + "\\",
        };
        dir_ = std::make_unique<testsupport::TempDir>();
        statusCalls_ = new std::vector<std::pair<std::string, std::string>>;
        // The extension is longer than four characters on purpose: it is cut to .$$1, and that is
        // the name read back below.
        registry::RecordRegistry(*dir_ / "REG$$$$$", ".$$1xyz", ignore,
                                 [](const std::string& caption, const std::string& detail) {
                                     // No capture is needed because statusCalls_ is static, but
                                     // the list must be allocated before the recording starts.
                                     statusCalls_->emplace_back(caption, detail);
                                 });
        snapshot_ = new Lines(
            testsupport::SplitCrLfLines(testsupport::ReadFileBytes(*dir_ / "REG$$$$$.$$1")));
    }
    // Frees by hand what the static raw pointers own, then releases the keys in the reverse of the
    // order in which they were made, while the test program is still running normally.
    static void TearDownTestSuite() {
        delete snapshot_;
        delete statusCalls_;
        dir_.reset();
        settings_.reset();
        branch_.reset();
    }

    // Goes through StoredKeyPath instead of joining the requested names, so that the result can be
    // compared with recorded paths. An empty sub gives the branch itself, without a trailing
    // backslash. Needs branch_ to be set.
    static std::string Full(const std::string& sub = "") {
        std::string path =
            testsupport::StoredKeyPath(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", branch_->Path());
        return sub.empty() ? path : path + "\\" + sub;
    }
    // The key's own line comes first, followed by what lies below it. The result is a new vector
    // on each call, so keep it in a variable before taking iterators.
    static Lines Branch(const std::string& sub) { return BranchLines(*snapshot_, Full(sub)); }

    static inline std::unique_ptr<testsupport::ScopedRegistryKey> branch_;
    static inline std::unique_ptr<testsupport::ScopedRegistryKey> settings_;
    static inline std::unique_ptr<testsupport::TempDir> dir_;
    static inline Lines* snapshot_ = nullptr;
    static inline std::vector<std::pair<std::string, std::string>>* statusCalls_ = nullptr;
};

TEST_F(RecorderTest, FileIsNamedByBaseAndExtensionCutToFourCharacters) {
    EXPECT_TRUE(testsupport::FileExists(*dir_ / "REG$$$$$.$$1"));
    EXPECT_FALSE(testsupport::FileExists(*dir_ / "REG$$$$$.$$1xyz"));
}

TEST_F(RecorderTest, BothRootsInOrderAndNoOtherRootLines) {
    ASSERT_FALSE(snapshot_->empty());
    EXPECT_EQ(snapshot_->front(), "00HKEY_USERS");
    Lines roots;
    for (const std::string& line : *snapshot_) {
        // The first character of a line is its level, and rfind with position 0 tests just the
        // start, so this picks the lines of level 0.
        if (line.rfind("0", 0) == 0) roots.push_back(line);
    }
    EXPECT_EQ(roots, (Lines{"00HKEY_USERS", "00HKEY_LOCAL_MACHINE"}));
}

TEST_F(RecorderTest, AcmeKeyGivesItsKeyLineValuesAndData) {
    // The Acme key lies one level deeper here (level 3) than below SOFTWARE.
    EXPECT_EQ(Branch("Acme"), (Lines{"30Acme", "41@", "53Acme tools", "41Count", "563"}));
}

TEST_F(RecorderTest, DataTextsFollowTheTypeRules) {
    Lines lines = Branch("Values");
    for (const ValueCase& c : ValueCases()) {
        // The kind is part of the text searched for, so a value recorded with the wrong kind fails
        // as not found. Data lines start with '5' and cannot be taken for a name line.
        auto name = std::find(lines.begin(), lines.end(), std::string("4") + c.kind + c.name);
        ASSERT_NE(name, lines.end()) << c.name;
        ASSERT_NE(name + 1, lines.end()) << c.name;
        EXPECT_EQ(*(name + 1), c.expected) << c.name;
    }
}

// The name line of a value whose name held line breaks says so.
TEST_F(RecorderTest, LineEndsInNamesBecomeBlanks) {
    Lines values = Branch("Values");
    // CR and LF each become one blank, hence two blanks in the name. The kind is '.' although the
    // data is whole, while a key with such a name keeps the plain kind '0'.
    auto name = std::find(values.begin(), values.end(), "4.Line  Break");
    ASSERT_NE(name, values.end());
    EXPECT_EQ(*(name + 1), "53x");
    EXPECT_EQ(Branch("Order\\Key  Break"), Lines{"40Key  Break"});
}

TEST_F(RecorderTest, ValuesBeforeSubkeysEachSortedWithTheDefaultValueFirst) {
    // Plain byte order would put C before a, and $dollar before @; the expected order ignores case
    // and sets the default value apart. These values have no bytes at all, not even a NUL, and the
    // kind '/' tells them from a value holding just a NUL, which also gives "53".
    EXPECT_EQ(Branch("Order"),
              (Lines{"30Order", "4/@", "53", "4/$dollar", "53", "4/a", "53", "4/b", "53", "4/C",
                     "53", "40alpha", "40Beta", "40Key  Break", "40Zed"}));
}

// "@" is the default value's alone: the value named @ is held as "@" in
// quotes, and a name of @ within quotes gets one pair more.
TEST_F(RecorderTest, TheDefaultValueAndTheValuesNamedAtAreToldApart) {
    const Lines lines = Branch("At");
    for (const char* name : {"@", "\"@\"", "\"\"@\"\""}) {
        auto line = std::find(lines.begin(), lines.end(), std::string("41") + name);
        ASSERT_NE(line, lines.end()) << name;
        // RegistryValueName turns the recorded form back into the real name, which is also the
        // data: "@" gives an empty text, and @ within one pair of quotes gives @.
        EXPECT_EQ(*(line + 1), "53" + registry::RegistryValueName(name)) << name;
    }
    // The key line and three pairs of lines; a value recorded twice or under a further name would
    // raise the count.
    EXPECT_EQ(lines.size(), 7u);
}

TEST_F(RecorderTest, LevelsBeyondNineUseTheCharactersAfterTheDigitNine) {
    // The level is '0' plus the depth, not a decimal digit: L7 at level 10 gives ':', L8 gives
    // ';', its value '<' and the data '='. The last line, "=67", is thus level 13, a REG_DWORD,
    // and the number 7.
    EXPECT_EQ(Branch("Deep"), (Lines{"30Deep", "40L1", "50L2", "60L3", "70L4", "80L5", "90L6",
                                     ":0L7", ";0L8", "<1v", "=67"}));
}

TEST_F(RecorderTest, OnlyAnExactUpperCaseIgnoreItemSkipsABranch) {
    // An ignored key still gives its own key line; its value v and its subkey Sub are what is left
    // out.
    EXPECT_EQ(Branch("IgnoredExact"), Lines{"30IgnoredExact"});
    for (const char* kept : {"IgnoredLower", "IgnoredSlash"}) {
        EXPECT_EQ(Branch(kept), (Lines{std::string("30") + kept, "41v", "53x", "40Sub"})) << kept;
    }
}

TEST_F(RecorderTest, KeyThatCannotBeOpenedKeepsOnlyItsKeyLine) {
    core::RegKey probe;
    // Confirms first that the lock holds for the account running the test. If the key could be
    // opened, the recorder would rightly list its content and the check below would blame it
    // wrongly.
    ASSERT_NE(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, (branch_->Path() + "\\Locked").c_str(), 0,
                              KEY_READ, probe.Receive()),
              ERROR_SUCCESS);
    EXPECT_EQ(Branch("Locked"), Lines{"30Locked"});
}

TEST_F(RecorderTest, OwnSettingsKeyIsSkippedBelowHkeyUsers) {
    const std::string sentrix =
        testsupport::CurrentUserBranch() + "\\Software\\Kestrelworks\\Sentrix";
    // "501" is level 5, kind '0' and the name 1: the key line stays, while its Settings subkey and
    // the value Own are missing. Other is recorded down to its data.
    EXPECT_EQ(BranchLines(*snapshot_, sentrix),
              (Lines{"40Sentrix", "501", "50Other", "61Kept", "73yes"}));
}

TEST_F(RecorderTest, StatusForTheRootsAndTwoLevelsBelowThem) {
    std::vector<std::string> details;
    for (const auto& [caption, detail] : *statusCalls_) {
        EXPECT_EQ(caption, "Recording Registry keys:");
        details.push_back(detail);
    }
    auto called = [&](const std::string& detail) {
        return std::find(details.begin(), details.end(), detail) != details.end();
    };
    EXPECT_TRUE(called("HKEY_USERS"));
    EXPECT_TRUE(called("HKEY_LOCAL_MACHINE"));
    EXPECT_TRUE(
        called(testsupport::StoredKeyPath(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "SOFTWARE")));
    EXPECT_TRUE(called(Full()));         // level 2
    EXPECT_FALSE(called(Full("Acme")));  // level 3
    for (const std::string& detail : details) {
        // The number of backslashes in a path is its level, so a root has none and the test
        // branch, directly below SOFTWARE, has two. This holds the limit for the whole registry,
        // not just for the paths named above.
        EXPECT_LE(std::count(detail.begin(), detail.end(), '\\'), 2) << detail;
    }
    EXPECT_EQ(details.front(), "HKEY_USERS");
}

}  // namespace
