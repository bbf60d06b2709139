#pragma once
// Compares two texts line by line and, when they differ, shows where.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

::testing::AssertionResult SameLines(const std::vector<std::string>& actual,
                                     const std::vector<std::string>& expected);

// The text with every CR that stands alone made a CR LF: a rich edit keeps a
// paragraph end as CR alone, where the file it loaded has CR LF.
std::string WithCrLf(const std::string& text);

}  // namespace testsupport
