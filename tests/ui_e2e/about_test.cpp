// The About box through the real window: opened from the button row, modal,
// its size, texts and the values it reads from the system, and both ways of
// closing it.

#include "core/handles.h"
#include "tests/ui_driver/wizard_map.h"
#include "tests/ui_e2e/checks.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "ui/control_ids.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

using uidriver::Control;

// A string value below HKEY_LOCAL_MACHINE, read with read rights; "" when absent.
std::string MachineString(const char* path, const char* value) {
    core::RegKey key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) {
        return {};
    }
    char data[512] = {};
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key.Get(), value, nullptr, &type, reinterpret_cast<BYTE*>(data),
                           &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    return data;
}

bool MachineKeyExists(const char* path) {
    core::RegKey key;
    return ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

// The machine's physical memory in KB, digits grouped by the user's thousands separator.
std::string ExpectedMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    ::GlobalMemoryStatusEx(&status);
    const std::string digits = std::to_string(status.ullTotalPhys / 1024);
    char separator[8] = {};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, sizeof separator);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) grouped += separator;
        grouped += digits[i];
    }
    return grouped + " KB";
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

Control OpenAbout(const SentrixWindow& window) {
    uidriver::ClickToOpen(window[ui::kIdBtnAbout]);
    return uidriver::WaitForTopWindow(window.ProcessId(), ui::kAboutWindowClass,
                                      ui::kAboutWindowTitle);
}

Control AboutControl(const Control& about, int id) {
    return uidriver::FindControl(about, id, uidriver::ControlName(id));
}

TEST(AboutBox, ShowsItsTextsAndTheMachinesValues) {
    SentrixWindow window;
    const Control about = OpenAbout(window);
    EXPECT_TRUE(HasClientSize(about, 346, 315));
    EXPECT_TRUE(::GetWindowLongPtrA(about.hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    EXPECT_FALSE(uidriver::IsEnabled(window.Main())) << "the About box is modal";

    const char* const versionKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    const struct {
        int id;
        std::string text;
    } texts[] = {
        {ui::kIdLabelVersion, "Sentrix , version 1.0 "},
        {ui::kIdAboutEdition, "US Edition"},
        {ui::kIdAboutDate, "July 19, 1999"},
        {ui::kIdLabelCopyOf, "This copy of Windows NT is licensed to:"},
        {ui::kIdLabelUserName, MachineString(versionKey, "RegisteredOwner")},
        {ui::kIdLabelCompName, MachineString(versionKey, "RegisteredOrganization")},
        {ui::kIdLabelProductId, ""},  // only the Windows 95 family has a CD-ROM ID
        {ui::kIdPhysMemoryCaption, "Physical Memory Available: "},
        {ui::kIdPhysMemory, ExpectedMemory()},
        {ui::kIdValueLoadCaption, "Memory Load:"},
        {ui::kIdLabelPlatform, ExpectedPlatformDescription()},
        {ui::kIdAboutOk, "OK"},
    };
    for (const auto& t : texts) EXPECT_TRUE(HasText(AboutControl(about, t.id), t.text));

    const std::string load = uidriver::TextOf(AboutControl(about, ui::kIdValueLoad));
    const size_t digits = load.find_first_not_of("0123456789");
    EXPECT_TRUE(digits > 0 && digits <= 3 && load.substr(digits) == "% Load") << load;

    // The processor by the system's own name, then what the coprocessor key says.
    const std::string cpu = uidriver::TextOf(AboutControl(about, ui::kIdLabelCpu));
    const std::string suffix =
        MachineKeyExists("HARDWARE\\DESCRIPTION\\System\\FloatingPointProcessor")
            ? " CPU and math coprocessor"
            : " CPU, no math coprocessor";
    ASSERT_GT(cpu.size(), suffix.size()) << cpu;
    EXPECT_EQ(cpu.substr(cpu.size() - suffix.size()), suffix);
    const std::string name = Trimmed(
        MachineString("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "ProcessorNameString"));
    if (!name.empty()) {
        // The whole name, or, when it is too long for the line, its start
        // and an ellipsis: the coprocessor text is never the part cut.
        const std::string head = cpu.substr(0, cpu.size() - suffix.size());
        const std::string ellipsis = "\xE2\x80\xA6";
        if (head != name) {
            ASSERT_TRUE(head.size() > ellipsis.size() && head.ends_with(ellipsis)) << cpu;
            EXPECT_TRUE(name.starts_with(head.substr(0, head.size() - ellipsis.size()))) << cpu;
        }
    }
}

TEST(AboutBox, ClosesWithOkOrTheTitleBarAndTheWizardGoesOn) {
    SentrixWindow window;
    for (bool byOk : {true, false}) {
        SCOPED_TRACE(byOk ? "OK" : "the title bar's close button");
        const Control about = OpenAbout(window);
        if (byOk) {
            uidriver::Click(AboutControl(about, ui::kIdAboutOk));
        } else {
            uidriver::CloseWindow(about);
        }
        uidriver::WaitUntilGone(about);
        EXPECT_TRUE(uidriver::IsEnabled(window.Main()));
        EXPECT_TRUE(window.Process().Running());
    }
    window.Next();
    EXPECT_TRUE(ShowsOnlyPage(window, 1));
}

}  // namespace
}  // namespace e2e
