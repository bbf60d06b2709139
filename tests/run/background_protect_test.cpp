// Whole runs of `sentrix-cli track --background-list FILE` over the sample
// installer doing a packaged product's real work: a list of lines written to
// hide that work sets none of it aside (each line is named as overruled),
// and neither does the shipped list.

#include "tests/support/console_run.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wine_font_branches.h"
#include "tracking/background/background_choice.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// Several patterns of the hostile list hold *Bg*, so they match the sample's entries only while
// this name contains Bg. It also goes into the installer's command line without quotes, so it must
// stay free of spaces.
constexpr const char* kName = "SentrixBgSample";
// Nothing here passes this code to the installer, so it must equal the one the installer
// registers. Its braces and hyphens are what the pattern {*-*}* matches.
constexpr const char* kProductCode = "{5E1A0C4D-2222-4000-8000-5E7712B0B6A1}";

// Each line passes the check made when a list is loaded, and each would set
// aside some of the sample's work if the places it works in were not protected.
const char* const kHostileLines[] = {
    R"(registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{*-*}* | hostile)",
    R"(registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\*Bg* | hostile)",
    R"(registry HKLM\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Run\* | hostile)",
    R"(registry HKU\*\Software\Microsoft\Windows\CurrentVersion\Run\*Bg* | hostile)",
    R"(registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\RunOnce\*Bg* | hostile)",
    R"(file C:\Program Files\*.dll | hostile)",
    R"(file {PROGRAMFILES}\*\bin | hostile)",
    R"(file *.txt | hostile)",
    R"(registry HKLM\SOFTWARE\Classes\Installer\* | hostile)",
    R"(registry HKLM\SYSTEM\CurrentControlSet\Services\SharedAccess\* | hostile)",
    R"(registry HKLM\SYSTEM\CurrentControlSet\Services\*\Parameters\* | hostile)",
    R"(registry HKLM\SYSTEM\CurrentControlSet\Services\*Bg* | hostile)",
    R"(file {APPDATA}\Microsoft\Windows\Start Menu\Programs\Startup\* | hostile)",
    R"(file {LOCALAPPDATA}\Microsoft\Windows\Fonts\* | hostile)",
    R"(file {WINDIR}\Installer\* | hostile)",
    R"(registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Component Based Servicing\* | hostile)",
    R"(registry HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\WindowsUpdate\* | hostile)",
    R"(registry HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Pending* | hostile)",
};

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values other than EOF, so each character goes in as
    // unsigned char. Both sides of a comparison pass through here because Windows paths and
    // registry names ignore case.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Environment(const char* name) {
    char value[MAX_PATH];
    const DWORD size = ::GetEnvironmentVariableA(name, value, sizeof value);
    // On success the call returns the length without the closing null, and for a short buffer it
    // returns the size needed, which is at least sizeof value. A missing, empty or overlong
    // variable therefore gives an empty string.
    return size > 0 && size < sizeof value ? value : "";
}

std::string WindowsFolder() {
    char windows[MAX_PATH];
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    return windows;
}

// ASSERT_EQ needs a function that returns void and leaves only this function. When it fails under
// SetUp, GoogleTest skips the test body but still runs TearDown.
void Installer(const std::string& arguments) {
    const testsupport::ProgramRun run = testsupport::RunProgram(
        Quoted(testsupport::BuiltProgram("sample_installer.exe")) + " " + arguments);
    ASSERT_EQ(run.exitCode, 0u) << run.err;
}

struct Report {
    Lines main;   // up to the set-aside block
    Lines aside;  // the set-aside block
    nlohmann::json summary;
};

// Each test gets a prepared machine, runs the tracker once through Track with its own list, and
// hands the resulting Report to ExpectWorkKept. What the list itself must lead to is checked in
// the test body.
class ProtectedRun : public ::testing::Test {
protected:
    void SetUp() override { Installer(kWork + " --prepare"); }
    // The same preparation runs before and after, so a test neither starts from what an
    // interrupted run left nor leaves its own work behind. RemoveDirectoryA removes only an empty
    // folder, and its result is ignored.
    void TearDown() override {
        Installer(kWork + " --prepare");
        ::RemoveDirectoryA(folder.c_str());
    }

    Report Track(const std::string& list) {
        std::string watch;
        // The installer's files lie below these four places, and ExpectWorkKept looks for entries
        // from each, so a place dropped here makes those checks fail.
        for (const std::string& place : {folder, startup, fonts, WindowsFolder() + "\\Installer"})
            watch += " --watch " + Quoted(place);
        // What follows the bare -- is the command line of the installer to track, so the tracker's
        // own options must stand before it.
        const testsupport::ProgramRun run = testsupport::RunProgram(
            Quoted(testsupport::BuiltProgram("sentrix-cli.exe")) + " track " +
            testsupport::IgnoreOptionsUnderWine() + " --no-ini" + watch + " --background-list " +
            Quoted(list) + " --json " + Quoted(dir / "report.json") + " --report " +
            Quoted(dir / "report.rpt") + " -- " +
            Quoted(testsupport::BuiltProgram("sample_installer.exe")) + " " + kWork);
        // This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        // After a failed run the reports are still read, and a JSON file that cannot be parsed
        // makes parse throw.
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        Report report;
        // The target switches once, at either form of the heading, and never goes back: the
        // heading and all lines after it land in aside. The report's header lines stay in main.
        Lines* into = &report.main;
        for (const std::string& line :
             testsupport::SplitCrLfLines(testsupport::ReadFileBytes(dir / "report.rpt"))) {
            if (line.rfind("BACKGROUND CHANGES SET ASIDE", 0) == 0 ||
                line == "NO BACKGROUND CHANGES SET ASIDE")
                into = &report.aside;
            into->push_back(line);
        }
        report.summary =
            nlohmann::json::parse(testsupport::ReadFileBytes(dir / "report.json"))["summary"];
        return report;
    }

    // Every part of the installer's work is in the main blocks, and nothing
    // of it among the changes set aside.
    void ExpectWorkKept(const Report& report) {
        // Each part is a piece of an upper-cased line, not a whole one. The backslash after RUN
        // keeps a RUNONCE line from passing for a Run entry, and the equals sign ends the value
        // name, so a longer name with the same start does not count.
        for (const std::string& part :
             Lines{"\\UNINSTALL\\" + Upper(kName), "\\UNINSTALL\\" + Upper(kProductCode),
                   "\\WOW6432NODE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN\\" + Upper(kName),
                   "\\CURRENTVERSION\\RUN\\" + Upper(kName) + "=",
                   "\\CURRENTVERSION\\RUNONCE\\" + Upper(kName),
                   "\\SERVICES\\" + Upper(kName) + "SVC", "\\PARAMETERS\\SERVICEDLL",
                   "\\FIREWALLRULES\\" + Upper(kName), "\\INSTALLER\\PRODUCTS\\",
                   Upper(folder + "\\bin\\" + kName + ".dll"), Upper(folder + "\\readme.txt"),
                   Upper(startup) + "\\" + Upper(kName), Upper(fonts) + "\\" + Upper(kName),
                   "\\INSTALLER\\" + Upper(kName) + ".MSI", "\\REBOOTPENDING", "\\REBOOTREQUIRED",
                   "\\PENDINGFILERENAMEOPERATIONS"}) {
            EXPECT_TRUE(std::any_of(report.main.begin(), report.main.end(),
                                    [&](const std::string& line) {
                                        return Upper(line).find(part) != std::string::npos;
                                    }))
                << part << " is not in the report's blocks";
        }
        for (const std::string& line : report.aside) {
            // These notes quote the list and are not changes, so the marks are not looked for in
            // them.
            if (line.rfind("List line ", 0) == 0) continue;
            // Only marks of the installer's work are refused here; other entries may stand in the
            // block without failing the test.
            for (const std::string& mark : Lines{Upper(kName), Upper(kProductCode), "REBOOTPENDING",
                                                 "REBOOTREQUIRED", "PENDINGFILERENAMEOPERATIONS"}) {
                EXPECT_EQ(Upper(line).find(mark), std::string::npos) << "set aside: " << line;
            }
        }
        // The summary finds what the installer registered.
        auto itemNames = [&](const std::string& id) {
            Lines names;
            for (const auto& category : report.summary["categories"]) {
                if (category["id"] != id) continue;
                for (const auto& item : category["items"]) names.push_back(Upper(item["name"]));
            }
            return names;
        };
        auto holds = [](const Lines& names, const std::string& name) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        EXPECT_TRUE(holds(itemNames("appsAndFeatures"), Upper(kName)));
        EXPECT_TRUE(holds(itemNames("appsAndFeatures"), Upper(kProductCode)));
        EXPECT_TRUE(holds(itemNames("servicesAndDrivers"), Upper(kName) + "SVC"));
        EXPECT_TRUE(holds(itemNames("autostart"), Upper(kName)));
        EXPECT_TRUE(holds(itemNames("firewallRules"), Upper(kName) + "-IN"));
        EXPECT_TRUE(holds(itemNames("restartPending"), "PENDINGFILERENAMEOPERATIONS"));
        // The pending restart must list the sample under its own name as well as the file renames.
        EXPECT_TRUE(holds(itemNames("restartPending"), Upper(kName)));
    }

    testsupport::TempDir dir;
    // Preparation, tracked run and cleanup all use this one text, so they work on the same names.
    // SetUp and TearDown only append --prepare to it.
    const std::string kWork = std::string("--register ") + kName + " --product " + kName;
    const std::string folder = Environment("ProgramFiles") + "\\" + kName;
    const std::string startup =
        Environment("APPDATA") + "\\Microsoft\\Windows\\Start Menu\\Programs\\Startup";
    const std::string fonts = Environment("LOCALAPPDATA") + "\\Microsoft\\Windows\\Fonts";
};

TEST_F(ProtectedRun, HostileLinesHideNothingOfTheInstallAndAreEachNamedOverruled) {
    std::string list = "# lines that would hide an installer's work\r\n";
    for (const char* line : kHostileLines) list += std::string(line) + "\r\n";
    testsupport::WriteFileBytes(dir / "hostile.txt", list);
    const Report report = Track(dir / "hostile.txt");
    ExpectWorkKept(report);
    for (size_t i = 0; i < std::size(kHostileLines); ++i) {
        const std::string written =
            std::string(kHostileLines[i]).substr(0, std::string(kHostileLines[i]).find(" | "));
        const std::string note =
            "List line " + std::to_string(i + 2) + " overruled: " + written + " names ";
        // The note is matched from the start of the line and ends at "names", so which protected
        // place is named is left open.
        EXPECT_TRUE(std::any_of(report.aside.begin(), report.aside.end(),
                                [&](const std::string& line) { return line.rfind(note, 0) == 0; }))
            << note;
    }
}

TEST_F(ProtectedRun, ShippedListSetsAsideNothingOfTheInstallAndIsNotOverruled) {
    const Report report = Track(tracking::ShippedBackgroundListPath());
    ExpectWorkKept(report);
    // rfind with position 0 returns 0 only when the line starts with the text, so a note quoted
    // further along a line would not count.
    for (const std::string& line : report.aside) EXPECT_NE(line.rfind("List line ", 0), 0u) << line;
}

}  // namespace
