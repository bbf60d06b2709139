/*
 * Turns a registry value's raw bytes into the one line a snapshot holds, and value names into
 * their snapshot form and back. ValueDataText picks the rendering from type and size; HexOfData
 * tells it of a fold by raising the type number passed by reference. DataFormOf works backwards
 * from the stored number and text, so a change to how data is written must be matched there.
 */
#include "registry/value_data.h"

#include "core/text.h"

#include "registry/snapshot_format.h"

#include <windows.h>

#include <algorithm>

namespace registry {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsTextType(uint32_t type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

void AppendHex(std::string& text, std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) text += ',';
        // Where char is signed, a byte such as 0xFF would be negative, and its shift would index
        // before the table.
        auto byte = static_cast<unsigned char>(bytes[i]);
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 15];
    }
}

// Up to 255 bytes of string data: one closing NUL dropped, line ends made blanks.
void AppendShortString(std::string& text, std::string_view data) {
    if (!data.empty() && data.back() == '\0') data.remove_suffix(1);
    text += OneLineName(data);
}

// The first four bytes as a signed 32-bit number; missing bytes count as zero.
void AppendDword(std::string& text, std::string_view data, bool bigEndian) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    std::copy_n(data.begin(), std::min<size_t>(4, data.size()), bytes);
    uint32_t number = bigEndian ? (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                                      (uint32_t{bytes[2]} << 8) | bytes[3]
                                : (uint32_t{bytes[3]} << 24) | (uint32_t{bytes[2]} << 16) |
                                      (uint32_t{bytes[1]} << 8) | bytes[0];
    // The cast makes FF FF FF FF print as "-1". The bytes 00 00 00 01 give 1 in big-endian order
    // and 16777216 in little-endian order.
    text += std::to_string(static_cast<int32_t>(number));
}

}  // namespace

std::string OneLineName(std::string_view name) {
    std::string line(name);
    core::BlankLineBreaks(line);
    return line;
}

namespace {

// "@" within as many double quotes before as after it.
bool IsQuotedAt(std::string_view name) {
    const size_t quotes = name.size() / 2;
    // An even length has no middle character; testing it first also keeps an empty name from being
    // indexed.
    if (name.size() % 2 == 0 || name[quotes] != '@') return false;
    return name.find_first_not_of('"') == quotes && name.find_last_not_of('"') == quotes;
}

}  // namespace

std::string SnapshotValueName(std::string_view name) {
    if (name.empty()) return std::string(kDefaultValueName);
    // A name that is itself "@", or "@" already in quotes, gets one more pair, which
    // RegistryValueName takes off again. Line breaks blanked in other names are not restored.
    if (IsQuotedAt(name)) return '"' + std::string(name) + '"';
    return OneLineName(name);
}

std::string RegistryValueName(std::string_view snapshotName) {
    if (snapshotName == kDefaultValueName) return {};
    if (IsQuotedAt(snapshotName))
        return std::string(snapshotName.substr(1, snapshotName.size() - 2));
    return std::string(snapshotName);
}

std::string HexOfData(std::string_view data, uint32_t& type) {
    std::string text;
    if (data.size() <= kFoldWidth) {
        AppendHex(text, data);
        return text;
    }
    char folded[kFoldWidth];
    std::copy_n(data.begin(), kFoldWidth, folded);
    // Byte 16 goes into slot 0, byte 17 into slot 1, and so on round. With 17 bytes only slot 0
    // changes.
    for (size_t p = kFoldWidth; p < data.size(); ++p) folded[p % kFoldWidth] ^= data[p];
    type += kFoldedTypeOffset;
    AppendHex(text, std::string_view(folded, kFoldWidth));
    return text;
}

char TypeCharacter(uint32_t type, bool folded) {
    // The sum is made in 64 bits: in 32 bits, type 0xFFFFFFFF raised by 16 would wrap to 15 and
    // pass for a small type.
    const uint64_t raised = uint64_t{type} + (folded ? kFoldedTypeOffset : 0);
    if (raised >= kOtherTypeNumber) return static_cast<char>(kOtherTypeCharacter);
    return static_cast<char>(kFirstTypeCharacter + raised);
}

DataForm DataFormOf(uint32_t typeNumber, std::string_view dataText) {
    if (dataText == kOver32KText) return DataForm::Untracked;
    // Sixteen hex pairs and 15 commas make 47 characters. ValueDataText never folds the two number
    // types, so 20 or 21 with such a text is a type of that number and falls through to Hex.
    if (typeNumber >= kFoldedTypeOffset && dataText.size() == 3 * kFoldWidth - 1) {
        const uint32_t folded = typeNumber - kFoldedTypeOffset;
        if (folded != REG_DWORD && folded != REG_DWORD_BIG_ENDIAN) return DataForm::Folded;
    }
    if (typeNumber == REG_DWORD || typeNumber == REG_DWORD_BIG_ENDIAN) return DataForm::Number;
    if (IsTextType(typeNumber)) return DataForm::Text;
    return DataForm::Hex;
}

std::string ValueDataText(uint32_t type, std::string_view data, char depth) {
    const size_t size = data.size();
    uint32_t raisedType = type;
    std::string text;
    // An empty number value still prints "0", while empty data of another type leaves the text
    // empty. A string of 256 bytes or more goes on to the hex branch and is folded.
    if (type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) {
        AppendDword(text, data, type == REG_DWORD_BIG_ENDIAN);
    } else if (IsTextType(type) && size >= 1 && size <= kLongestTextString) {
        AppendShortString(text, data);
    } else if (size != 0) {
        text = HexOfData(data, raisedType);
    }
    std::string line;
    line.reserve(2 + text.size());
    line += depth;
    line += TypeCharacter(type, raisedType != type);
    line += text;
    return line;
}

}  // namespace registry
