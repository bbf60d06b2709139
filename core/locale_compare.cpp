#include "core/locale_compare.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace core {

int LocaleCompare(std::string_view a, std::string_view b) {
    // Explicit lengths, so a NUL inside a text is compared like any other byte.
    // LOCALE_USE_CP_ACP: our texts are in the process code page (UTF-8 under
    // the manifest); without it the system reads them in the locale's own
    // ANSI code page, and case is not ignored beyond ASCII ("ü" and "Ü" differ).
    int result = ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE | LOCALE_USE_CP_ACP,
                                  a.data(), static_cast<int>(std::min<size_t>(a.size(), INT_MAX)),
                                  b.data(), static_cast<int>(std::min<size_t>(b.size(), INT_MAX)));
    if (result == 0) {
        // The system refused the texts (invalid bytes for the code page): fall
        // back to a byte order so sorting and merging still agree.
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }
    return result - CSTR_EQUAL;
}

void LocaleSort(std::vector<std::string>& texts) {
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return LocaleLess(a, b); });
}

}  // namespace core
