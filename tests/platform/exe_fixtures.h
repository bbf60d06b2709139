#pragma once
// Real files of every kind the install program check tells apart, made in a
// temporary folder, and the check of one platform's answers over them.

#include "tests/support/temp_dir.h"
#include "tracking/platform/exe_type.h"

#include <string>
#include <vector>

namespace testsupport {

struct ExeTypeCase {
    std::string name;  // relative to the fixture folder
    tracking::ExeType expected;
};

class ExeFixtures {
public:
    ExeFixtures();  // builds the files; fails the test when one cannot be made
    std::string PathOf(const std::string& name) const { return dir_ / name; }
    const std::string& Folder() const { return dir_.Path(); }

private:
    TempDir dir_;
};

// Checks GetExeType over the fixture files for `platformId`, one failure per wrong case.
void ExpectExeTypes(const ExeFixtures& fixtures, unsigned long platformId,
                    const std::vector<ExeTypeCase>& cases);

}  // namespace testsupport
