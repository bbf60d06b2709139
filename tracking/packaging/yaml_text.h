#pragma once
// YAML scalars as the manifests write them.

#include <string>

namespace tracking::packaging {

// `text` (process code page) as a YAML scalar in UTF-8: plain when YAML reads
// it back as the same string, else double-quoted with JSON's escapes (which
// YAML's double-quoted style shares).
std::string YamlScalar(const std::string& text);

}  // namespace tracking::packaging
