/*
 * Compares lists of lines for tests, reporting at most 40 lines from the first mismatch on, and
 * completes lone CRs so that texts with different line ends can be compared.
 */
#include "tests/support/line_diff.h"

#include <algorithm>

namespace testsupport {

::testing::AssertionResult SameLines(const std::vector<std::string>& actual,
                                     const std::vector<std::string>& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t first = 0;
    while (first < actual.size() && first < expected.size() && actual[first] == expected[first]) {
        ++first;
    }
    auto failure = ::testing::AssertionFailure();
    failure << "texts differ from line " << first + 1 << " (actual " << actual.size()
            << " lines, expected " << expected.size() << ")\n";
    size_t last = std::max(actual.size(), expected.size());
    for (size_t i = first; i < last && i < first + 40; ++i) {
        failure << "  line " << i + 1
                << "\n    actual:   " << (i < actual.size() ? "[" + actual[i] + "]" : "(none)")
                << "\n    expected: " << (i < expected.size() ? "[" + expected[i] + "]" : "(none)")
                << "\n";
    }
    return failure;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // An existing CR LF stays as it is: "a\rb\r\n" becomes "a\r\nb\r\n".
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) out += '\n';
    }
    return out;
}

}  // namespace testsupport
