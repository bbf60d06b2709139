#pragma once
// How the settings key's numbers read back from their text.

#include <cstdint>
#include <string_view>

namespace tracking {

// A stored integer: decimal text with an optional sign, or "0x"/"0X" and up to
// eight hexadecimal digits (the 32-bit pattern, so 0xFFFFFFFF is -1). Any
// other text, or a number beyond 32 bits, gives `fallback`.
int32_t ParseStoredInteger(std::string_view text, int32_t fallback);

}  // namespace tracking
