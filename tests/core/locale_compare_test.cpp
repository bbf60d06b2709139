/*
 * Checks the locale's text order: case is ignored, NULs do not end the text, and sorting keeps
 * equal texts in their given order.
 */
#include "core/locale_compare.h"

#include <gtest/gtest.h>

namespace {

// Reduces a result to -1, 0 or 1, so that the tests rely on its sign and not on its size.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(LocaleCompare, OrdersWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"a", "B", -1},
        {"B", "a", 1},
        {"ABC", "ABC.TXT", -1},       // a prefix sorts first
        {"Mail", "Mail Settings", -1},
        {"", "a", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(core::LocaleCompare(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        // Swapping the texts must turn the sign round; 0 stays 0.
        EXPECT_EQ(Sign(core::LocaleCompare(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(LocaleCompare, ComparesTheWholeTextIncludingNuls) {
    // The length of 3 keeps the NUL and what follows it. A comparison that stopped at the NUL
    // would see "a" twice.
    std::string withNul("a\0b", 3);
    std::string withNul2("a\0c", 3);
    EXPECT_LT(core::LocaleCompare(withNul, withNul2), 0);
}

TEST(LocaleSort, SortsStablyByTheLocaleOrder) {
    std::vector<std::string> texts{"b", "A", "a", "C", "B"};
    core::LocaleSort(texts);
    // "A" stays before "a", and "b" before "B", because they came in that order.
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "a", "b", "B", "C"}));
}

}  // namespace
