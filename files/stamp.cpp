/*
 * Reduces a file's last-write time and size to one 32-bit number, then spreads that number over
 * four bytes; the second step loses information, so encoded stamps can only be matched against
 * encoded stamps.
 */
#include "files/stamp.h"

namespace files {
namespace {

uint64_t Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

}  // namespace

uint32_t StampValue(const FILETIME& lastWriteUtc, uint64_t size) {
    const uint64_t time =
        (static_cast<uint64_t>(lastWriteUtc.dwHighDateTime) << 32) | lastWriteUtc.dwLowDateTime;
    const uint64_t h = Mix(time ^ Mix(size + 0x9E3779B97F4A7C15ull));
    return static_cast<uint32_t>(h) ^ static_cast<uint32_t>(h >> 32);
}

void EncodeStamp(uint32_t value, char out[4]) {
    for (int i = 0; i < 4; ++i) {
        unsigned char byte = static_cast<unsigned char>(value >> (8 * i));
        switch (byte) {
            case 0x00:
            case 0x08:
            case 0x09:
            case 0x0A:
            case 0x0D:
            case 0x1A:
                // 0x0A becomes 0x2A, the same byte an original 0x2A gives, so the value cannot be
                // recovered.
                byte += 0x20;
                break;
            default:
                break;
        }
        out[i] = static_cast<char>(byte);
    }
}

}  // namespace files
