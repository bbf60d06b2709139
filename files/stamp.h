#pragma once
// The 4-byte stamp of a directory snapshot entry: a digest of the entry's
// last-write time and size that is safe to keep inside a text line.

#include <windows.h>

#include <cstdint>

namespace files {

// Added to a UTC file time to give the machine's local time, in 100 ns units.
// Taken once per recording: the system converts every time with the bias of
// the moment, so one offset gives the same result as converting each time.
int64_t LocalTimeOffset();

// MS-DOS date (high 16 bits) and time (low 16 bits) of a local file time.
// A time the DOS format cannot hold (before 1980 or after 2107) gives
// kOutOfRangeDosTime, the same in every snapshot.
uint32_t DosDateTime(int64_t localFileTime);
inline constexpr uint32_t kOutOfRangeDosTime = 0x00210000;  // 1 January 1980, 00:00:00

// DOS date-and-time of the local last-write time XOR the low 32 bits of the size.
uint32_t StampValue(const FILETIME& lastWriteUtc, uint32_t sizeLow, int64_t localOffset);

// The stamp's four bytes, least significant first, each of 0x00, 0x08, 0x09,
// 0x0A, 0x0D and 0x1A raised by 0x20 so that no line end or control byte appears.
void EncodeStamp(uint32_t value, char out[4]);

}  // namespace files
