// The stamp of a snapshot entry: a mix of the full UTC write time and the
// full size, four bytes with the control bytes raised.

#include "files/stamp.h"
#include "tests/support/stamp_edits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

FILETIME AsFileTime(uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::string Encoded(uint64_t ticks, uint64_t size) {
    char out[4];
    files::EncodeStamp(files::StampValue(AsFileTime(ticks), size), out);
    return std::string(out, 4);
}

TEST(Stamp, EditsTheEarlierStampMissedChangeIt) {
    std::vector<testsupport::StampEdit> edits = testsupport::EditsTheOldStampMissed();
    // Beyond what a test can write to disk: a file grown by exactly 4 GiB.
    edits.push_back({"4 GiB longer at the same time", 5, 5 + (uint64_t{1} << 32),
                     edits[0].timeBefore, edits[0].timeBefore});
    for (const testsupport::StampEdit& edit : edits) {
        ASSERT_EQ(testsupport::OldStampValue(edit.timeBefore, edit.sizeBefore),
                  testsupport::OldStampValue(edit.timeAfter, edit.sizeAfter))
            << edit.what << ": not an edit the earlier stamp missed";
        EXPECT_NE(Encoded(edit.timeBefore, edit.sizeBefore), Encoded(edit.timeAfter, edit.sizeAfter))
            << edit.what;
    }
}

TEST(Stamp, OneTickOrOneByteApartNeverShareAStamp) {
    // Neighbouring times and sizes around a few starting points: any small
    // edit, in time, size or both, must give another stamp.
    const uint64_t starts[] = {0, 1, 133'000'000'000'000'000ull, 0xFFFFFFFFull, ~0ull - 64};
    for (const uint64_t time : starts) {
        for (uint64_t size = 0; size < 64; ++size) {
            const std::string stamp = Encoded(time, size);
            for (uint64_t dt = 0; dt < 16; ++dt) {
                for (uint64_t ds = 0; ds < 16; ++ds) {
                    if (dt == 0 && ds == 0) continue;
                    EXPECT_NE(stamp, Encoded(time + dt, size + ds))
                        << time << "+" << dt << " / " << size << "+" << ds;
                }
            }
        }
    }
}

TEST(Stamp, KnownValues) {
    // Worked out from the definition, outside this code.
    struct Case {
        uint64_t time, size;
        uint32_t value;
    };
    const Case cases[] = {
        {0, 0, 0xB71D5699},
        {133'000'000'000'000'000ull, 448, 0x8FAAACBF},
        {133'000'000'000'000'001ull, 448, 0x0EE67479},
        {125'000'000'000'000'000ull, 0, 0x0E0FCE96},
        {~0ull, ~0ull, 0xF561922D},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files::StampValue(AsFileTime(c.time), c.size), c.value) << c.time << " " << c.size;
}

TEST(Stamp, TheSameTimeAndSizeAlwaysGiveTheSameStamp) {
    EXPECT_EQ(Encoded(133'000'000'000'000'000ull, 448), Encoded(133'000'000'000'000'000ull, 448));
    // A folder's size is 0: its stamp follows its time alone.
    EXPECT_NE(Encoded(133'000'000'000'000'000ull, 0), Encoded(133'000'000'000'000'001ull, 0));
}

TEST(Stamp, EncodingRaisesOnlyTheControlBytes) {
    struct Case {
        uint32_t value;
        const char* bytes;
    };
    const Case cases[] = {
        {0x22CF520A, "\x2A\x52\xCF\x22"}, {0x1A0D0908, "\x28\x29\x2D\x3A"},
        {0x0A00FF7F, "\x7F\xFF\x20\x2A"}, {0x0B0C1B07, "\x07\x1B\x0C\x0B"},
        {0x20282A3A, "\x3A\x2A\x28\x20"},
    };
    for (const Case& c : cases) {
        char out[4];
        files::EncodeStamp(c.value, out);
        EXPECT_EQ(std::string(out, 4), std::string(c.bytes, 4)) << std::hex << c.value;
    }
}

}  // namespace
