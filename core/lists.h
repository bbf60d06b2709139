#pragma once
// The two list types the engines pass around.

#include <array>
#include <string>
#include <vector>

namespace core {

// One finding per line, in the order found. The after-phase owns five.
using ResultList = std::vector<std::string>;

// The after-phase's lists 1 to 5, at indexes 0 to 4.
using ResultLists = std::array<ResultList, 5>;

// Watched roots in drive-row order: a drive root with a lower-case letter
// ("c:\") or a chosen folder as a full path. A routine handed one by value
// owns it and releases it on return.
using WatchList = std::vector<std::string>;

}  // namespace core
