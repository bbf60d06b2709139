/*
 * Checks that TextWriter and TextReader agree on lines: what is written comes back whole, whatever
 * bytes it holds and however long it is. Raw bytes are also written or read around them, so that
 * an error shared by both classes would still show.
 */
#include "core/io_error.h"
#include "core/text_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using core::TextReader;
using core::TextWriter;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

std::vector<std::string> ReadAll(const std::string& path,
                                 TextReader::LineEnds ends = TextReader::LineEnds::CrLf) {
    TextReader reader(path, ends);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}

TEST(TextWriter, WritesLinesWithCrLfAndKeepsEveryByte) {
    TempDir dir;
    std::string path = dir / "out.txt";
    // The length of 6 keeps the NUL inside the string. The literal is split because c is a hex
    // digit and would join the escape before it.
    std::string odd("a\0b\x1a" "c\xff", 6);
    {
        TextWriter out(path);
        out.WriteLine("first");
        out.WriteLine("");
        out.WriteLine(odd);
        out.Close();
    }
    EXPECT_EQ(ReadFileBytes(path), "first\r\n\r\n" + odd + "\r\n");
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"first", "", odd}));
}

TEST(TextWriter, ReplacesAnExistingFileAndHandlesLinesLongerThanItsBuffer) {
    TempDir dir;
    std::string path = dir / "long.txt";
    WriteFileBytes(path, "old content that must go\r\n");
    std::string longLine(3 * 1024 * 1024 + 17, 'x');
    // A NUL far inside the line shows that its length is taken from the string and not from the
    // first NUL.
    longLine[12345] = '\0';
    {
        TextWriter out(path);
        out.WriteLine(longLine);
        out.WriteLine("tail");
    }  // closed by its destructor
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{longLine, "tail"}));
}

TEST(TextReader, SplitsLinesTheWayEachModeSays) {
    struct Case {
        std::string bytes;
        TextReader::LineEnds ends;
        std::vector<std::string> lines;
    };
    using enum TextReader::LineEnds;
    // An empty file has no lines, but a lone CR LF gives one empty line. In DosText a lone CR ends
    // a line as well, and the text before a Ctrl-Z still counts as a line: "b" is returned, "c" is
    // not.
    const Case cases[] = {
        {"", CrLf, {}},
        {"\r\n", CrLf, {""}},
        {"a\r\nb", CrLf, {"a", "b"}},        // last line without its CR LF
        {"a\nb\n", CrLf, {"a", "b"}},        // bare LF ends a line too
        {"a\rb\r\n", CrLf, {"a\rb"}},        // a lone CR is data
        {"a\x1a" "b\r\n", CrLf, {"a\x1a" "b"}},  // Ctrl-Z is data
        {"a\rb\r\nc\nd", DosText, {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\x1a" "c\r\n", DosText, {"a", "", "b"}},  // Ctrl-Z ends the file
        {"\x1a" "rest", DosText, {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // The same file is written anew for each case, so no case depends on what an earlier one
        // left.
        std::string path = dir / "in.txt";
        WriteFileBytes(path, c.bytes);
        EXPECT_EQ(ReadAll(path, c.ends), c.lines) << "bytes: " << c.bytes;
    }
}

TEST(TextReader, ReadsLinesAcrossBufferBoundaries) {
    TempDir dir;
    std::string path = dir / "many.txt";
    std::vector<std::string> expected;
    std::string bytes;
    for (int i = 0; i < 60000; ++i) {
        // Up to 22 letters and then the number: 24 gives "y24". The changing lengths move the line
        // ends about, so they meet buffer boundaries at different points, and the numbers show a
        // lost or repeated line.
        expected.push_back(std::string(i % 23, 'a' + i % 26) + std::to_string(i));
        bytes += expected.back() + "\r\n";
    }
    WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadAll(path), expected);
    // These lines hold no lone CR and no Ctrl-Z, so both modes must split them alike.
    EXPECT_EQ(ReadAll(path, TextReader::LineEnds::DosText), expected);
}

}  // namespace
