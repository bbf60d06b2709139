#include "registry/key_contents.h"

#include "registry/value_data.h"

#include <algorithm>

namespace registry {
namespace {

// A value name has at most 16383 characters, a key name 255; in the UTF-8
// code page one character takes up to three bytes.
constexpr size_t kValueNameBuffer = 3 * 16383 + 1;
constexpr size_t kKeyNameBuffer = 3 * 255 + 1;

// Twice the untracked size: the "A" functions may ask for room for the UTF-16
// form of a string, and a string whose 8-bit form stays below 32768 bytes
// needs at most twice that in UTF-16. Anything that does not fit is untracked.
constexpr size_t kDataBuffer = 2 * kUntrackedSize + 4096;

ListStep StepOf(LSTATUS status) {
    if (status == ERROR_SUCCESS) return ListStep::Read;
    return status == ERROR_NO_MORE_ITEMS ? ListStep::End : ListStep::Skipped;
}

}  // namespace

KeyCounts QueryCounts(HKEY key) {
    KeyCounts counts;
    LSTATUS status =
        ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &counts.subkeys, nullptr, nullptr,
                           &counts.values, nullptr, nullptr, nullptr, nullptr);
    counts.known = status == ERROR_SUCCESS;
    return counts;
}

ValueReader::ValueReader()
    : nameBuffer_(new char[kValueNameBuffer]), data_(new char[kDataBuffer]) {}

ListStep ValueReader::Read(HKEY key, DWORD index) {
    DWORD nameLength = static_cast<DWORD>(kValueNameBuffer);
    DWORD type = REG_NONE;
    DWORD dataLength = static_cast<DWORD>(kDataBuffer);
    LSTATUS status = ::RegEnumValueA(key, index, nameBuffer_.get(), &nameLength, nullptr, &type,
                                     reinterpret_cast<BYTE*>(data_.get()), &dataLength);
    if (status == ERROR_MORE_DATA) return ReadOversized(key, index, dataLength);
    if (status != ERROR_SUCCESS) return StepOf(status);
    name_.assign(nameBuffer_.get(), nameLength);
    type_ = type;
    size_ = dataSize_ = dataLength;
    dataFailed_ = false;
    return ListStep::Read;
}

// The data outgrew the buffer, so it is 32768 bytes or more and only its size
// counts. The name is not filled in that case: ask again without data.
ListStep ValueReader::ReadOversized(HKEY key, DWORD index, DWORD firstSize) {
    DWORD nameLength = static_cast<DWORD>(kValueNameBuffer);
    DWORD type = REG_NONE;
    DWORD size = 0;
    LSTATUS status =
        ::RegEnumValueA(key, index, nameBuffer_.get(), &nameLength, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return StepOf(status);
    name_.assign(nameBuffer_.get(), nameLength);
    type_ = type;
    size_ = std::max<size_t>({size, firstSize, kUntrackedSize});
    dataSize_ = 0;
    dataFailed_ = false;
    if (type != REG_DWORD && type != REG_DWORD_BIG_ENDIAN) return ListStep::Read;

    // A number's text needs its first four bytes, however long the data is.
    std::vector<char> whole(size_);
    DWORD wholeSize = static_cast<DWORD>(whole.size());
    status = ::RegQueryValueExA(key, name_.c_str(), nullptr, nullptr,
                                reinterpret_cast<BYTE*>(whole.data()), &wholeSize);
    if (status != ERROR_SUCCESS) {
        dataFailed_ = true;
        return ListStep::Read;
    }
    dataSize_ = std::min<size_t>(wholeSize, 4);
    std::copy_n(whole.begin(), dataSize_, data_.get());
    return ListStep::Read;
}

ListStep ReadSubkeyName(HKEY key, DWORD index, std::string& name) {
    char buffer[kKeyNameBuffer];
    DWORD length = sizeof buffer;
    LSTATUS status =
        ::RegEnumKeyExA(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_SUCCESS) name.assign(buffer, length);
    return StepOf(status);
}

}  // namespace registry
