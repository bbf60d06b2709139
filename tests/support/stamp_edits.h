#pragma once
// File edits that an earlier snapshot stamp (the MS-DOS local date and time,
// in 2-second steps, XOR the low 32 bits of the size) could not see: the
// stamp came out the same before and after. Each must show as changed now.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct StampEdit {
    std::string what;
    uint64_t sizeBefore, sizeAfter;
    uint64_t timeBefore, timeAfter;  // UTC FILETIME ticks
};

std::vector<StampEdit> EditsTheOldStampMissed();

// The earlier stamp's value, computed the way it was, to show that each edit
// really was missed.
uint32_t OldStampValue(uint64_t timeUtc, uint64_t size);

}  // namespace testsupport
