#pragma once
// How many threads list ahead of a depth-first walk, and how far ahead.

#include <cstddef>

namespace core {

struct ListingAhead {
    unsigned workers = 0;     // threads that list ahead; 0 lists on the walking thread only
    size_t foldersAhead = 0;  // listings ready or being made at a time, at most
};

// A worker for each processor but the walking thread's (none on a single
// one), and a window of listings made ahead that keeps memory bounded on any tree.
ListingAhead MachineListingAhead();

}  // namespace core
