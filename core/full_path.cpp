#include "core/full_path.h"

#include <windows.h>

namespace core {

std::string FullPathName(const std::string& path) {
    std::string buffer(32768, '\0');
    DWORD length =
        ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size()) return path;
    buffer.resize(length);
    return buffer;
}

}  // namespace core
