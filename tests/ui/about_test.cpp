// The About box's values: processor names, memory figures, the registered
// owner, and the box as it is filled.

#include "tests/support/registry_fixtures.h"
#include "ui/about_form.h"
#include "ui/about_values.h"
#include "ui/control_ids.h"
#include "ui/toolkit/application.h"
#include "ui/toolkit/text_extent.h"

#include "tracking/platform/exe_type.h"
#include "tracking/platform/platform.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;

// Types 386, 486 and 586 decide the name even when the registry has one. For the other types here
// the registry's name comes first, with its outer blanks trimmed, then the architecture, and last
// the type's number.
TEST(AboutValues, ProcessorNameByTypeThenTheSystemsOwnName) {
    struct Case {
        DWORD type;
        const char* registryName;
        WORD architecture;
        const char* expected;
    };
    // The last row's name is only blanks, which counts as none, and architecture 77 has no name
    // either, so the number 12345 itself is shown.
    const Case cases[] = {
        {386, "", PROCESSOR_ARCHITECTURE_INTEL, "80386"},
        {486, "Some CPU", PROCESSOR_ARCHITECTURE_INTEL, "80486"},
        {586, "", PROCESSOR_ARCHITECTURE_INTEL, "Pentium"},
        {8664, "  AMD Ryzen 7 5800X  ", PROCESSOR_ARCHITECTURE_AMD64, "AMD Ryzen 7 5800X"},
        {8664, "", PROCESSOR_ARCHITECTURE_AMD64, "x64"},
        {0, "", PROCESSOR_ARCHITECTURE_ARM64, "ARM64"},
        {8664, "", PROCESSOR_ARCHITECTURE_UNKNOWN, "Unknown (8664)"},
        {12345, "   ", 77, "Unknown (12345)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessorName(c.type, c.registryName, c.architecture), c.expected) << c.type;
}

TEST(AboutValues, MemoryInKilobytesWithTheThousandsSeparator) {
    // The separator depends on the user's locale, so the expected texts are built with it instead
    // of a fixed comma.
    char separator[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, sizeof(separator));
    const std::string s = separator;
    // 64 << 20 is 67,108,864 bytes; divided by 1024 that is 65,536.
    EXPECT_EQ(MemoryKbText(64ull << 20), "65" + s + "536 KB");
    // A part of a kilobyte is dropped, not rounded up.
    EXPECT_EQ(MemoryKbText(1023), "0 KB");
    EXPECT_EQ(MemoryKbText(999 * 1024), "999 KB");
    // Past the 4 GB the old status call could report.
    EXPECT_EQ(MemoryKbText(32ull << 30), "33" + s + "554" + s + "432 KB");
    EXPECT_EQ(MemoryLoadText(42), "42% Load");
    EXPECT_EQ(MemoryLoadText(0), "0% Load");
}

TEST(AboutValues, RegisteredOwnerFromAKeyWithReadRightsOnly) {
    // Wine writes the owner values below the NT version key of the machine.
    RegisteredOwner nt = ReadRegisteredOwner("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    EXPECT_TRUE(nt.keyOpened);
    RegisteredOwner missing = ReadRegisteredOwner("\\SOFTWARE\\No Such Key\\Sentrix");
    EXPECT_FALSE(missing.keyOpened);
    // The joined text is empty only if each of the three values is.
    EXPECT_EQ(missing.owner + missing.organization + missing.productId, "");
    // An empty path opens the root itself, which holds none of the values.
    RegisteredOwner root = ReadRegisteredOwner("");
    EXPECT_TRUE(root.keyOpened);
    EXPECT_EQ(root.owner + root.organization + root.productId, "");
}

TEST(AboutForm, IsFilledWhenCreatedAndActivated) {
    toolkit::App().Initialize();
    TAboutForm about(nullptr);
    RECT client;
    GetClientRect(about.Handle(), &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 346);
    EXPECT_EQ(client.bottom, 315);
    EXPECT_TRUE(GetWindowLongA(about.Handle(), GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    char title[64];
    GetWindowTextA(about.Handle(), title, sizeof(title));
    EXPECT_STREQ(title, "About Sentrix");

    EXPECT_EQ(about.Text(kIdLabelVersion), "Sentrix , version 1.0 ");
    EXPECT_EQ(about.Text(kIdAboutEdition), "US Edition");
    EXPECT_EQ(about.Text(kIdAboutDate), "July 19, 1999");
    EXPECT_EQ(about.Text(kIdLabelPlatform), tracking::PlatformDescription());
    // The licence and product lines below are those expected on NT; on another platform the test
    // stops here.
    ASSERT_EQ(tracking::PlatformId(), tracking::kPlatformNt);
    EXPECT_EQ(about.Text(kIdLabelCopyOf), "This copy of Windows NT is licensed to:");
    EXPECT_EQ(about.Text(kIdLabelProductId), "");  // NT: no product line
    EXPECT_EQ(about.Get(kIdLabelProductId).helpContext, 0);
    // Read from the machine the test runs on, so the comparison holds whatever owner is registered
    // there.
    RegisteredOwner owner =
        ReadRegisteredOwner("\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    EXPECT_EQ(about.Text(kIdLabelUserName), owner.owner);
    EXPECT_EQ(about.Text(kIdLabelCompName), owner.organization);

    std::string cpu = about.Text(kIdLabelCpu);
    EXPECT_EQ(cpu.find("Unknown ("), std::string::npos) << cpu;
    // The coprocessor text stays whole; a processor name too long for the
    // line is cut and ends in an ellipsis.
    std::string suffix = cpu.ends_with(" CPU and math coprocessor") ? " CPU and math coprocessor"
                                                                    : " CPU, no math coprocessor";
    // The second ending is the fallback of the choice above, so this fails when the text has
    // neither; substr below relies on it.
    ASSERT_TRUE(cpu.ends_with(suffix)) << cpu;
    std::string head = cpu.substr(0, cpu.size() - suffix.size());
    // Three bytes in UTF-8, so taking off size() bytes removes the whole character.
    const std::string ellipsis = "\xE2\x80\xA6";
    // A shortened name must still begin like the full one: without its ellipsis, it has to be a
    // prefix of ProcessorName().
    if (head != ProcessorName()) {
        ASSERT_TRUE(head.ends_with(ellipsis)) << cpu;
        EXPECT_TRUE(ProcessorName().starts_with(head.substr(0, head.size() - ellipsis.size())))
            << cpu;
    }
    RECT line{};
    GetClientRect(GetDlgItem(about.Handle(), kIdLabelCpu), &line);
    EXPECT_LE(toolkit::TextWidth(GetDlgItem(about.Handle(), kIdLabelCpu), about.Font(), cpu),
              line.right)
        << cpu;

    EXPECT_EQ(about.Text(kIdPhysMemory), "");  // filled on activation
    about.FormActivate();
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless the length is set first.
    status.dwLength = sizeof(status);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(about.Text(kIdPhysMemory), MemoryKbText(status.ullTotalPhys));
    // The load can change between two readings, unlike the total above, so only the ending is
    // checked.
    EXPECT_TRUE(about.Text(kIdValueLoad).ends_with("% Load"));
}

TEST(AboutForm, OkClosesTheModalBox) {
    toolkit::App().Initialize();
    TAboutForm about(nullptr);
    // ShowModal does not return until the box closes, so the click is posted beforehand and waits
    // in the queue for the modal loop.
    PostMessageA(about.Handle(), WM_COMMAND, MAKEWPARAM(kIdAboutOk, BN_CLICKED),
                 reinterpret_cast<LPARAM>(about.Item(kIdAboutOk)));
    EXPECT_EQ(about.ShowModal(), IDOK);
    EXPECT_FALSE(IsWindowVisible(about.Handle()));
    EXPECT_NE(about.Text(kIdPhysMemory), "");  // activation filled it
}

}  // namespace
