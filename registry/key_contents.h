#pragma once
// Reading what one open key holds, with as few registry calls as the API
// allows: one count query, then one call per value (data included) and one
// per subkey name. Buffers are kept between keys.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

struct KeyCounts {
    DWORD subkeys = 0;
    DWORD values = 0;
    bool known = false;  // false when the key could not be asked: list until the end
};

// The key's numbers of subkeys and values (one registry call).
KeyCounts QueryCounts(HKEY key);

enum class ListStep {
    Read,     // the entry at this index was read
    Skipped,  // the entry at this index could not be read
    End,      // no entry at this index
};

class ValueReader {
public:
    ValueReader();

    // Reads the name, type and data of the value at `index`.
    ListStep Read(HKEY key, DWORD index);

    const std::string& Name() const { return name_; }
    uint32_t Type() const { return type_; }
    // The data's size in bytes: Data().size(), or 0 when the data failed.
    size_t Size() const { return size_; }
    std::string_view Data() const { return {oversized_ ? whole_.data() : data_.get(), size_}; }
    // The data could not be read (its data text stays empty).
    bool DataFailed() const { return dataFailed_; }
    // For string data just read: whether the 8-bit form, turned back into
    // UTF-16, is the registry's data byte for byte. An odd byte count, an
    // unpaired surrogate or a character the code page lacks is not; nor is a
    // value that cannot be found again by its 8-bit name. One more registry
    // call.
    bool StringRoundTrips(HKEY key);

private:
    ListStep ReadOversized(HKEY key, DWORD index, DWORD firstSize);
    bool ReadWhole(HKEY key, DWORD size);

    // Left uninitialised: a page is only brought in when a name or data reaches it.
    std::unique_ptr<char[]> nameBuffer_;
    std::unique_ptr<char[]> data_;
    // Data that outgrew data_, read on its own; kept between values.
    std::vector<char> whole_;
    // The UTF-16 forms of the name and string data, for StringRoundTrips.
    std::wstring wideName_;
    std::vector<char> wideData_;
    std::wstring converted_;
    bool oversized_ = false;
    std::string name_;
    uint32_t type_ = 0;
    size_t size_ = 0;
    bool dataFailed_ = false;
};

// Reads the name of the subkey at `index` into `name`.
ListStep ReadSubkeyName(HKEY key, DWORD index, std::string& name);

}  // namespace registry
