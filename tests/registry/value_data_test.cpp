// The data text rules on their own, where the registry cannot hold the input
// (nothing here needs a key), and the registry block of the report.

#include "registry/value_data.h"
#include "core/text_file.h"
#include "registry/registry_report.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The type is passed in and out: up to 16 bytes are written out as they are and leave it alone.
// Sixteen bytes give 16 pairs and 15 commas, 16 * 2 + 15 = 47 characters, the longest text the
// function builds without folding.
TEST(HexOfData, BytesAsUpperCaseHexPairsSeparatedByCommas) {
    uint32_t type = REG_BINARY;
    EXPECT_EQ(registry::HexOfData("\x01\xAB\x0A", type), "01,AB,0A");
    EXPECT_EQ(type, uint32_t{REG_BINARY});
    std::string sixteen(16, '\xFF');
    EXPECT_EQ(registry::HexOfData(sixteen, type).size(), 47u);
    EXPECT_EQ(type, uint32_t{REG_BINARY});
}

// From 17 bytes on, the data is laid out in rows of 16 and the rows are XORed into one. With 17
// bytes of 0F, column 0 holds two of them, which cancel to 00, while the other columns keep their
// single 0F.
TEST(HexOfData, FoldRaisesTheTypeWhateverTheLength) {
    uint32_t folded = REG_BINARY;
    EXPECT_EQ(registry::HexOfData(std::string(17, '\x0F'), folded),
              "00,0F,0F,0F,0F,0F,0F,0F,0F,0F,0F,0F,0F,0F,0F,0F");
    EXPECT_EQ(folded, uint32_t{REG_BINARY + 16});
    // 40000 bytes: 2500 rows; the one 0x5A at position 20001 stays in column 1.
    std::string long40000(40000, '\x0F');
    // 20001 is 1250 * 16 + 1, hence column 1. The other 2499 bytes of that column are an odd
    // number of 0F and leave 0F, and 0F ^ 5A = 55. The remaining columns hold 2500 equal bytes, an
    // even number, and cancel to 00.
    long40000[20001] = '\x5A';
    uint32_t longType = REG_BINARY;
    EXPECT_EQ(registry::HexOfData(long40000, longType),
              "00,55,00,00,00,00,00,00,00,00,00,00,00,00,00,00");
    EXPECT_EQ(longType, uint32_t{REG_BINARY + 16});
}

// The character is '2' plus the type, plus 16 for a fold: a folded REG_SZ gives 50 + 1 + 16 = 67,
// 'C'. Sums of 255 and above share the last character, so it no longer tells the types apart.
TEST(TypeCharacter, TwoPlusTheRaisedTypeOrTheLastCharacterForWhatItCannotHold) {
    struct Case {
        uint32_t type;
        bool folded;
        char expected;
    };
    // Types 0x100 and 0x100 + REG_SZ would look like REG_NONE and REG_SZ if the sum were cut to a
    // byte. 0xFFFFFFF5 plus 16 wraps to 5 in 32 bits and would give '7', so the range has to be
    // checked before the fold's 16 is added.
    const Case cases[] = {
        {REG_NONE, false, '2'},
        {REG_SZ, false, '3'},
        {REG_MULTI_SZ, false, '9'},
        {REG_SZ, true, 'C'},
        {REG_BINARY, true, 'E'},
        {10, false, '<'},
        {204, false, '\xFE'},
        {188, true, '\xFE'},
        {205, false, '\xFF'},
        {189, true, '\xFF'},
        {255, false, '\xFF'},
        {0x100, false, '\xFF'},
        {0x100 + REG_SZ, false, '\xFF'},
        {0x12345678, false, '\xFF'},
        {0xFFFFFFF5, true, '\xFF'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry::TypeCharacter(c.type, c.folded), c.expected) << c.type;
    }
}

TEST(WriteRegistryBlock, NoChangesLineOrTheFiveSectionsInReportOrder) {
    testsupport::TempDir dir;
    {
        core::TextWriter out(dir / "none");
        registry::WriteRegistryBlock(out, {}, {}, {}, {}, {});
        out.Close();
    }
    EXPECT_EQ(testsupport::ReadFileBytes(dir / "none"), "NO CHANGES IN Registry\r\n\r\n");
    {
        core::TextWriter out(dir / "all");
        // The lists go in as keys added, keys deleted, values changed, values added, values
        // deleted. They share one type, so swapped arguments would still compile; the distinct
        // strings here show which list landed under which heading.
        registry::WriteRegistryBlock(out, {"ka"}, {"kd"}, {"k", "m"}, {"va"}, {"vd1", "vd2"});
        // Closing first makes sure the file is complete before its bytes are compared.
        out.Close();
    }
    EXPECT_EQ(
        testsupport::ReadFileBytes(dir / "all"),
        testsupport::JoinCrLfLines(
            {"REGISTRY KEYS ADDED: (1)", "ka", "", "REGISTRY KEYS DELETED: (1)", "kd", "",
             "REGISTRY KEY VALUES CHANGED: (2)", "k", "m", "", "REGISTRY KEY VALUES ADDED: (1)",
             "va", "", "REGISTRY KEY VALUES DELETED: (2)", "vd1", "vd2", ""}));
}

}  // namespace
