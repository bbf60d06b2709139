#include "registry/full_data.h"

#include "core/handles.h"
#include "core/io_error.h"
#include "core/long_path.h"
#include "registry/snapshot_entry.h"
#include "registry/snapshot_format.h"
#include "registry/value_data.h"

#include <windows.h>

#include <charconv>
#include <vector>

namespace registry {
namespace {

// The side file starts with this line; every entry after it is a path
// length, the path, the type, a data length and the data, the numbers as
// four bytes, low byte first.
constexpr std::string_view kHeader = "SENTRIX REGISTRY DATA 1\r\n";

bool IsTextType(uint32_t type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

std::string NumberBytes(uint32_t number) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return bytes;
}

uint32_t NumberOf(std::string_view bytes) {
    uint32_t number = 0;
    for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(bytes[i]);
    return number;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> BytesOfHex(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 3) {
        if (i + 2 > text.size() || (i + 2 < text.size() && text[i + 2] != ',')) return {};
        int high = HexDigit(text[i]);
        int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return {};
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::optional<std::string> BytesOfNumber(std::string_view text, bool bigEndian) {
    int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    std::string bytes = NumberBytes(static_cast<uint32_t>(number));
    if (bigEndian) std::swap(bytes[0], bytes[3]), std::swap(bytes[1], bytes[2]);
    return bytes;
}

// Reads the side file forward through a buffer of its own, so that the data
// of unwanted entries is passed over without being copied.
class FullDataReader {
public:
    explicit FullDataReader(const std::string& path) : path_(path) {
        file_.Reset(::CreateFileW(core::LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file_) core::RaiseLastIoError(path);
    }

    // False at the end of the file; raises CorruptSnapshot for a short read.
    bool Read(size_t count, std::string* into) {
        if (into) into->clear();
        while (count != 0) {
            if (pos_ == end_ && !Fill()) {
                if (atStart_) return false;
                throw CorruptSnapshot(path_);
            }
            atStart_ = false;
            size_t take = std::min(count, end_ - pos_);
            if (into) into->append(buffer_.data() + pos_, take);
            pos_ += take;
            count -= take;
        }
        return true;
    }

    // Marks the start of an entry: the file may end there and nowhere else.
    void EntryStart() { atStart_ = true; }

private:
    bool Fill() {
        DWORD got = 0;
        if (!::ReadFile(file_.Get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), &got,
                        nullptr)) {
            core::RaiseLastIoError(path_);
        }
        pos_ = 0;
        end_ = got;
        return got != 0;
    }

    std::string path_;
    core::FileHandle file_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    size_t pos_ = 0;
    size_t end_ = 0;
    bool atStart_ = false;
};

}  // namespace

bool SnapshotHoldsExactly(uint32_t type, std::string_view data) {
    // A type from 16 up can pass for a folded one.
    if (type >= kFoldedTypeOffset) return false;
    const size_t size = data.size();
    if (type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) return size == 4;
    if (IsTextType(type)) {
        // A closing NUL, which the text drops, and no line break, which the
        // text makes a blank.
        return size >= 1 && size <= kLongestTextString && data.back() == '\0' &&
               data.find_first_of("\r\n") == std::string_view::npos;
    }
    return size <= kFoldWidth;
}

std::optional<FullValue> DataOfText(uint32_t typeNumber, std::string_view dataText) {
    if (typeNumber == kOtherTypeNumber) return {};
    switch (DataFormOf(typeNumber, dataText)) {
        case DataForm::Folded:
        case DataForm::Untracked:
            return {};
        case DataForm::Number: {
            auto bytes = BytesOfNumber(dataText, typeNumber == REG_DWORD_BIG_ENDIAN);
            if (!bytes) return {};
            return FullValue{typeNumber, *bytes};
        }
        case DataForm::Text:
            return FullValue{typeNumber, std::string(dataText) + '\0'};
        case DataForm::Hex: {
            auto bytes = BytesOfHex(dataText);
            if (!bytes) return {};
            return FullValue{typeNumber, *bytes};
        }
    }
    return {};
}

FullDataWriter::FullDataWriter(const std::string& path) : out_(path) {
    out_.Write(kHeader);
}

void FullDataWriter::Add(std::string_view valuePath, uint32_t type, std::string_view data) {
    out_.Write(NumberBytes(static_cast<uint32_t>(valuePath.size())));
    out_.Write(valuePath);
    out_.Write(NumberBytes(type));
    out_.Write(NumberBytes(static_cast<uint32_t>(data.size())));
    out_.Write(data);
}

void FullDataWriter::Close() {
    out_.Close();
}

FullValues ReadFullData(const std::string& path, const std::unordered_set<std::string>& wanted) {
    FullDataReader in(path);
    std::string field;
    if (!in.Read(kHeader.size(), &field) || field != kHeader) throw CorruptSnapshot(path);
    FullValues values;
    std::string valuePath;
    for (;;) {
        in.EntryStart();
        if (!in.Read(4, &field)) break;
        in.Read(NumberOf(field), &valuePath);
        in.Read(4, &field);
        const uint32_t type = NumberOf(field);
        in.Read(4, &field);
        const uint32_t size = NumberOf(field);
        if (!wanted.count(valuePath)) {
            in.Read(size, nullptr);
            continue;
        }
        FullValue& value = values[valuePath];
        value.type = type;
        in.Read(size, &value.data);
    }
    return values;
}

}  // namespace registry
