// Values that a picture's short text does not hold, changed by an install
// between `sentrix-cli before` and `sentrix-cli after --undo-reg` (the
// undo file asked for by either): a value named @ beside the default value,
// DWORDs of 3 and 8 bytes, strings with a line break, of odd byte length,
// without their closing NUL or with an unpaired surrogate, a type number
// over 255 and a name with a line break. The report lists each change;
// regedit /s of the undo file gives each value back exactly (its bytes, and
// its lines in our own pictures), or the file names it in a ';' gap line and
// `after` says how many gaps the file has.

#include "core/handles.h"
#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/sample_installer_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wine_font_branches.h"
#include "tests/undo/regedit_run.h"
#include "tracking/settings/settings_key.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using testsupport::ProgramRun;
using Lines = std::vector<std::string>;

const std::string kSettings(tracking::kSettingsKeyPath);

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

ProgramRun Cli(const std::string& arguments) {
    return testsupport::RunProgram(Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " " +
                                   arguments);
}

// The sample installer's odd values: the registry's name, the name our
// pictures and report give it, and whether the undo file leaves it as a gap
// without and with the before-phase's full data. The 8-bit registry calls
// cannot read the odd-length string and the surrogate exactly, the registry
// editor adds a NUL to a string that lacks one, and a name with a line break
// cannot be given again: gaps either way.
struct OddValue {
    std::wstring name;
    std::string pictureName;
    bool gapWithoutFullData;
    bool gapWithFullData;
};
const OddValue kOddValues[] = {
    {L"", "@", false, false},
    {L"@", "\"@\"", false, false},
    {L"Dword3", "Dword3", true, false},
    {L"Dword8", "Dword8", true, false},
    {L"Lines", "Lines", true, false},
    {L"Odd length", "Odd length", true, true},
    {L"No NUL", "No NUL", true, true},
    {L"Surrogate", "Surrogate", true, true},
    {L"Big type", "Big type", true, false},
    {L"Name\nbreak", "Name break", true, true},
};

// Every value of a key as the registry keeps it: type and bytes by name.
using RawValues = std::map<std::wstring, std::pair<DWORD, std::string>>;

RawValues ReadRaw(const std::string& path) {
    core::RegKey key;
    RawValues values;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.Receive()) !=
        ERROR_SUCCESS)
        return values;
    std::vector<wchar_t> name(16384);
    std::vector<char> data(1 << 16);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (::RegEnumValueW(key.Get(), i, name.data(), &nameLength, nullptr, &type,
                            reinterpret_cast<BYTE*>(data.data()), &dataLength) != ERROR_SUCCESS)
            break;
        values[std::wstring(name.data(), nameLength)] = {type,
                                                         std::string(data.data(), dataLength)};
    }
    return values;
}

using testsupport::RegFileLines;

// The value lines (name line and data line) of one key in a picture, by name.
std::map<std::string, std::string> PictureValues(const std::string& picture,
                                                 const std::string& keyPath) {
    const Lines branch = testsupport::BranchLines(
        testsupport::SplitCrLfLines(testsupport::ReadFileBytes(picture)), keyPath);
    std::map<std::string, std::string> values;
    for (size_t i = 1; i + 1 < branch.size() && branch[i][1] != '0'; i += 2)
        values[branch[i].substr(2)] = branch[i] + "\n" + branch[i + 1];
    return values;
}

class OddValues : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettings.c_str());
        ASSERT_TRUE(::CreateDirectoryA(watched.c_str(), nullptr));
    }
    void TearDown() override {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, regPath.c_str());
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettings.c_str());
    }

    std::string Installer() const {
        return "--reg " + Quoted("HKLM\\" + regPath) + " --odd-values";
    }

    testsupport::TempDir dir;
    const std::string watched = dir / "watched";
    const std::string regPath = testsupport::TestKeyName("odd");
    const std::string oddKey = regPath + "\\Odd";
    const std::string undo = dir / "undo.reg";
};

TEST_P(OddValues, AreReportedAndComeBackExactlyOrAsNamedGaps) {
    const bool undoAtBefore = GetParam();
    testsupport::RunSampleInstaller("--prepare " + Installer());
    const RawValues before = ReadRaw(oddKey);
    ASSERT_EQ(before.size(), std::size(kOddValues));
    ASSERT_EQ(Cli("record-registry " + Quoted(dir / "BEFORE.REG")).exitCode, 0u);

    const std::string report = dir / "odd.rpt";
    const ProgramRun start = Cli(
        "before --no-ini --watch " + Quoted(watched) + " " + testsupport::IgnoreOptionsUnderWine() +
        " --report " + Quoted(report) + (undoAtBefore ? " --undo-reg " + Quoted(undo) : ""));
    ASSERT_EQ(start.exitCode, 0u) << start.err;
    testsupport::RunSampleInstaller(Installer());
    const RawValues after = ReadRaw(oddKey);
    const ProgramRun end = Cli(undoAtBefore ? "after" : "after --undo-reg " + Quoted(undo));
    ASSERT_EQ(end.exitCode, 0u) << end.err;

    // Every change is in the report, the default value and the value named @ apart.
    const Lines lines = testsupport::SplitCrLfLines(testsupport::ReadFileBytes(report));
    auto has = [&lines](const std::string& wanted) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(wanted, 0) == 0; });
    };
    EXPECT_TRUE(has("Value \"@\": from \"default before\" to \"default after\""));
    EXPECT_TRUE(has("Value \"\"@\"\": from \"named before\" to \"named after\""));
    for (const OddValue& odd : kOddValues)
        EXPECT_TRUE(has("Value \"" + odd.pictureName + "\": ")) << odd.pictureName;

    // The gaps: named in the file, counted by `after`.
    const std::string keyInPicture =
        testsupport::StoredKeyPath(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", oddKey);
    std::set<std::string> gaps;
    for (const std::string& line : RegFileLines(undo)) {
        const std::string head = "; " + keyInPicture + "\\";
        if (line.rfind(head, 0) == 0)
            gaps.insert(line.substr(head.size(), line.find(": ") - head.size()));
    }
    std::set<std::string> wantedGaps;
    for (const OddValue& odd : kOddValues)
        if (undoAtBefore ? odd.gapWithFullData : odd.gapWithoutFullData)
            wantedGaps.insert(odd.pictureName);
    EXPECT_EQ(gaps, wantedGaps);
    EXPECT_NE(end.err.find(undo + ": " + std::to_string(wantedGaps.size()) + " gaps: "),
              std::string::npos)
        << end.err;

    // regedit /s: each value back exactly, or as the install left it when it is a gap.
    undotest::ImportWithRegedit(undo);
    const RawValues undone = ReadRaw(oddKey);
    ASSERT_EQ(undone.size(), before.size());
    for (const OddValue& odd : kOddValues) {
        const bool gap = wantedGaps.count(odd.pictureName) != 0;
        EXPECT_EQ(undone.at(odd.name), (gap ? after : before).at(odd.name)) << odd.pictureName;
    }
    // Our own pictures say the same, name and data lines alike.
    ASSERT_EQ(Cli("record-registry " + Quoted(dir / "UNDONE.REG")).exitCode, 0u);
    std::map<std::string, std::string> wanted = PictureValues(dir / "BEFORE.REG", keyInPicture);
    std::map<std::string, std::string> got = PictureValues(dir / "UNDONE.REG", keyInPicture);
    ASSERT_EQ(wanted.size(), std::size(kOddValues));
    for (const std::string& gap : wantedGaps) wanted.erase(gap), got.erase(gap);
    EXPECT_EQ(got, wanted);
}

INSTANTIATE_TEST_SUITE_P(UndoAskedAtAfterOrBefore, OddValues, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UndoAskedAtBefore" : "UndoAskedAtAfter";
                         });

}  // namespace
