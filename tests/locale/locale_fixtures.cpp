/*
 * Gets a long date from Windows in UTF-16 and converts it to UTF-8, and tests text for UTF-8 by a
 * strict trial conversion.
 */
#include "tests/locale/locale_fixtures.h"

namespace testsupport {

std::string SystemDateUtf8(LCID locale, const SYSTEMTIME& time) {
    wchar_t wide[128];
    int length = ::GetDateFormatW(locale, 0, &time, L"dddd, MMMM d, yyyy", wide, 128);
    // The count includes the closing null, so 1 means an empty date, and length - 1 below keeps
    // the null out of the string.
    if (length <= 1) return {};
    char utf8[512];
    int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide, length - 1, utf8, sizeof utf8, nullptr, nullptr);
    return std::string(utf8, bytes > 0 ? bytes : 0);
}

bool IsValidUtf8(std::string_view text) {
    // MultiByteToWideChar fails on a length of zero, so empty text has to be accepted before the
    // call.
    if (text.empty()) return true;
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                 static_cast<int>(text.size()), nullptr, 0) > 0;
}

}  // namespace testsupport
