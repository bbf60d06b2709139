// Names become valid UTF-8 for the JSON report and escaped HTML for the HTML
// report, whatever bytes they hold.

#include "core/io_error.h"
#include "core/utf8.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/reports/html_text.h"
#include "tracking/reports/summary_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes. It is a plain pointer, so the
// expected texts wrap one operand in std::string before adding.
constexpr const char* kFffd = "\xEF\xBF\xBD";

// One row of a table, shared by the ValidUtf8 and HtmlEscape tests. The texts are std::string so
// that a row can hold a NUL byte, and `what` names the row when it fails.
struct Utf8Case {
    const char* what;
    std::string input;
    std::string expected;
};

// Replacement goes by byte, not by broken sequence: the cut-short E2 82 gives two U+FFFD, and F4
// 90 80 80, which would decode above U+10FFFF, gives four. Whole sequences come back byte for
// byte.
TEST(ValidUtf8, KeepsValidTextAndReplacesEachBadByte) {
    // A hex escape takes in every hex digit after it, so a literal is split where the next letter
    // is one: "\x9F" "e" is two characters, while "\x9Fe" would be a single escape.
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
        // ValidUtf8 serves as the check here: text it hands back unchanged held nothing it had to
        // replace.
        EXPECT_EQ(core::ValidUtf8(converted), converted) << name;
        // An empty result would pass the check above, because ValidUtf8 turns an empty string into
        // an empty string.
        EXPECT_FALSE(converted.empty());
    }
    // Exact bytes can be stated just for a known code page; on other pages the loop above is the
    // whole test. Byte E9 opens a three-byte sequence in UTF-8 and is replaced when nothing
    // follows, while in 1252 it is U+00E9, written C3 A9.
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

// A control character below 0x20 is shown as U+2400 plus its code, so CR, 0x0D, becomes U+240D,
// bytes E2 90 8D. DEL lies outside that range and has its own picture, U+2421. Tab is left alone.
TEST(HtmlEscape, EscapesMarkupAndShowsControlCharacters) {
    // The row with the NUL gives its length, 6, because a std::string built from the bare literal
    // would end at the NUL and test nothing but "a".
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

namespace {

// `sentrix-cli summary`'s lines: names shown with their control characters
// as pictures, and a report it cannot read named with what is wrong in it.
class SummaryTextTest : public ::testing::Test {
protected:
    // Each call writes to the same path, so a test has one report at a time, and the returned path
    // can go straight into SummaryText.
    std::string Write(const std::string& text) {
        testsupport::WriteFileBytes(path, text);
        return path;
    }
    // The argument is pasted in as raw JSON and need not be a list; a test passes an object here
    // to get the error for a wrong type.
    static std::string Report(const std::string& categories) {
        return R"({"schemaVersion": 1, "summary": {"categories": )" + categories + "}}";
    }

    // `dir` has to be declared before `path`: members are initialized in that order, and the path
    // is built from the directory.
    testsupport::TempDir dir;
    std::string path = dir / "r.json";
};

TEST_F(SummaryTextTest, ControlCharactersInNamesAreShownNotSent) {
    const std::string json = Report(
        R"([{"title": "Run at logon", "count": 1, "items": [{"change": "added",
           "name": "a\u001b[2Jb", "path": "HKLM\\x\ny", "fields": [{"name": "v", "value": "\u007f"}]}]}])");
    EXPECT_EQ(tracking::SummaryText(Write(json)),
              (std::vector<std::string>{"Run at logon (1)",
                                        "    added: a\xE2\x90\x9B[2Jb  HKLM\\x\xE2\x90\x8Ay",
                                        "        v: \xE2\x90\xA1"}));
}

// Two kinds of failure are told apart: a file that cannot be opened throws IoError carrying the
// path, and a report of the wrong shape throws a runtime_error whose text begins with the path.
TEST_F(SummaryTextTest, WhatCannotBeReadIsNamedWithTheFile) {
    try {
        tracking::SummaryText(dir / "missing.json");
        ADD_FAILURE() << "read a missing file";
    } catch (const core::IoError& e) {
        EXPECT_EQ(e.Path(), dir / "missing.json");
    }
    // Each report breaks one thing, so the message can be compared whole: a missing count, a title
    // that is a number, an item without a path, and categories that are an object instead of a
    // list.
    const struct {
        std::string json, message;
    } cases[] = {
        {Report(R"([{"title": "T", "items": []}])"),
         path + ": the summary's category has no number \"count\""},
        {Report(R"([{"title": 5, "count": 0, "items": []}])"),
         path + ": the summary's category has no text \"title\""},
        {Report(R"([{"title": "T", "count": 1, "items": [{"change": "added", "name": "n"}]}])"),
         path + ": the summary's item has no text \"path\""},
        {Report(R"({"x": 1})"), path + ": the summary's header has no list \"categories\""},
    };
    for (const auto& c : cases) {
        try {
            tracking::SummaryText(Write(c.json));
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
