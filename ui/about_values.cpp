/*
 * Gathers machine facts from the registry and system calls and shapes them into display text.
 * Registry reads go through OpenMachineKey and, for values, ReadString; a failure yields an empty
 * key or empty text instead of an exception, so callers go on to a fallback or a blank. The
 * formatting functions work on figures passed in.
 */
#include "ui/about_values.h"

#include "core/handles.h"
#include "core/text.h"

#include <vector>

namespace ui {
namespace {

// A key path below HKEY_LOCAL_MACHINE written with a leading backslash.
std::string Relative(const std::string& path) {
    // Registry calls take a subkey path without a leading backslash. One is removed, so
    // "\hardware\X" and "hardware\X" open the same key.
    return path.starts_with('\\') ? path.substr(1) : path;
}

core::RegKey OpenMachineKey(const std::string& path) {
    core::RegKey key;
    // Read rights only: all-access is refused to every user who is not an
    // administrator, and reading is all the box does.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, Relative(path).c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS)
        key.Release();
    return key;
}

// Asks for the type and size first, then for the data. Values that are not text give "", and
// REG_EXPAND_SZ text is returned with its variables unexpanded.
std::string ReadString(HKEY key, const char* name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return "";
    if (type != REG_SZ && type != REG_EXPAND_SZ) return "";
    // Registry text may be stored without its closing null. The extra zero byte ends it in that
    // case: 5 stored bytes get a buffer of 6.
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS)
        return "";
    return std::string(data.data());
}

const char* ArchitectureName(WORD architecture) {
    switch (architecture) {
        case PROCESSOR_ARCHITECTURE_INTEL:
            return "x86";
        case PROCESSOR_ARCHITECTURE_AMD64:
            return "x64";
        case PROCESSOR_ARCHITECTURE_ARM:
            return "ARM";
        case PROCESSOR_ARCHITECTURE_ARM64:
            return "ARM64";
        case PROCESSOR_ARCHITECTURE_IA64:
            return "Itanium";
        default:
            return nullptr;
    }
}

}  // namespace

// The three old types win over any registry name. Otherwise a name of blanks counts as missing:
// type 8664 with "  " and the AMD64 architecture gives "x64".
std::string ProcessorName(DWORD type, const std::string& registryName, WORD architecture) {
    switch (type) {
        case 386:
            return "80386";
        case 486:
            return "80486";
        case 586:
            return "Pentium";
    }
    if (std::string name(core::TrimBlanks(registryName)); !name.empty()) return name;
    if (const char* arch = ArchitectureName(architecture)) return arch;
    return "Unknown (" + std::to_string(type) + ")";
}

std::string ProcessorName() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    std::string name;
    // If the key or value is missing, the name stays empty and the architecture's name is used.
    if (auto key = OpenMachineKey("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"))
        name = ReadString(key.Get(), "ProcessorNameString");
    return ProcessorName(info.dwProcessorType, name, info.wProcessorArchitecture);
}

// The key's presence is the whole answer; no value in it is read.
bool HasMathCoprocessor() {
    return static_cast<bool>(
        OpenMachineKey("\\hardware\\DESCRIPTION\\System\\FloatingPointProcessor"));
}

std::string MemoryKbText(std::uint64_t totalBytes) {
    // Digits in groups of three with the user's thousands separator, in the
    // process code page (a separator such as a narrow no-break space is not
    // ASCII).
    std::string digits = std::to_string(totalBytes / 1024);
    char thousand[16] = ",";
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND | LOCALE_USE_CP_ACP, thousand,
                       sizeof(thousand)) == 0) {
        thousand[0] = ',';
        thousand[1] = '\0';
    }
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 67108864 bytes are
        // 65536 KB, and at i = 2 three digits are left, giving "65,536". The i > 0 test keeps
        // "131072" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += thousand;
        grouped += digits[i];
    }
    return grouped + " KB";
}

std::string MemoryLoadText(unsigned load) {
    return std::to_string(load) + "% Load";
}

RegisteredOwner ReadRegisteredOwner(const std::string& versionKeyPath) {
    RegisteredOwner result;
    core::RegKey key = OpenMachineKey(versionKeyPath);
    if (!key) return result;
    // Tells a key that could not be opened from one whose values are empty.
    result.keyOpened = true;
    result.owner = ReadString(key.Get(), "RegisteredOwner");
    result.organization = ReadString(key.Get(), "RegisteredOrganization");
    result.productId = ReadString(key.Get(), "ProductID");
    return result;
}

}  // namespace ui
