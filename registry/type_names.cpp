/*
 * Turns a snapshot's type number back into a registry type, and a type into the name shown in
 * reports.
 */
#include "registry/type_names.h"

#include "registry/snapshot_format.h"
#include "registry/value_data.h"

#include <windows.h>

#include <iterator>

namespace registry {
namespace {

// Indexed by the type number.
constexpr const char* kTypeNames[] = {
    "REG_NONE",
    "REG_SZ",
    "REG_EXPAND_SZ",
    "REG_BINARY",
    "REG_DWORD",
    "REG_DWORD_BIG_ENDIAN",
    "REG_LINK",
    "REG_MULTI_SZ",
    "REG_RESOURCE_LIST",
    "REG_FULL_RESOURCE_DESCRIPTOR",
    "REG_RESOURCE_REQUIREMENTS_LIST",
    "REG_QWORD",
};
// Fails the build unless the last name's index is REG_QWORD, 11.
static_assert(REG_QWORD == std::size(kTypeNames) - 1);

}  // namespace

std::string TypeName(std::optional<uint32_t> type) {
    if (!type) return std::string(kUnknownTypeName);
    if (*type < std::size(kTypeNames)) return kTypeNames[*type];
    return "type " + std::to_string(*type);
}

}  // namespace registry

namespace registry {

std::optional<uint32_t> RegistryType(uint32_t typeNumber, std::string_view dataText) {
    constexpr size_t kFoldTextLength = 3 * kFoldWidth - 1;
    // Two such types compare equal in ValueChanged, as neither is known.
    if (typeNumber == kOtherTypeNumber) return std::nullopt;
    // A raised number counts as a fold only if the text has a fold's exact length.
    if (typeNumber < kFoldedTypeOffset || dataText.size() != kFoldTextLength) return typeNumber;
    const uint32_t folded = typeNumber - kFoldedTypeOffset;
    // With an offset of 16, 17 becomes 1, but 20 and 21 stay as they are.
    return folded == REG_DWORD || folded == REG_DWORD_BIG_ENDIAN ? typeNumber : folded;
}

}  // namespace registry
