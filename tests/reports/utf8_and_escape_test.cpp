// Names become valid UTF-8 for the JSON report and escaped HTML for the HTML
// report, whatever bytes they hold.

#include "core/utf8.h"
#include "tracking/html_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr const char* kFffd = "\xEF\xBF\xBD";

struct Utf8Case {
    const char* what;
    std::string input;
    std::string expected;
};

TEST(ValidUtf8, KeepsValidTextAndReplacesEachBadByte) {
    const Utf8Case cases[] = {
        {"ASCII", "C:\\Program Files\\a\"b", "C:\\Program Files\\a\"b"},
        {"two-byte letters",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"three and four bytes", "\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"control characters stay",
         std::string("a\x01\x1F\x7F"
                     "b"),
         std::string("a\x01\x1F\x7F"
                     "b")},
        {"a Latin-1 byte", "caf\xE9", std::string("caf") + kFffd},
        {"a stray continuation byte", "a\x80z", std::string("a") + kFffd + "z"},
        {"a sequence cut short", "a\xE2\x82", std::string("a") + kFffd + kFffd},
        {"an overlong slash", "\xC0\xAF", std::string(kFffd) + kFffd},
        {"an overlong three-byte form", "\xE0\x80\xAF", std::string(kFffd) + kFffd + kFffd},
        {"a surrogate", "\xED\xA0\x80", std::string(kFffd) + kFffd + kFffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::string(kFffd) + kFffd + kFffd + kFffd},
        {"bytes never in UTF-8", "\xFE\xFF", std::string(kFffd) + kFffd},
        {"empty", "", ""},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(core::ValidUtf8(c.input), c.expected) << c.what;
    }
}

TEST(ToUtf8, GivesValidUtf8InTheProcessCodePage) {
    // Under the UTF-8 code page a valid name passes unchanged; under an
    // 8-bit code page its bytes are that page's letters. Either way every
    // result is valid UTF-8, which ValidUtf8 leaves as it is.
    const std::string names[] = {"plain",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e",
                                 "caf\xE9", "\x80\x81\xFF"};
    for (const std::string& name : names) {
        const std::string converted = core::ToUtf8(name);
        EXPECT_EQ(core::ValidUtf8(converted), converted) << name;
        EXPECT_FALSE(converted.empty());
    }
    if (::GetACP() == CP_UTF8) {
        EXPECT_EQ(core::ToUtf8("Gr\xC3\xBC\xC3\x9F"
                               "e"),
                  "Gr\xC3\xBC\xC3\x9F"
                  "e");
        EXPECT_EQ(core::ToUtf8("caf\xE9"), std::string("caf") + kFffd);
    } else if (::GetACP() == 1252) {
        EXPECT_EQ(core::ToUtf8("caf\xE9"), "caf\xC3\xA9");
    }
}

TEST(HtmlEscape, EscapesMarkupAndShowsControlCharacters) {
    const Utf8Case cases[] = {
        {"markup", "<b>&\"'</b>", "&lt;b&gt;&amp;&quot;&#39;&lt;/b&gt;"},
        {"backslashes stay", "HKEY_USERS\\x\\y", "HKEY_USERS\\x\\y"},
        {"non-ASCII stays", "\xC3\xBC\xE2\x82\xAC", "\xC3\xBC\xE2\x82\xAC"},
        {"tab stays", "a\tb", "a\tb"},
        {"NUL, CR, LF and DEL as pictures", std::string("a\0b\r\n\x7F", 6),
         "a\xE2\x90\x80"
         "b\xE2\x90\x8D\xE2\x90\x8A\xE2\x90\xA1"},
        {"unit separator", "\x1F", "\xE2\x90\x9F"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(tracking::HtmlEscape(c.input), c.expected) << c.what;
    }
}

}  // namespace
