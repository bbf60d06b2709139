#pragma once
// How many threads list folders ahead of a walk, and how far ahead.

#include <cstddef>

namespace files {

struct ListingAhead {
    unsigned workers = 0;     // threads that list ahead; 0 lists on the walking thread only
    size_t foldersAhead = 0;  // listings ready or being made at a time, at most
};

// As many workers as the machine has processors (none on a single one), and
// a window of folders listed ahead that keeps memory bounded on any tree.
ListingAhead MachineListingAhead();

}  // namespace files
