// Registry workload for the benchmark, below HKEY_LOCAL_MACHINE\SOFTWARE\SentrixBench:
//   regbench-generate create N   a branch of N keys (fan-out 10, depth up to 6),
//                                five values a key of mixed types and sizes
//   regbench-generate install N  an "install": adds, deletes and changes about
//                                1% of the keys and values
//   regbench-generate remove     deletes the branch

#include "core/handles.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Relative to HKEY_LOCAL_MACHINE, which each registry call passes beside it; KeyPath(0) is this
// branch key itself.
constexpr const char* kBranch = "SOFTWARE\\SentrixBench";
constexpr unsigned kFanOut = 10;

// Key k's parent is (k - 1) / 10, so the branch is a tree of fan-out 10.
std::string KeyPath(unsigned k) {
    // Built from the leaf upwards, so each step puts its name in front. For k = 37: "\Node-37",
    // then k = 36 / 10 = 3 gives "\Node-3-Cfg" before it, then k = 2 / 10 = 0 ends the loop. The
    // suffix depends on k alone, so a key gets the same path in create and install.
    std::string path;
    while (k != 0) {
        path = "\\Node-" + std::to_string(k) + (k % 3 == 0 ? "-Cfg" : "") + path;
        k = (k - 1) / kFanOut;
    }
    return kBranch + path;
}

// Mostly small, now and then large: 90% 4-64 bytes, 9% up to 1 KB, 1% up to 40,000.
size_t BinarySize(std::mt19937& random) {
    unsigned band = random() % 100;
    // Each modulus is one more than the width of its band, so both ends can occur: 4 + 60 = 64
    // here, 64 + 960 = 1024 and 1024 + 38976 = 40000 below.
    if (band < 90) return 4 + random() % 61;
    if (band < 99) return 64 + random() % 961;
    return 1024 + random() % (40000 - 1024 + 1);
}

// Stores exactly data.size() bytes, so callers must put the closing nul of a string type into
// `data` themselves.
void SetValue(HKEY key, const char* name, DWORD type, const std::string& data) {
    ::RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                     static_cast<DWORD>(data.size()));
}

std::string Text(std::mt19937& random, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + random() % 26);
    return text;
}

// Name, Count and Data go to every key; k % 4 picks the two other values, which brings the count
// to five. Every draw moves the shared generator on, so adding or removing one changes all data
// written after it.
void WriteValues(HKEY key, unsigned k, std::mt19937& random) {
    SetValue(key, "Name", REG_SZ, "Component " + std::to_string(k) + '\0');
    DWORD count = random();
    SetValue(key, "Count", REG_DWORD, std::string(reinterpret_cast<char*>(&count), 4));
    std::string binary(BinarySize(random), '\0');
    for (char& byte : binary) byte = static_cast<char>(random());
    SetValue(key, "Data", REG_BINARY, binary);
    switch (k % 4) {
        case 0:
            SetValue(key, "Description", REG_SZ, Text(random, 256 + random() % 345) + '\0');
            // The length is given because a plain literal would end at its first nul: 4 + 4 + 6
            // bytes for the three strings and 1 for the nul that closes the list make 15.
            SetValue(key, "List", REG_MULTI_SZ, std::string("one\0two\0three\0\0", 15));
            break;
        case 1:
            SetValue(key, "Path", REG_EXPAND_SZ,
                     "%ProgramFiles%\\Bench\\" + Text(random, 12) + '\0');
            // One random byte repeated eight times, the size of a QWORD.
            SetValue(key, "Stamp", REG_QWORD, std::string(8, static_cast<char>(random())));
            break;
        case 2:
            SetValue(key, "List", REG_MULTI_SZ,
                     Text(random, 20) + '\0' + Text(random, 9) + '\0' + '\0');
            // Read with the high byte first, 00 00 01 00 is 256.
            SetValue(key, "Flags", REG_DWORD_BIG_ENDIAN, std::string("\0\0\1\0", 4));
            break;
        default:
            SetValue(key, "Description", REG_SZ, Text(random, 40) + '\0');
            SetValue(key, "Path", REG_EXPAND_SZ, "%SystemRoot%\\" + Text(random, 8) + '\0');
            break;
    }
}

bool CreateKey(unsigned k, std::mt19937& random) {
    core::RegKey key;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, KeyPath(k).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                          nullptr, key.Receive(), nullptr) != ERROR_SUCCESS) {
        return false;
    }
    WriteValues(key.Get(), k, random);
    return true;
}

// Starts from a deleted branch and a fixed seed, so that the same N gives the same workload. Keys
// are numbered 0 to N - 1 with the branch key counted, and a parent's number is below its child's,
// so ascending order creates parents first. The first failure stops it and leaves the keys made so
// far.
int Create(unsigned keys) {
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kBranch);
    std::mt19937 random(12345);
    for (unsigned k = 0; k < keys; ++k) {
        if (!CreateKey(k, random)) {
            std::fprintf(stderr, "cannot create key %u\n", k);
            return 1;
        }
    }
    std::printf("created %u keys\n", keys);
    return 0;
}

// About 1% of the keys: a third get new subkeys, a third lose their branch
// (mostly leaves), a third have a value changed, added or deleted.
int Install(unsigned keys) {
    std::mt19937 random(777);
    // Rounds down: 1000 keys give 10 steps, of which 4 add, 3 delete and 3 change; below 100 keys
    // nothing is touched.
    unsigned touched = keys / 100;
    unsigned added = 0, deleted = 0, changed = 0;
    for (unsigned i = 0; i < touched; ++i) {
        // Gives 1 to keys - 1, never the branch key, and needs keys > 1 for the modulus. The same
        // key may come up twice, or lie in a branch deleted earlier.
        unsigned k = 1 + random() % (keys - 1);
        switch (i % 3) {
            case 0: {
                core::RegKey key;
                std::string path = KeyPath(k) + "\\Installed-" + std::to_string(i);
                if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, key.Receive(),
                                      nullptr) == ERROR_SUCCESS) {
                    WriteValues(key.Get(), k, random);
                    ++added;
                }
            } break;
            case 1:
                // Fails for a key that an earlier step took away, which is then not counted.
                if (::RegDeleteTreeA(HKEY_LOCAL_MACHINE, KeyPath(k).c_str()) == ERROR_SUCCESS) {
                    ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, KeyPath(k).c_str());
                    ++deleted;
                }
                break;
            default: {
                core::RegKey key;
                if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, KeyPath(k).c_str(), 0, KEY_ALL_ACCESS,
                                    key.Receive()) != ERROR_SUCCESS) {
                    // Leaves the switch, not the loop: a key already deleted is passed over and
                    // the next step follows.
                    break;
                }
                DWORD count = random();
                SetValue(key.Get(), "Count", REG_DWORD,
                         std::string(reinterpret_cast<char*>(&count), 4));
                // The nul is added as a one-character string, since one written inside the literal
                // would be lost.
                SetValue(key.Get(), "Version", REG_SZ,
                         "added by the install" + std::string(1, '\0'));
                ::RegDeleteValueA(key.Get(), "Data");
                ++changed;
            }
        }
    }
    std::printf("install: %u keys added below, %u branches deleted, %u keys changed\n", added,
                deleted, changed);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    // A missing or non-numeric N becomes 0, which both create and install turn down, so it ends at
    // the usage line.
    unsigned keys = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 0;
    if (mode == "create" && keys > 0) return Create(keys);
    if (mode == "install" && keys > 1) return Install(keys);
    if (mode == "remove") {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, kBranch);
        ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, kBranch);
        return 0;
    }
    std::fprintf(stderr, "usage: regbench-generate create N | install N | remove\n");
    return 2;
}
