// The floor of a registry recording: walks both roots with RegEnumKeyExA and
// RegEnumValueA, reading every value's data, and does nothing else. Prints the
// numbers of keys and values it saw.

#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

struct Totals {
    unsigned long long keys = 0;
    unsigned long long values = 0;
};

std::vector<char> gData(64 * 1024 + 4096);

void Walk(HKEY key, Totals& totals) {
    ++totals.keys;
    char name[16384 * 3 + 1];
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD dataLength = static_cast<DWORD>(gData.size());
        LSTATUS status = ::RegEnumValueA(key, index, name, &nameLength, nullptr, &type,
                                         reinterpret_cast<BYTE*>(gData.data()), &dataLength);
        // Some of Wine's special keys answer every index with an error.
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) break;
        ++totals.values;
    }
    for (DWORD index = 0;; ++index) {
        char subkeyName[1024];
        DWORD length = sizeof subkeyName;
        LSTATUS status =
            ::RegEnumKeyExA(key, index, subkeyName, &length, nullptr, nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS) break;
        HKEY subkey;
        if (::RegOpenKeyExA(key, subkeyName, 0, KEY_READ, &subkey) != ERROR_SUCCESS) continue;
        Walk(subkey, totals);
        ::RegCloseKey(subkey);
    }
}

}  // namespace

int main() {
    Totals totals;
    Walk(HKEY_USERS, totals);
    Walk(HKEY_LOCAL_MACHINE, totals);
    std::printf("%llu keys, %llu values\n", totals.keys, totals.values);
    return 0;
}
