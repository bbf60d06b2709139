#pragma once
// The registry snapshot's line shapes, shared by the recorder and the comparer.
// A line is: depth character ('0' + level), kind character, text.

#include <cstdint>
#include <string>
#include <string_view>

namespace registry {

inline constexpr char kKeyKind = '0';
inline constexpr char kValueNameKind = '1';
// Two more value-name kinds mark a value that its two lines cannot give
// back exactly; pictures written before them hold '1' for every value, and
// the comparer reads all three alike. The data text is not all of the data
// (the full-data side file holds the rest when it was kept):
inline constexpr char kInexactValueKind = '/';
// The name held line breaks, which the line holds as blanks: no file can
// name the value again.
inline constexpr char kBlankedNameKind = '.';
// The first type character; everything from here up marks a value-data line.
inline constexpr unsigned char kFirstTypeCharacter = '2';
// The last type character marks a value whose type the character cannot
// hold: a type number that, raised by 16 for a fold, comes to 205 or more.
// Nothing more of that type is known from the snapshot.
inline constexpr unsigned char kOtherTypeCharacter = 0xFF;
inline constexpr uint32_t kOtherTypeNumber = kOtherTypeCharacter - kFirstTypeCharacter;

// Value names as a snapshot holds them: "@" is the default value's alone. A
// value whose name is "@" within n pairs of double quotes (n >= 0) is held
// with one pair more: the value named @ is "\"@\"", the value named "@"
// is "\"\"@\"\"". Pictures written before this held the value named @ as
// "@", taken for the default; they read as before, but for a value named
// "@" within quotes, which they now stand for with one pair fewer.
inline constexpr std::string_view kDefaultValueName = "@";

// The snapshot's name of a value from the registry's name ("" for the
// default value), line breaks made blanks.
std::string SnapshotValueName(std::string_view name);
// The registry's name of a value from its snapshot name: "" for "@".
std::string RegistryValueName(std::string_view snapshotName);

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
