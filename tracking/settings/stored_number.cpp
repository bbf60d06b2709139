/*
 * Turns the text of a setting into a 32-bit integer without raising. ParseStoredInteger chooses
 * the hexadecimal or decimal parser by the prefix, and a refusal by either gives the caller's
 * fallback.
 */
#include "tracking/settings/stored_number.h"

#include <cstdint>

namespace tracking {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHex(std::string_view digits, int32_t& value) {
    // Eight digits fill the 32 bits, so none are shifted out; leading zeros count towards the
    // eight.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t bits = 0;
    for (char c : digits) {
        int digit = HexDigit(c);
        if (digit < 0) return false;
        bits = bits * 16 + static_cast<uint32_t>(digit);
    }
    value = static_cast<int32_t>(bits);
    return true;
}

bool ParseDecimal(std::string_view text, int32_t& value) {
    bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty()) return false;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // Tested at each digit, so long text cannot overflow the 64 bits. The extra 1 admits
        // -2147483648; the test after the loop refuses +2147483648.
        if (magnitude > int64_t{INT32_MAX} + 1) return false;
    }
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX) return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

}  // namespace

int32_t ParseStoredInteger(std::string_view text, int32_t fallback) {
    int32_t value = 0;
    // The prefix must come first: "-0x10" goes to ParseDecimal, which stops at the x.
    bool hex = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    bool ok = hex ? ParseHex(text.substr(2), value) : ParseDecimal(text, value);
    return ok ? value : fallback;
}

}  // namespace tracking
