#pragma once
// How many threads list folders ahead of a walk, and how far ahead.

#include "core/listing_ahead.h"

namespace files {

using core::ListingAhead;
using core::MachineListingAhead;

}  // namespace files
