#pragma once
// The registry snapshot's line shapes, shared by the recorder and the comparer.
// A line is: depth character ('0' + level), kind character, text.

#include <cstdint>
#include <string>
#include <string_view>

namespace registry {

inline constexpr char kKeyKind = '0';
inline constexpr char kValueNameKind = '1';
// The first type character; everything from here up marks a value-data line.
inline constexpr unsigned char kFirstTypeCharacter = '2';
// The last type character marks a value whose type the character cannot
// hold: a type number that, raised by 16 for a fold, comes to 205 or more.
// Nothing more of that type is known from the snapshot.
inline constexpr unsigned char kOtherTypeCharacter = 0xFF;
inline constexpr uint32_t kOtherTypeNumber = kOtherTypeCharacter - kFirstTypeCharacter;

inline constexpr std::string_view kDefaultValueName = "@";

// The deepest level a depth character can mark (the character 255).
inline constexpr int kDeepestLevel = 255 - '0';

inline char DepthCharacter(int level) {
    return static_cast<char>('0' + level);
}
inline int LevelOf(char depth) {
    return static_cast<unsigned char>(depth) - '0';
}

// A key or value name as a snapshot line holds it: CR and LF become blanks,
// so every entry stays on one line.
std::string OneLineName(std::string_view name);

}  // namespace registry
