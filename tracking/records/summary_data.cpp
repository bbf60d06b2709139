/*
 * Finds the data of a registry value and turns its bytes into the text the install summary shows.
 * SummaryDataOf chooses the source of the data, and ShownData then picks the form by the value's
 * type: text, separate strings, a signed number, or hex bytes for whatever is left. The functions
 * keep no state and return copies, so a result does not depend on the table it was looked up in.
 */
#include "tracking/records/summary_data.h"

#include <windows.h>

namespace tracking {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The bytes 0A FF become "0A,FF". The cast to unsigned comes first because a signed char of 80 or
// more would be negative and index outside the digits.
std::string HexBytes(std::string_view bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) text += ',';
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
    return text;
}

std::string WithoutClosingNul(std::string_view data) {
    if (!data.empty() && data.back() == '\0') data.remove_suffix(1);
    return std::string(data);
}

// A multi-string ends with an empty string; its strings may be empty too (a
// pending deletion's target), so each NUL before that end separates two.
std::vector<std::string> MultiStrings(std::string_view data) {
    // Takes off the closing empty string here and the last string's own NUL in the next step.
    // "a\0\0b\0\0" shrinks to "a\0\0b" and gives "a", "" and "b"; data of two NULs shrinks to
    // nothing and gives no strings.
    if (data.size() >= 2 && data.substr(data.size() - 2) == std::string_view("\0\0", 2))
        data.remove_suffix(1);
    if (!data.empty() && data.back() == '\0') data.remove_suffix(1);
    std::vector<std::string> strings;
    if (data.empty()) return strings;
    size_t start = 0;
    // Runs one step past the last byte, since the last string no longer has a NUL behind it to end
    // it.
    for (size_t i = 0; i <= data.size(); ++i) {
        if (i == data.size() || data[i] == '\0') {
            strings.emplace_back(data.substr(start, i - start));
            start = i + 1;
        }
    }
    return strings;
}

// A number as the snapshot writes it: the four bytes as a signed number.
std::string NumberText(std::string_view bytes, bool bigEndian) {
    uint32_t number = 0;
    // Takes the most significant byte first in either byte order. The bytes FE FF FF FF, read as
    // little-endian, make FFFFFFFE and show as "-2". The caller must pass at least four bytes.
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[bigEndian ? i : 3 - i]);
        number = (number << 8) | byte;
    }
    return std::to_string(static_cast<int32_t>(number));
}

}  // namespace

std::optional<registry::FullValue> SummaryDataOf(const registry::FullValues& full,
                                                 const std::string& path, uint32_t typeNumber,
                                                 const std::string& dataText) {
    if (auto found = full.find(path); found != full.end()) return found->second;
    return registry::DataOfText(typeNumber, dataText);
}

std::optional<std::string> StringOf(const registry::FullValue& value) {
    // Empty data of a string type still gives a string, an empty one; no result means another
    // type.
    if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return {};
    return WithoutClosingNul(value.data);
}

std::vector<std::string> ShownData(const registry::FullValue& value) {
    if (std::optional<std::string> text = StringOf(value)) return {*text};
    if (value.type == REG_MULTI_SZ) return MultiStrings(value.data);
    // A number that is not four bytes long falls through to the hex form, so NumberText does not
    // read past its data.
    if ((value.type == REG_DWORD || value.type == REG_DWORD_BIG_ENDIAN) && value.data.size() == 4)
        return {NumberText(value.data, value.type == REG_DWORD_BIG_ENDIAN)};
    return {HexBytes(value.data)};
}

}  // namespace tracking
