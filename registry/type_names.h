#pragma once
// The names of registry data types, as the report prints them.

#include <cstdint>
#include <string>

namespace registry {

// "REG_SZ", "REG_DWORD", ... for the types the system defines; "type N" for
// any other number.
std::string TypeName(uint32_t type);

}  // namespace registry
