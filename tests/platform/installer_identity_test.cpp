// The installer's identity read from real files: the sample installer, this
// test program (which holds the installer markers' parts as texts of its
// own), NSIS installers on both stub machines, wixl packages for x86 and x64,
// a DOS program and a batch file; and the file an install program line names,
// msiexec's package among them.

#include "tracking/platform/installer_identity.h"

#include "tests/platform/exe_fixtures.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/undo/other_sha256.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct KindCase {
    std::string path;
    const char* kind;
    const char* machine;  // "" when none is named
    const char* productCode = "";
    const char* upgradeCode = "";
    const char* productVersion = "";
};

void ExpectIdentity(const KindCase& c) {
    SCOPED_TRACE(c.path);
    const tracking::InstallerIdentity identity = tracking::IdentifyInstallerFile(c.path);
    EXPECT_EQ(identity.path, c.path);
    EXPECT_EQ(identity.kind, c.kind);
    EXPECT_EQ(identity.machine, c.machine);
    EXPECT_EQ(identity.productCode, c.productCode);
    EXPECT_EQ(identity.upgradeCode, c.upgradeCode);
    EXPECT_EQ(identity.productVersion, c.productVersion);
    EXPECT_EQ(identity.sha256, undotest::OtherSha256(c.path));
}

bool Built(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether the build had the tool that makes this fixture: where it did, a
// missing fixture is a fault of the build or of the test's folder, not a
// reason to skip.
bool ToolWasThere(const std::string& path) {
#ifdef SENTRIX_NSIS_PROBES
    if (path.ends_with(".exe")) return true;
#endif
#ifdef SENTRIX_MSI_PROBES
    if (path.ends_with(".msi")) return true;
#endif
    return false;
}

constexpr const char* kProductCode = "{5D0B6C3E-8F21-4A7B-9C4D-2E6F1A3B5C7D}";
constexpr const char* kUpgradeCode = "{9A8B7C6D-5E4F-4321-8765-0FEDCBA98765}";

TEST(InstallerIdentity, KindAndMachineOfRealFiles) {
    testsupport::ExeFixtures fixtures;
    std::vector<KindCase> cases = {
        {testsupport::BuiltProgram("sample_installer.exe"), "exe", "x64"},
        {fixtures.PathOf("win64.exe"), "exe", "x64"},  // this program
        {fixtures.PathOf("dosprog.exe"), "exe", ""},
        {fixtures.PathOf("install.bat"), "exe", "neutral"},
    };
    const std::vector<KindCase> tooled = {
        {testsupport::BuiltProgram("identity-probe-x86-unicode.exe"), "nullsoft", "x86"},
        {testsupport::BuiltProgram("identity-probe-amd64-unicode.exe"), "nullsoft", "x64"},
        {testsupport::BuiltProgram("identity-probe-x86.msi"), "wix", "x86", kProductCode,
         kUpgradeCode, "2.5.1"},
        {testsupport::BuiltProgram("identity-probe-x64.msi"), "wix", "x64", kProductCode,
         kUpgradeCode, "2.5.1"},
    };
    std::vector<std::string> missing;
    for (const KindCase& c : tooled) {
        if (Built(c.path))
            cases.push_back(c);
        else if (ToolWasThere(c.path))
            ADD_FAILURE() << c.path << " was built but is not there";
        else
            missing.push_back(c.path);
    }
    for (const KindCase& c : cases) ExpectIdentity(c);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) names += " " + name;
        GTEST_SKIP() << "not built (makensis or wixl missing):" << names;
    }
}

TEST(InstallerIdentity, PackageAsTheFileOfMsiexecLines) {
    const std::string built = testsupport::BuiltProgram("identity-probe-x86.msi");
    if (!Built(built)) {
        ASSERT_FALSE(ToolWasThere(built)) << built << " was built but is not there";
        GTEST_SKIP() << built << " is built only where wixl is installed";
    }
    testsupport::TempDir dir;
    const std::string folder = dir / "with blank";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const std::string package = folder + "\\probe.msi";
    ASSERT_TRUE(::CopyFileA(built.c_str(), package.c_str(), FALSE));
    const std::string batch = dir / "setup.bat";
    testsupport::WriteFileBytes(batch, "@echo off\r\n");
    char system[MAX_PATH];
    ASSERT_GT(::GetSystemDirectoryA(system, MAX_PATH), 0u);
    const std::string msiexec = std::string(system) + "\\msiexec.exe";

    // The current folder is the package's for the bare name, and given back
    // before the folder goes.
    struct CurrentFolder {
        char previous[MAX_PATH] = {};
        CurrentFolder() { ::GetCurrentDirectoryA(MAX_PATH, previous); }
        ~CurrentFolder() { ::SetCurrentDirectoryA(previous); }
    } restore;
    ASSERT_TRUE(::SetCurrentDirectoryA(folder.c_str()));
    struct Case {
        std::string program, parameters, file;  // file: "" when none is read
    };
    const Case cases[] = {
        {msiexec, "/qn /I \"" + package + "\"", package},
        {"\"" + msiexec + "\"", "/package \"" + package + "\" /qn", package},
        {"MSIEXEC.EXE", "-i probe.msi ALLUSERS=1", package},  // from the current folder
        {msiexec, "/x \"" + package + "\" /qn", msiexec},     // not an install
        {"\"" + batch + "\"", "", batch},
        {dir / "no-such-setup.exe", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.parameters);
        const std::optional<tracking::InstallerIdentity> identity =
            tracking::ReadInstallerIdentity(c.program, c.parameters);
        if (c.file.empty()) {
            EXPECT_FALSE(identity.has_value());
            continue;
        }
        ASSERT_TRUE(identity.has_value());
        EXPECT_EQ(::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, identity->path.c_str(), -1,
                                   c.file.c_str(), -1),
                  CSTR_EQUAL)
            << identity->path;
        EXPECT_EQ(identity->kind, c.file == package ? "wix" : "exe");
    }
}

}  // namespace
