#include "files/shorten_path.h"

#include "core/text.h"

namespace files {
namespace {

constexpr size_t kKeptWhenCut = 27;

// The part before the last "\\" or ":", without a trailing backslash unless
// it is a drive root.
std::string_view FolderWithoutBackslash(std::string_view path) {
    std::string_view head = core::FolderPart(path);
    if (!head.empty() && head.back() == '\\' && !core::IsDriveRoot(head)) head.remove_suffix(1);
    return head;
}

// One folder up. A folder ending in ":" has no part to drop; it loses that
// character instead, so that the loop below always ends.
std::string_view ParentFolder(std::string_view dir) {
    std::string_view parent = FolderWithoutBackslash(dir);
    return parent.size() < dir.size() ? parent : dir.substr(0, dir.size() - 1);
}

// Cuts to at most `size` bytes, backing off to the start of a UTF-8 character.
std::string_view CutAtCharacter(std::string_view text, size_t size) {
    if (text.size() <= size) return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
    return text.substr(0, size);
}

}  // namespace

std::string ShortenPath(std::string_view path) {
    if (path.size() < kShortPathLength) return std::string(path);
    const std::string_view name = core::FileNamePart(path);
    const long limit = static_cast<long>(kKeptWhenCut) - static_cast<long>(name.size());
    std::string_view dir = FolderWithoutBackslash(path);
    while (static_cast<long>(dir.size()) > limit && dir.size() > 3) dir = ParentFolder(dir);

    std::string result;
    if (dir.size() == 3) {
        result.append(dir.substr(0, 2)).append("..\\");
    } else {
        result.append(dir).append("\\..\\");
    }
    result.append(name);
    if (result.size() > kShortPathLength) {
        result = std::string(CutAtCharacter(result, kKeptWhenCut)) + "...";
    }
    return result;
}

}  // namespace files
