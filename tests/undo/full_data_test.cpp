// The full data kept beside a registry snapshot: which values the snapshot
// holds exactly (checked against what its own text gives back), and the
// side file's write and selective read.

#include "registry/full_data.h"
#include "core/io_error.h"
#include "registry/snapshot_entry.h"
#include "registry/value_data.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// One flag serves as the expected answer for both the prediction and the real round trip.
struct ValueCase {
    const char* what;
    uint32_t type;
    std::string data;
    bool exact;
};

// The size is given because a string built from the bare literal would stop at its first NUL:
// Of("a\0b\0", 4) keeps all four bytes. It must not exceed the literal's own length.
std::string Of(const char* text, size_t size) {
    return std::string(text, size);
}

// The snapshot line's type number and text, as the comparer reads them back.
std::optional<registry::FullValue> ThroughSnapshotText(const ValueCase& c) {
    // The second character of the line carries the type and the text starts at the third, so the
    // line must have at least two characters.
    const std::string line = registry::ValueDataText(c.type, c.data, '1');
    registry::SnapshotEntry entry;
    entry.kind = line[1];
    return registry::DataOfText(static_cast<uint32_t>(entry.TypeNumber()), line.substr(2));
}

TEST(SnapshotHoldsExactly, AgreesWithWhatTheTextGivesBack) {
    // The size limits are tried from both sides, counting the NUL: 254 letters and a NUL make 255
    // bytes, which are held, and one more letter makes 256, which are not. For binary data the
    // step is from 16 to 17 bytes.
    const ValueCase cases[] = {
        {"short string", REG_SZ, Of("abc\0", 4), true},
        {"empty string with its NUL", REG_SZ, Of("\0", 1), true},
        {"string of no bytes", REG_SZ, "", false},
        {"string without NUL", REG_SZ, "abc", false},
        {"string with a line break", REG_SZ, Of("a\r\nb\0", 5), false},
        {"string with an inner NUL", REG_SZ, Of("a\0b\0", 4), true},
        {"string ending in two NULs", REG_SZ, Of("ab\0\0", 4), true},
        {"string of 255 bytes", REG_SZ, std::string(254, 'x') + '\0', true},
        {"string of 256 bytes (folded)", REG_SZ, std::string(255, 'x') + '\0', false},
        {"expandable string", REG_EXPAND_SZ, Of("%TEMP%\0", 7), true},
        {"number", REG_DWORD, Of("\x01\x02\x03\x84", 4), true},
        {"number of 3 bytes", REG_DWORD, Of("\x01\x02\x03", 3), false},
        {"big-endian number", REG_DWORD_BIG_ENDIAN, Of("\x80\x00\x00\x01", 4), true},
        {"binary of 16 bytes", REG_BINARY, std::string(16, '\x7f'), true},
        {"binary of 17 bytes (folded)", REG_BINARY, std::string(17, '\x7f'), false},
        {"binary of 40000 bytes (folded)", REG_BINARY, std::string(40000, '\x7f'), false},
        {"number of 40000 bytes", REG_DWORD, Of("\1\0\0\0", 4) + std::string(39996, '\0'), false},
        {"empty binary", REG_BINARY, "", true},
        {"quad word", REG_QWORD, Of("\1\2\3\4\5\6\7\x08", 8), true},
        {"short multi-string", REG_MULTI_SZ, Of("a\0\0b\0\0", 6), true},
        {"type 15", 15, "ab", true},
        {"type 16 (looks folded)", 16, std::string(16, 'a'), false},
        {"type 300", 300, "ab", false},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(registry::SnapshotHoldsExactly(c.type, c.data), c.exact) << c.what;
        // SnapshotHoldsExactly only predicts; this reads the real text back, so a change in the
        // text format that the prediction does not follow fails here.
        std::optional<registry::FullValue> back = ThroughSnapshotText(c);
        // Text that gives no value at all counts as not exact, and so does a value that returns
        // with another type or other bytes.
        const bool givesBack = back && back->type == c.type && back->data == c.data;
        EXPECT_EQ(givesBack, c.exact) << c.what;
    }
}

TEST(FullData, ReadsBackOnlyTheWantedEntries) {
    testsupport::TempDir dir;
    // Too long for a 16-bit length, and written first, so the reader must step over it correctly
    // to reach the entries wanted below.
    const std::string huge(100000, '\xAB');
    {
        registry::FullDataWriter writer(dir / "side");
        writer.Add("HKEY_USERS\\A\\one", REG_BINARY, huge);
        // The line break inside the data shows that entries are not split at line ends; the next
        // entry shows that an unusual type without data is kept.
        writer.Add("HKEY_USERS\\A\\two", REG_SZ, Of("x\r\ny\0", 5));
        writer.Add("HKEY_USERS\\A\\three", 0x2A, "");
        writer.Close();
    }
    registry::FullValues values =
        registry::ReadFullData(dir / "side", {"HKEY_USERS\\A\\two", "HKEY_USERS\\A\\three"});
    // Two entries, not three: "one" was not asked for and must be left out.
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values["HKEY_USERS\\A\\two"].type, static_cast<uint32_t>(REG_SZ));
    EXPECT_EQ(values["HKEY_USERS\\A\\two"].data, Of("x\r\ny\0", 5));
    EXPECT_EQ(values["HKEY_USERS\\A\\three"].type, 0x2Au);
    EXPECT_EQ(values["HKEY_USERS\\A\\three"].data, "");

    // The same file is read again for the entry skipped before, which must come back whole.
    values = registry::ReadFullData(dir / "side", {"HKEY_USERS\\A\\one"});
    EXPECT_EQ(values["HKEY_USERS\\A\\one"].data, huge);
}

TEST(FullData, RefusesAFileCutShortOrOfAnotherKind) {
    testsupport::TempDir dir;
    {
        registry::FullDataWriter writer(dir / "side");
        writer.Add("HKEY_USERS\\A\\one", REG_BINARY, std::string(50, 'z'));
        writer.Close();
    }
    const std::string whole = testsupport::ReadFileBytes(dir / "side");
    // Ten bytes are taken off the end, leaving the start of the file as it was written.
    testsupport::WriteFileBytes(dir / "cut", whole.substr(0, whole.size() - 10));
    testsupport::WriteFileBytes(dir / "other", "REGEDIT4\r\n");
    // No entry is asked for, yet the damage must still be reported, so the check cannot depend on
    // finding a wanted name. A missing file gives IoError instead, which lets a caller tell the
    // two apart.
    EXPECT_THROW(registry::ReadFullData(dir / "cut", {}), registry::CorruptSnapshot);
    EXPECT_THROW(registry::ReadFullData(dir / "other", {}), registry::CorruptSnapshot);
    EXPECT_THROW(registry::ReadFullData(dir / "missing", {}), core::IoError);
}

}  // namespace
