#include "core/listing_ahead.h"

#include <thread>

namespace core {
namespace {

// Listings ready or in the making at a time. Enough that a worker never waits
// on a walk of small folders or keys, few enough that memory stays a few listings.
constexpr size_t kListingsAhead = 32;

}  // namespace

// The walking thread lists too while it waits, so it counts as one of them.
ListingAhead MachineListingAhead() {
    const unsigned processors = std::thread::hardware_concurrency();
    if (processors <= 1) return {};
    return {processors - 1, kListingsAhead};
}

}  // namespace core
