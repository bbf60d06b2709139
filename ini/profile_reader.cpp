#include "ini/profile_reader.h"

#include <windows.h>

#include <string_view>

namespace ini {
namespace {

constexpr DWORD kNameListBytes = 8192;
constexpr DWORD kValueBytes = 1024;

// A list comes back as names each ended by NUL; the count covers the names
// and their NULs. A list cut by the buffer ends in a cut name, kept as cut.
std::vector<std::string> SplitNameList(std::string_view list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\0', start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start) names.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::vector<std::string> NameList(const char* section, const std::string& iniPath) {
    std::string buffer(kNameListBytes, '\0');
    DWORD length = ::GetPrivateProfileStringA(section, nullptr, "", buffer.data(), kNameListBytes,
                                              iniPath.c_str());
    return SplitNameList(std::string_view(buffer.data(), length));
}

}  // namespace

std::vector<std::string> ProfileSectionNames(const std::string& iniPath) {
    return NameList(nullptr, iniPath);
}

std::vector<std::string> ProfileKeyNames(const std::string& iniPath, const std::string& section) {
    return NameList(section.c_str(), iniPath);
}

std::string ProfileValue(const std::string& iniPath, const std::string& section,
                         const std::string& key) {
    char buffer[kValueBytes];
    DWORD length = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer, kValueBytes,
                                              iniPath.c_str());
    return std::string(buffer, length);
}

}  // namespace ini
