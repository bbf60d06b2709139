#pragma once
// Compares two texts line by line and, when they differ, shows where.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

::testing::AssertionResult SameLines(const std::vector<std::string>& actual,
                                     const std::vector<std::string>& expected);

}  // namespace testsupport
