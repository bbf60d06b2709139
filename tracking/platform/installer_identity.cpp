#include "tracking/platform/installer_identity.h"

#include "core/file_exists.h"
#include "core/file_hash.h"
#include "core/io_error.h"
#include "core/text.h"
#include "tracking/platform/launcher.h"
#include "tracking/platform/installer_kind.h"

#include <windows.h>

#include <vector>

namespace tracking {
namespace {

// The words of a command line's parameters, split at blanks outside double
// quotes, the quotes left out.
std::vector<std::string> ParameterWords(const std::string& parameters) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : parameters) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool IsMsiexec(const std::string& program) {
    const std::string_view name = core::FileNamePart(core::WithoutQuotes(program));
    return core::AsciiEqualNoCase(name, "msiexec") || core::AsciiEqualNoCase(name, "msiexec.exe");
}

// The package msiexec installs: the word after /i or /package (either with
// "-" too, any case); empty when the line installs none.
std::string MsiexecPackage(const std::string& parameters) {
    const std::vector<std::string> words = ParameterWords(parameters);
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) continue;
        const std::string_view option = std::string_view(word).substr(1);
        if (core::AsciiEqualNoCase(option, "i") || core::AsciiEqualNoCase(option, "package"))
            return words[i + 1];
    }
    return {};
}

std::string FullPath(const std::string& name) {
    char buffer[MAX_PATH * 4];
    const DWORD length = ::GetFullPathNameA(name.c_str(), sizeof buffer, buffer, nullptr);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : name;
}

bool NamesFolder(const std::string& name) {
    return name.find_first_of("\\/:") != std::string::npos;
}

// The file a program name starts: a name with a folder as it stands, a bare
// name where the system looks for a program to start (".exe" added when it
// has no extension).
std::string ProgramFile(const std::string& program) {
    const std::string name = core::WithoutQuotes(program);
    if (NamesFolder(name)) return FullPath(name);
    char buffer[MAX_PATH * 4];
    const DWORD length = ::SearchPathA(nullptr, name.c_str(), ".exe", sizeof buffer, buffer, nullptr);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : FullPath(name);
}

// A drive-qualified name, or one from the root of a drive or a share.
bool IsRooted(const std::string& name) {
    return (name.size() > 1 && name[1] == ':') ||
           (!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

// A package named on msiexec's line, found from the folder msiexec starts in.
std::string PackageFile(const std::string& program, const std::string& package) {
    const std::string folder = LaunchFolder(program);
    if (folder.empty() || IsRooted(package)) return FullPath(package);
    return FullPath(core::WithTrailingBackslash(folder) + package);
}

}  // namespace

InstallerIdentity IdentifyInstallerFile(const std::string& path) {
    InstallerIdentity identity;
    identity.path = path;
    ReadInstallerKind(path, identity);
    identity.sha256 = core::FileSha256(path);
    return identity;
}

std::optional<InstallerIdentity> ReadInstallerIdentity(const std::string& program,
                                                       const std::string& parameters) {
    if (core::WithoutQuotes(program).empty()) return std::nullopt;
    std::string file = ProgramFile(program);
    if (IsMsiexec(program)) {
        const std::string package = MsiexecPackage(parameters);
        if (!package.empty()) file = PackageFile(program, package);
    }
    if (!core::IsExistingFile(file)) return std::nullopt;
    try {
        return IdentifyInstallerFile(file);
    } catch (const core::IoError&) {
        return std::nullopt;  // unreadable: the run goes on without it
    }
}

}  // namespace tracking
