/*
 * Resolves names in UTF-16; the narrow overload converts to wide and back around the wide one.
 */
#include "core/full_path.h"

#include "core/long_path.h"

#include <windows.h>

namespace core {

std::string FullPathName(const std::string& path) {
    // The wide call: the narrow one refuses a name past 260 characters.
    const std::wstring full = FullPathName(Wide(path));
    return full.empty() ? path : Narrow(full);
}

std::wstring FullPathName(const std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                                buffer.data(), nullptr);
        if (length == 0) return {};
        // A result that fits is counted without its terminator, one that does not with it: 300
        // characters return 301 against the first 260, and the next pass fits.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

}  // namespace core
