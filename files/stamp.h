#pragma once
// The 4-byte stamp of a directory snapshot entry: a digest of the entry's
// last-write time and size that is safe to keep inside a text line.
//
// Definition. Let T be the last-write time as the file system gives it, in
// UTC (100 ns ticks since 1601, all 64 bits), and S the size in bytes (all 64
// bits; 0 for a folder). The stamp value is
//     h = Mix(T XOR Mix(S + 0x9E3779B97F4A7C15)),   value = low32(h) XOR high32(h)
// where Mix is the 64-bit finaliser x ^= x>>30; x *= 0xBF58476D1CE4E5B9;
// x ^= x>>27; x *= 0x94D049BB133111EB; x ^= x>>31 (a bijection that spreads
// every input bit over every output bit). A change of the time by one tick,
// of the size by one byte, or of both at once gives an unrelated value, so two
// different time-and-size pairs share a stamp only by chance (about 1 in 2^32),
// never by a pattern of the edit. The local time zone plays no part: a change
// of the zone or of daylight saving between two pictures changes no stamp.
// Its four bytes are written least significant first, each of 0x00, 0x08,
// 0x09, 0x0A, 0x0D and 0x1A raised by 0x20, so that no line end or control
// byte appears. The stamp is only ever tested for equality.

#include <windows.h>

#include <cstdint>

namespace files {

uint32_t StampValue(const FILETIME& lastWriteUtc, uint64_t size);

// The stamp's four bytes, least significant first, with the control bytes raised.
void EncodeStamp(uint32_t value, char out[4]);

}  // namespace files
