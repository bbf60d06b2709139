#include "registry/key_contents.h"

#include <algorithm>

namespace registry {
namespace {

// A value name has at most 16383 characters, a key name 255; in the UTF-8
// code page one character takes up to three bytes.
constexpr size_t kValueNameBuffer = 3 * 16383 + 1;
constexpr size_t kKeyNameBuffer = 3 * 255 + 1;

// Room for nearly all values in one call: the "A" functions may ask for room
// for the UTF-16 form of a string, twice its 8-bit size. Longer data is read
// again on its own.
constexpr size_t kDataBuffer = 2 * 32768 + 4096;
// Tries at reading data that keeps growing between the size query and the read.
constexpr int kWholeReadTries = 4;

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
    size_ = dataLength;
    oversized_ = false;
    dataFailed_ = false;
    return ListStep::Read;
}

// The data outgrew the buffer. The name is not filled in that case: ask
// again without data, then read the data by the name in one more call.
ListStep ValueReader::ReadOversized(HKEY key, DWORD index, DWORD firstSize) {
    DWORD nameLength = static_cast<DWORD>(kValueNameBuffer);
    DWORD type = REG_NONE;
    DWORD size = 0;
    LSTATUS status =
        ::RegEnumValueA(key, index, nameBuffer_.get(), &nameLength, nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) return StepOf(status);
    name_.assign(nameBuffer_.get(), nameLength);
    type_ = type;
    oversized_ = true;
    dataFailed_ = !ReadWhole(key, std::max(size, firstSize));
    if (dataFailed_) size_ = 0;
    return ListStep::Read;
}

// The value named name_ into whole_; `size` is the room asked for. False when
// the value cannot be read.
bool ValueReader::ReadWhole(HKEY key, DWORD size) {
    for (int tries = 0; tries < kWholeReadTries; ++tries) {
        if (whole_.size() < size) whole_.resize(size);
        DWORD got = static_cast<DWORD>(whole_.size());
        DWORD type = REG_NONE;
        LSTATUS status = ::RegQueryValueExA(key, name_.c_str(), nullptr, &type,
                                            reinterpret_cast<BYTE*>(whole_.data()), &got);
        if (status == ERROR_SUCCESS) {
            type_ = type;
            size_ = got;
            return true;
        }
        if (status != ERROR_MORE_DATA) return false;
        size = std::max<DWORD>(got, static_cast<DWORD>(whole_.size()) * 2);
    }
    return false;
}

namespace {

// `text` in the process code page as UTF-16 into `wide`; false when it does not convert.
bool ToWide(std::string_view text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    const int size =
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return false;
    wide.resize(static_cast<size_t>(size));
    return ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                 size) == size;
}

}  // namespace

bool ValueReader::StringRoundTrips(HKEY key) {
    if (!ToWide(name_, wideName_) || !ToWide(Data(), converted_)) return false;
    for (int tries = 0; tries < kWholeReadTries; ++tries) {
        if (wideData_.size() < converted_.size() * 2 + 2)
            wideData_.resize(converted_.size() * 2 + 2);
        DWORD size = static_cast<DWORD>(wideData_.size());
        DWORD type = REG_NONE;
        LSTATUS status = ::RegQueryValueExW(key, wideName_.c_str(), nullptr, &type,
                                            reinterpret_cast<BYTE*>(wideData_.data()), &size);
        if (status == ERROR_MORE_DATA) {
            wideData_.resize(std::max<size_t>(size, wideData_.size() * 2));
            continue;
        }
        return status == ERROR_SUCCESS && type == type_ && size == converted_.size() * 2 &&
               std::equal(wideData_.begin(), wideData_.begin() + size,
                          reinterpret_cast<const char*>(converted_.data()));
    }
    return false;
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
