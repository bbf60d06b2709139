#pragma once
// What the system itself says about dates and text in a locale, for tests
// that compare our 8-bit output with it.

#include <windows.h>

#include <string>
#include <string_view>

namespace testsupport {

// The date in the picture "dddd, MMMM d, yyyy" as the wide-character call
// gives it in `locale`, converted to UTF-8; empty when the call fails.
std::string SystemDateUtf8(LCID locale, const SYSTEMTIME& time);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace testsupport
