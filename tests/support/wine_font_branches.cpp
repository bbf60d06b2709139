/*
 * Lists the registry branches to ignore, with the current user's SID looked up at run time, and
 * turns the same list into command-line options, so the two forms cannot differ.
 */
#include "tests/support/wine_font_branches.h"

#include "core/handles.h"

#include <gtest/gtest.h>
#include <sddl.h>
#include <windows.h>

namespace testsupport {
namespace {

// The current user's SID as text, as the registry names the user's hive
// below HKEY_USERS.
std::string UserSid() {
    core::KernelHandle token;
    EXPECT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Receive()));
    // Holds both the TOKEN_USER and the SID it points to, so it must outlive the conversion to
    // text; a SID takes at most 68 bytes.
    char buffer[256];
    DWORD size = 0;
    EXPECT_TRUE(::GetTokenInformation(token.Get(), TokenUser, buffer, sizeof buffer, &size));
    char* text = nullptr;
    EXPECT_TRUE(::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text));
    // A failed conversion leaves the pointer null, and the result is then empty.
    std::string sid = text ? text : "";
    ::LocalFree(text);
    return sid;
}

}  // namespace

std::vector<std::string> IgnoredBranchesUnderWine() {
    return {"HKEY_LOCAL_MACHINE\\ENUM\\ROOT",
            "HKEY_USERS\\" + UserSid() + "\\SOFTWARE\\WINE\\FONTS",
            "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\HARDWARE PROFILES\\CURRENT\\SOFTWARE\\"
            "FONTS"};
}

std::string IgnoreOptionsUnderWine() {
    std::string options;
    for (const std::string& branch : IgnoredBranchesUnderWine())
        options += (options.empty() ? "" : " ") + std::string("--ignore \"") + branch + "\"";
    return options;
}

}  // namespace testsupport
