#pragma once
// Registry values that Wine rewrites by itself: each process that sets up its
// fonts stores its code pages (Wine's own programs the system's, ours UTF-8)
// and the matching OEM font, so they change with the order in which
// processes start, not with what an install program does. Runs whose
// reports are compared line by line leave these branches out.

#include <string>
#include <vector>

namespace testsupport {

// The default ignored branch and Wine's two font branches, as full key paths.
std::vector<std::string> IgnoredBranchesUnderWine();

// The same branches as sentrix-cli options: --ignore "BRANCH" for each.
std::string IgnoreOptionsUnderWine();

}  // namespace testsupport
