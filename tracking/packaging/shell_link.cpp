/*
 * Finds a shortcut's target by walking the file's sections in their stored order. ShortcutTarget
 * loads the file through ReadAll, checks the header, then moves one offset past each section the
 * flags announce, since a later section can be located only from the sizes of those before it.
 * LocalBasePath gives the preferred answer; Resolved builds one from the relative path when that
 * fails. Bytes holds the data and does the little-endian reads for all of them.
 */
#include "tracking/packaging/shell_link.h"

#include "core/handles.h"
#include "core/long_path.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tracking::packaging {
namespace {

// The header's size and the link flags this reader follows.
constexpr uint32_t kHeaderSize = 0x4C;
constexpr uint32_t kHasLinkTargetIdList = 0x01;
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kHasName = 0x04;
constexpr uint32_t kHasRelativePath = 0x08;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;
// A shortcut is small; a larger file is no shortcut of an install.
constexpr DWORD kMaxSize = 1 << 20;

// U16 and U32 give 0 for a place outside the data, and Ansi and Unicode stop at its end, so a
// truncated file leads to empty values. Counted checks no range for single-byte text: its caller
// must call Has first.
class Bytes {
public:
    explicit Bytes(std::vector<unsigned char> data) : data_(std::move(data)) {}

    bool Has(size_t offset, size_t size) const {
        // Written as a subtraction because offset + size could wrap around for large values taken
        // from the file.
        return offset <= data_.size() && size <= data_.size() - offset;
    }
    uint16_t U16(size_t offset) const {
        return Has(offset, 2) ? uint16_t(data_[offset] | data_[offset + 1] << 8) : 0;
    }
    uint32_t U32(size_t offset) const {
        return Has(offset, 4) ? uint32_t(U16(offset)) | uint32_t(U16(offset + 2)) << 16 : 0;
    }
    // A NUL-ended string of the system code page at `offset`.
    std::string Ansi(size_t offset) const {
        std::string text;
        while (Has(offset, 1) && data_[offset] != 0) text += char(data_[offset++]);
        std::wstring wide(text.size(), L'\0');
        const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()),
                                                 wide.data(), int(wide.size()));
        wide.resize(size_t(length > 0 ? length : 0));
        return core::Narrow(wide);
    }
    // A NUL-ended UTF-16 string at `offset`.
    std::string Unicode(size_t offset) const {
        std::wstring wide;
        for (; Has(offset, 2) && U16(offset) != 0; offset += 2) wide += wchar_t(U16(offset));
        return core::Narrow(wide);
    }
    // `count` UTF-16 characters at `offset`.
    std::string Counted(size_t offset, size_t count, bool unicode) const {
        std::wstring wide;
        for (size_t i = 0; i < count; ++i) {
            wide += unicode ? wchar_t(U16(offset + 2 * i)) : wchar_t(data_[offset + i]);
        }
        return core::Narrow(wide);
    }

private:
    std::vector<unsigned char> data_;
};

std::optional<Bytes> ReadAll(const std::string& path) {
    core::FileHandle file(::CreateFileW(core::LongPath(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        0, nullptr));
    if (!file) return std::nullopt;
    const DWORD size = ::GetFileSize(file.Get(), nullptr);
    // The limit is checked before the buffer is allocated, so a huge file with a .lnk name costs
    // no memory.
    if (size == INVALID_FILE_SIZE || size > kMaxSize) return std::nullopt;
    std::vector<unsigned char> data(size);
    DWORD read = 0;
    // A short read is refused as well, since the rest of the buffer would be zeros that look like
    // file content.
    if (!::ReadFile(file.Get(), data.data(), size, &read, nullptr) || read != size)
        return std::nullopt;
    return Bytes(std::move(data));
}

// LinkInfo: its local base path, ANSI or (a header of 0x24 bytes and more)
// Unicode, followed by the common path suffix.
std::optional<std::string> LocalBasePath(const Bytes& link, size_t info) {
    const uint32_t headerSize = link.U32(info + 4);
    if (!(link.U32(info + 8) & kVolumeIdAndLocalBasePath)) return std::nullopt;
    // The Unicode offset fields at 28 and 32 exist only in a header of at least 0x24 bytes; in a
    // shorter one those bytes already belong to the data after it. All offsets count from the
    // start of LinkInfo.
    const bool unicode = headerSize >= 0x24 && link.U32(info + 28) != 0;
    std::string base =
        unicode ? link.Unicode(info + link.U32(info + 28)) : link.Ansi(info + link.U32(info + 16));
    const uint32_t suffix = unicode ? link.U32(info + 32) : link.U32(info + 24);
    if (suffix != 0) base += unicode ? link.Unicode(info + suffix) : link.Ansi(info + suffix);
    if (base.empty()) return std::nullopt;
    return base;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A relative path as the shortcut's folder resolves it: each ".." takes off
// one folder.
std::string Resolved(std::string folder, const std::string& relative) {
    // From C:\Users\Public\Desktop, the path ..\..\..\App\a.exe goes up to C:\Users\Public,
    // C:\Users and C:, then down to C:\App\a.exe. Empty parts and "." change nothing.
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('\\', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part == "..") {
            folder = FolderOf(folder);
        } else if (!part.empty() && part != ".") {
            folder += "\\" + part;
        }
        start = end + 1;
    }
    return folder;
}

}  // namespace

std::optional<std::string> ShortcutTarget(const std::string& path) {
    const std::optional<Bytes> read = ReadAll(path);
    if (!read) return std::nullopt;
    const Bytes& link = *read;
    // The first field holds the header's own size and so marks the format; Has then makes sure
    // that the whole header is there.
    if (link.U32(0) != kHeaderSize || !link.Has(0, kHeaderSize)) return std::nullopt;
    const uint32_t flags = link.U32(0x14);
    size_t offset = kHeaderSize;
    // The list starts with a 2-byte size that does not count itself, hence the added 2.
    if (flags & kHasLinkTargetIdList) offset += 2 + link.U16(offset);
    if (flags & kHasLinkInfo) {
        if (std::optional<std::string> base = LocalBasePath(link, offset)) return base;
        // Without a local base path, as with a target on a network share, the section is skipped
        // by its total size, which is its first field.
        offset += link.U32(offset);
    }
    // StringData: the name comes before the relative path, each a count of
    // characters and then the characters.
    const bool unicode = (flags & kIsUnicode) != 0;
    const size_t unit = unicode ? 2 : 1;
    // The name is of no use here but must be stepped over: 5 Unicode characters take 2 + 2 * 5 =
    // 12 bytes.
    if (flags & kHasName) offset += 2 + unit * link.U16(offset);
    if (!(flags & kHasRelativePath)) return std::nullopt;
    const size_t count = link.U16(offset);
    // This check is what allows Counted to index the data directly.
    if (count == 0 || !link.Has(offset + 2, unit * count)) return std::nullopt;
    return Resolved(FolderOf(path), link.Counted(offset + 2, count, unicode));
}

}  // namespace tracking::packaging
