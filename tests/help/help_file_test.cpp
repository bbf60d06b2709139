/*
 * Feeds small help texts to ParseHelpText and checks the topics that come back, looked up by
 * context number, with their title and text. Broken texts must raise HelpFormatError with a
 * message that starts with the expected words. The last test goes through LoadHelpFile with a file
 * on disk, where a missing file raises core::IoError instead.
 */
#include "ui/toolkit/help_file.h"
#include "core/io_error.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using toolkit::HelpFormatError;
using toolkit::HelpTopics;
using toolkit::ParseHelpText;

TEST(HelpFile, JoinsLinesIntoParagraphsAndKeepsListItemsApart) {
    // The text covers several joining rules at once. Indented and plain lines join with a single
    // space, two blank lines make one paragraph break, and a comment with blank lines after it
    // adds nothing of its own. A line starting with "- " begins a new line, while the indented
    // line after it continues that item.
    HelpTopics topics = ParseHelpText(
        "; comment before the first topic\n"
        "\n"
        "#context 5 Choosing drives\n"
        "Each row is one drive.\n"
        "  Click its button.\n"
        "; a comment inside a topic is left out\n"
        "\n"
        "\n"
        "States:\n"
        "- NO: not watched.\n"
        "- DIR>: one folder,\n"
        "  and all below it.\n"
        "#context 44   Description  \n"
        "The name in the report.\n");
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics.at(5).title, "Choosing drives");
    EXPECT_EQ(topics.at(5).text,
              "Each row is one drive. Click its button.\n\n"
              "States:\n- NO: not watched.\n- DIR>: one folder, and all below it.");
    // The extra spaces on both sides of the title in the topic line are gone.
    EXPECT_EQ(topics.at(44).title, "Description");
    EXPECT_EQ(topics.at(44).text, "The name in the report.");
}

TEST(HelpFile, ReadsCrLfLinesAndAByteOrderMark) {
    // The three mark bytes stand right before the tag; if they were kept, the first line would not
    // begin with #context and would count as stray text.
    HelpTopics topics = ParseHelpText("\xEF\xBB\xBF#context 7 Report\r\nFirst\r\nsecond.\r\n");
    EXPECT_EQ(topics.at(7).title, "Report");
    EXPECT_EQ(topics.at(7).text, "First second.");
}

TEST(HelpFile, KeepsUtf8TextAsItIs) {
    // A hex escape takes in every hex digit that follows it, so a letter from a to f right after
    // one of these bytes would change the byte.
    HelpTopics topics =
        ParseHelpText("#context 1 Caf\xC3\xA9\nNa\xC3\xAFve \xE2\x80\x9Ctext\xE2\x80\x9D.\n");
    EXPECT_EQ(topics.at(1).title, "Caf\xC3\xA9");
    EXPECT_EQ(topics.at(1).text, "Na\xC3\xAFve \xE2\x80\x9Ctext\xE2\x80\x9D.");
}

TEST(HelpFile, RefusesBrokenFilesNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "the file holds no topics"},
        {"; only comments\n\n", "the file holds no topics"},
        {"stray text\n#context 1 A\nText.\n", "line 1: text before the first"},
        {"#context 1 A\nText.\n#context x B\nText.\n", "line 3: a topic line reads"},
        {"#context\n", "line 1: a topic line reads"},
        {"#context 12x Title\nText.\n", "line 1: a topic line reads"},
        {"#context 99999999999999999999 Big\nText.\n", "line 1: a topic line reads"},
        {"#context 4\nText.\n", "line 1: topic 4 has no title"},
        {"#context 4 Empty\n\n#context 5 Full\nText.\n", "line 1: topic \"Empty\" has no text"},
        {"#context 5 Last\n", "line 1: topic \"Last\" has no text"},
        {"#context 5 A\nText.\n\n#context 5 B\nText.\n",
         "line 4: context number 5 already has a topic (line 1)"},
    };
    for (const Case& c : cases) {
        try {
            ParseHelpText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const HelpFormatError& error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the rest of the message is free to change.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
                << "text: " << c.text << "\nmessage: " << error.what();
        }
    }
}

TEST(HelpFile, ATagThatOnlyStartsLikeATopicLineIsText) {
    // The tag counts only as a whole word; "#contexts" goes on with a letter and stays text.
    HelpTopics topics = ParseHelpText("#context 3 A\n#contexts are numbers.\n");
    EXPECT_EQ(topics.at(3).text, "#contexts are numbers.");
}

TEST(HelpFile, LoadsAFileAndRaisesTheIoErrorForAMissingOne) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir / "app.hlp", "#context 2 Name\r\nA name.\r\n");
    EXPECT_EQ(toolkit::LoadHelpFile(dir / "app.hlp").at(2).text, "A name.");
    try {
        toolkit::LoadHelpFile(dir / "missing.hlp");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const core::IoError& error) {
        EXPECT_STREQ(error.what(), "File not found");
    }
}

}  // namespace
