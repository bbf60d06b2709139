// The rules detect --check evaluates, over a registry key, folders and an
// Apps & features entry of the test's own, and the texts the manifest
// writes its values in.

#include "tracking/packaging/detection_check.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/packaging/detection_rules.h"
#include "tracking/packaging/winget_manifest.h"
#include "tracking/packaging/yaml_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using nlohmann::json;
using tracking::packaging::CheckDetectionRules;
using tracking::packaging::RuleError;

// Builds one registry rule with all its fields present. The comparison value is text even for an
// integer rule, and rules that only test existence pass "notConfigured" and an empty value.
json RegistryRule(const std::string& keyPath, const std::string& valueName,
                  const std::string& operation, const std::string& op, const std::string& value) {
    return {{"@odata.type", tracking::packaging::kRegistryRule},
            {"ruleType", "detection"},
            {"check32BitOn64System", false},
            {"keyPath", keyPath},
            {"valueName", valueName},
            {"operationType", operation},
            {"operator", op},
            {"comparisonValue", value}};
}

// Carries no operator or comparison value, so it can express only operations that need neither,
// such as "exists" and "doesNotExist".
json FileRule(const std::string& path, const std::string& name, const std::string& operation) {
    return {{"@odata.type", tracking::packaging::kFileSystemRule},
            {"ruleType", "detection"},
            {"path", path},
            {"fileOrFolderName", name},
            {"operationType", operation}};
}

// Evaluates one rule as a detection document of its own. A rule that cannot be evaluated throws
// RuleError through here instead of returning false.
bool Holds(const json& rule) {
    const auto results = CheckDetectionRules({{"rules", json::array({rule})}});
    EXPECT_EQ(results.size(), 1u);
    // EXPECT_EQ does not end the function, so the empty check keeps front() from being called on
    // an empty result.
    return !results.empty() && results.front().holds;
}

TEST(DetectionCheck, RegistryRulesCompareTheValueAsTheyName) {
    const std::string path = testsupport::TestKeyName("rules");
    testsupport::ScopedRegistryKey key(HKEY_CURRENT_USER, path);
    // An empty first argument puts the value on the key itself, which is the key that the rules
    // below name in keyPath.
    key.SetValue("", "Version", REG_SZ, "2.5.1");
    key.SetValue("", "Name", REG_SZ, "abc");
    const DWORD seven = 7;
    // A REG_DWORD is stored as its raw bytes, so the view covers the four bytes of the variable,
    // not the text "7".
    key.SetValue("", "Count", REG_DWORD,
                 std::string_view(reinterpret_cast<const char*>(&seven), sizeof seven));
    // Rules name the root key in text, while the fixture takes it as a handle; both must lead to
    // the same key.
    const std::string full = "HKEY_CURRENT_USER\\" + path;
    struct Case {
        std::string valueName, operation, op, value;
        bool holds;
    };
    // Versions compare part by part, with absent parts as zero: 2.5.1 is below 10.0 because 2 <
    // 10, and equals 2.5.1.0. A missing value is not version 0, so even "at least 0" fails for it;
    // only "doesNotExist" holds there. The last part of each row is the expected answer.
    const Case cases[] = {
        {"Version", "version", "greaterThanOrEqual", "2.5.1", true},
        {"Version", "version", "greaterThanOrEqual", "2.5.2", false},
        {"Version", "version", "greaterThan", "2.5", true},
        {"Version", "version", "lessThan", "10.0", true},  // numbers, not letters
        {"Version", "version", "equal", "2.5.1.0", true},
        {"Version", "version", "notEqual", "2.5.1", false},
        {"Missing", "version", "greaterThanOrEqual", "0", false},
        {"Name", "string", "equal", "abc", true},
        {"Name", "string", "equal", "abd", false},
        {"Count", "integer", "greaterThan", "6", true},
        {"Count", "integer", "lessThanOrEqual", "6", false},
        {"Version", "exists", "notConfigured", "", true},
        {"Missing", "exists", "notConfigured", "", false},
        {"Missing", "doesNotExist", "notConfigured", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Holds(RegistryRule(full, c.valueName, c.operation, c.op, c.value)), c.holds)
            << c.valueName << " " << c.operation << " " << c.op << " " << c.value;
    }
    // With an empty value name the rule asks about the key itself, so a key that is absent makes
    // "exists" false.
    EXPECT_FALSE(Holds(RegistryRule(full + "\\Missing", "", "exists", "notConfigured", "")));
    // The short root name must lead to the same key as the long one.
    EXPECT_TRUE(Holds(RegistryRule("HKCU\\" + path, "", "exists", "notConfigured", "")));
}

TEST(DetectionCheck, FileRulesExpandTheFolderVariables) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "app.exe", "MZ");
    char temp[MAX_PATH];
    ::GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
    // The next line cuts the value of TEMP off the front of the path by length alone, so the path
    // has to start with exactly that text, letter case included. Were TEMP set to another spelling
    // of the same folder, the cut would fall in the wrong place.
    ASSERT_EQ(dir.Path().rfind(temp, 0), 0u) << dir.Path() << " is not below %TEMP%";
    // With TEMP as C:\Temp and the folder C:\Temp\t1, this gives %TEMP%\t1, which leads to the
    // file only if the check expands the variable.
    const std::string viaVariable = "%TEMP%" + dir.Path().substr(std::string(temp).size());
    EXPECT_TRUE(Holds(FileRule(viaVariable, "app.exe", "exists")));
    EXPECT_FALSE(Holds(FileRule(viaVariable, "other.exe", "exists")));
    // The same folder without a variable, for the opposite operation: it holds for the absent file
    // and fails for the present one.
    EXPECT_TRUE(Holds(FileRule(dir.Path(), "other.exe", "doesNotExist")));
    EXPECT_FALSE(Holds(FileRule(dir.Path(), "app.exe", "doesNotExist")));
}

TEST(DetectionCheck, ProductCodeRulesReadTheProductsEntry) {
    // The process id makes the code differ between test programs running at the same time, so that
    // neither sees the other's entry.
    const std::string code =
        "{5A0C1E47-0000-4000-8000-" + std::to_string(::GetCurrentProcessId()) + "}";
    const json rule = {{"@odata.type", tracking::packaging::kProductCodeRule},
                       {"ruleType", "detection"},
                       {"productCode", code},
                       {"productVersionOperator", "greaterThanOrEqual"},
                       {"productVersion", "3.1.4"}};
    // Must come before the entry is created: a product that is not installed fails the rule,
    // whatever version it asks for.
    EXPECT_FALSE(Holds(rule)) << "no entry";
    {
        testsupport::ScopedRegistryKey entry(
            HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code);
        // Exactly the version asked for, the lowest that "greaterThanOrEqual" accepts; the 3.1.3
        // written over it below is one step too low.
        entry.SetValue("", "DisplayVersion", REG_SZ, "3.1.4");
        EXPECT_TRUE(Holds(rule));
        entry.SetValue("", "DisplayVersion", REG_SZ, "3.1.3");
        EXPECT_FALSE(Holds(rule));
    }
}

TEST(DetectionCheck, RulesItCannotEvaluateAreRefused) {
    // One reason for refusal in each row: a rule type with no evaluation here, a file operation
    // other than existence, an unknown root key, an unknown operator, and a registry rule without
    // its fields.
    const json unreadable[] = {
        {{"@odata.type", "#microsoft.graph.win32LobAppPowerShellScriptRule"}},
        FileRule("C:\\", "x.exe", "version"),
        RegistryRule("HKEY_NOWHERE\\Software", "", "exists", "notConfigured", ""),
        RegistryRule("HKCU\\Software", "x", "version", "almostEqual", "1"),
        {{"@odata.type", tracking::packaging::kRegistryRule}},
    };
    for (const json& rule : unreadable) {
        // Refusal has to be an exception: an answer of "does not hold" would look the same as a
        // program that is not installed.
        EXPECT_THROW(CheckDetectionRules(json::array({rule})), RuleError) << rule.dump();
    }
}

TEST(PackagingTexts, VersionsComparePartByPart) {
    using tracking::packaging::CompareVersions;
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {{"1.2.3", "1.2.3", 0}, {"1.2", "1.2.0.0", 0},  {"1.10", "1.9", 1},
                          {"2", "10", -1},       {"1.2.3", "1.2.4", -1}, {"", "0", 0}};
    for (const Case& c : cases) {
        const int got = CompareVersions(c.a, c.b);
        // Reduces the result to -1, 0 or 1, so only its sign matters: a result of 5 gives 1 - 0 =
        // 1, and -3 gives 0 - 1 = -1.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(PackagingTexts, PackageIdentifiersAndAddresses) {
    using tracking::packaging::IsInstallerUrl;
    using tracking::packaging::IsPackageIdentifier;
    EXPECT_TRUE(IsPackageIdentifier("Acme.Tool"));
    EXPECT_TRUE(IsPackageIdentifier("Acme.Tool.Beta"));
    // An identifier needs at least two parts joined by dots; the cases below refuse an empty part,
    // a space, a colon and a chain of nine parts.
    EXPECT_FALSE(IsPackageIdentifier("Tool"));
    EXPECT_FALSE(IsPackageIdentifier("Acme..Tool"));
    EXPECT_FALSE(IsPackageIdentifier("Acme.My Tool"));
    EXPECT_FALSE(IsPackageIdentifier("Acme.Tool:2"));
    EXPECT_FALSE(IsPackageIdentifier("A.B.C.D.E.F.G.H.I"));
    EXPECT_TRUE(IsInstallerUrl("https://example.com/setup.exe"));
    // The scheme is matched without regard to letter case, but only http and https count, and
    // something must follow the slashes.
    EXPECT_TRUE(IsInstallerUrl("HTTP://example.com/setup.exe"));
    EXPECT_FALSE(IsInstallerUrl("ftp://example.com/setup.exe"));
    EXPECT_FALSE(IsInstallerUrl("https://"));
}

TEST(PackagingTexts, YamlScalarsArePlainOnlyWhereYamlReadsThemBack) {
    using tracking::packaging::YamlScalar;
    struct Case {
        const char* text;
        const char* yaml;
    };
    // The expected texts are escaped twice, once for C++ and once for YAML: the folder row stands
    // for "%ProgramFiles%\\Acme" in the manifest, which YAML reads back with one backslash. "a: b"
    // needs quotes because a colon and a space would make it a key with a value, and empty text
    // because YAML would read nothing as null.
    const Case cases[] = {
        {"nullsoft", "nullsoft"},
        {"Acme.Tool", "Acme.Tool"},
        {"2.5.1", "\"2.5.1\""},  // starts like a number
        {"1.0", "\"1.0\""},      // would be a number
        {"yes", "\"yes\""},      // would be a boolean
        {"Null", "\"Null\""},    // would be null
        {"/S", "\"/S\""},        // starts with a mark
        {"Acme Tool", "\"Acme Tool\""},
        {"%ProgramFiles%\\Acme", "\"%ProgramFiles%\\\\Acme\""},
        {"a: b", "\"a: b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(YamlScalar(c.text), c.yaml) << c.text;
}

}  // namespace
