#include "tracking/packaging/yaml_text.h"

#include "core/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>

namespace tracking::packaging {
namespace {

// Words YAML 1.1 readers take as booleans or null.
bool IsReservedWord(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    static constexpr std::array kWords = {"true", "false", "yes", "no",   "on",
                                          "off",  "y",     "n",   "null", "~"};
    return std::find(kWords.begin(), kWords.end(), text) != kWords.end();
}

// A plain scalar begins with a letter and holds only letters, digits and a
// few marks that never start a YAML construct in the middle of a word; a
// number ("1.0") would be read as one, so it is quoted.
bool IsPlain(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    const bool safe = std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '+' || c == '/';
    });
    return safe && !IsReservedWord(text);
}

}  // namespace

std::string YamlScalar(const std::string& text) {
    const std::string utf8 = core::ToUtf8(text);
    if (IsPlain(utf8)) return utf8;
    return nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tracking::packaging
