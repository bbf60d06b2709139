// The JSON and HTML reports over records whose names hold every awkward
// byte: the JSON parses and gives the names back as UTF-8, the HTML holds
// them escaped, and both hold every record. The HTML's file rows show no
// stamp, and a long section comes in chunks of rows.

#include "tracking/reports/report_outputs.h"
#include "core/text_file.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using core::Change;
using core::EntryKind;

// U+FFFD, the replacement character, in UTF-8.
constexpr const char* kFffd = "\xEF\xBF\xBD";

// The JSON form is compared after parsing, so it holds no JSON escapes; the HTML form is compared
// with the raw page and does hold its entities.
struct OddName {
    const char* what;
    std::string name;
    std::string json;  // as JSON gives it back (UTF-8)
    std::string html;  // as the HTML page holds it
};

// The literals are split because a hex escape takes in as many hex digits as follow: the b after
// \x01 and the e after \x9F would otherwise become part of the byte. In HTML, control characters
// appear as their visible symbols, 01 as U+2401 and 1F as U+241F.
std::vector<OddName> OddNames() {
    return {
        {"quotes", "say \"hi\" 'there'", "say \"hi\" 'there'",
         "say &quot;hi&quot; &#39;there&#39;"},
        {"markup", "<script>&", "<script>&", "&lt;script&gt;&amp;"},
        {"backslashes", "a\\b\\\\c", "a\\b\\\\c", "a\\b\\\\c"},
        {"control characters",
         std::string("a\x01"
                     "b\x1F",
                     4),
         std::string("a\x01"
                     "b\x1F",
                     4),
         "a\xE2\x90\x81"
         "b\xE2\x90\x9F"},
        {"non-ASCII letters",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
    };
}

// Binary mode keeps the line ends as written, which the check for \r\n in the chunk test depends
// on.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name goes into the key, the value name and the old data, so a single record sends it through
// several places of both reports.
core::ChangeRecord ValueNamed(const std::string& name) {
    core::ChangeRecord record;
    record.kind = EntryKind::RegistryValue;
    record.change = Change::Changed;
    record.path = "HKEY_LOCAL_MACHINE\\Software\\" + name + "\\" + name;
    record.root = "HKEY_LOCAL_MACHINE";
    record.name = name;
    record.oldType = REG_SZ;
    record.newType = REG_SZ;
    record.oldData = name;
    record.newData = "new";
    return record;
}

// A stamp is set just for the sides on which the file exists: none before for an added file, none
// after for a deleted one.
core::ChangeRecord FileRecord(Change change, size_t number) {
    core::ChangeRecord record;
    record.change = change;
    record.root = "C:\\";
    record.path = "C:\\app\\file" + std::to_string(number) + ".dll";
    if (change != Change::Added) record.oldData = "0a0b0c0d";
    if (change != Change::Deleted) record.newData = "1a2b3c4d";
    return record;
}

// The search resumes one character further on, so overlapping matches would count as well; the
// tags counted here cannot overlap themselves.
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Takes over the output and runs it through its whole life in the required order, Begin, Block,
// End. The output is destroyed with the call, so the tests read the file afterwards.
void Write(std::unique_ptr<tracking::ReportOutput> output, const tracking::RunDescription& run,
           const core::ChangeRecords& records,
           tracking::BlockKind kind = tracking::BlockKind::Registry) {
    const tracking::ReportTime time =
        tracking::ReportTimeOf(SYSTEMTIME{2026, 12, 2, 15, 13, 5, 9, 0});
    output->Begin(run, time);
    output->Block({kind, {}, false, records}, 0);
    output->End(tracking::InstallSummary());
}

void WriteBoth(const std::string& json, const std::string& html, const core::ChangeRecords& records,
               tracking::BlockKind kind = tracking::BlockKind::Registry) {
    tracking::RunDescription run;
    // Holds quotes and a tag so that the header is tested for escaping too, not just the records.
    run.description = "odd \"names\" <test>";
    run.platformText = "platform";
    run.trackModeText = "Disk contents comparison";
    run.watchList = {"c:\\"};
    Write(tracking::MakeJsonReport(json), run, records, kind);
    Write(tracking::MakeHtmlReport(html), run, records, kind);
}

// The JSON is checked by parsing it, which fails on bad escapes or bad UTF-8, and the page by
// searching its raw text for the escaped forms.
TEST(ReportOutputs, OddNamesComeOutAsValidJsonAndEscapedHtml) {
    testsupport::TempDir dir;
    core::ChangeRecords records;
    for (const OddName& odd : OddNames()) records.push_back(ValueNamed(odd.name));
    const std::string json = dir / "odd.json";
    const std::string html = dir / "odd.html";
    WriteBoth(json, html, records);

    const nlohmann::json report = nlohmann::json::parse(ReadAll(json));
    EXPECT_EQ(report["header"]["description"], "odd \"names\" <test>");
    // The first 19 characters reach to the seconds; what follows them is not compared.
    EXPECT_EQ(report["header"]["time"].get<std::string>().substr(0, 19), "2026-12-15T13:05:09");
    // Stops here on a wrong count, since the loop below indexes the changes by position.
    ASSERT_EQ(report["changes"].size(), OddNames().size());
    const std::string page = ReadAll(html);
    EXPECT_EQ(page.find("<test>"), std::string::npos);
    size_t i = 0;
    for (const OddName& odd : OddNames()) {
        const nlohmann::json& change = report["changes"][i++];
        EXPECT_EQ(change["valueName"], odd.json) << odd.what;
        EXPECT_EQ(change["old"]["data"], odd.json) << odd.what;
        EXPECT_EQ(change["old"]["type"], "REG_SZ") << odd.what;
        // Index 1 is the second line of a changed value; the first names the key.
        EXPECT_EQ(change["reportLines"][1],
                  "Value \"" + odd.json + "\": from \"" + odd.json + "\" to \"new\"")
            << odd.what;
        EXPECT_NE(page.find("<td>" + odd.html + "</td>"), std::string::npos) << odd.what;
    }
    // The 5 is the number of entries in OddNames and has to grow with that table.
    EXPECT_NE(page.find("Values changed<span class=\"count\">5</span>"), std::string::npos);
    // No partial file may be left beside the finished page.
    EXPECT_FALSE(testsupport::FileExists(html + ".part"));
}

// The name is caf, E9, a space and 80. Read as UTF-8, E9 opens a sequence that the space breaks
// off and 80 is a stray continuation byte, so there are two replacement characters. In code page
// 1252 the same bytes are an e with acute and the euro sign.
TEST(ReportOutputs, BytesThatAreNotUtf8BecomeReplacementCharactersOrCodePageLetters) {
    std::string expected;
    if (::GetACP() == CP_UTF8) {
        expected = std::string("caf") + kFffd + " " + kFffd;
    } else if (::GetACP() == 1252) {
        expected = "caf\xC3\xA9 \xE2\x82\xAC";
    } else {
        // Other code pages map these bytes to letters of their own, so there is no fixed result to
        // expect.
        GTEST_SKIP() << "the process code page is " << ::GetACP();
    }
    testsupport::TempDir dir;
    const std::string json = dir / "bad.json";
    const std::string html = dir / "bad.html";
    WriteBoth(json, html, {ValueNamed("caf\xE9 \x80")});
    const nlohmann::json report = nlohmann::json::parse(ReadAll(json));
    EXPECT_EQ(report["changes"][0]["valueName"], expected);
    EXPECT_NE(ReadAll(html).find("<td>" + expected + "</td>"), std::string::npos);
}

// The stamp is a digest for the comparison: the JSON keeps it, the HTML's
// rows show nothing in its place.
TEST(ReportOutputs, FileRowsShowNoStamp) {
    testsupport::TempDir dir;
    const core::ChangeRecords records = {FileRecord(Change::Added, 0),
                                         FileRecord(Change::Deleted, 1),
                                         FileRecord(Change::Changed, 2)};
    const std::string json = dir / "files.json";
    const std::string html = dir / "files.html";
    WriteBoth(json, html, records, tracking::BlockKind::Disk);

    const nlohmann::json report = nlohmann::json::parse(ReadAll(json));
    ASSERT_EQ(report["changes"].size(), 3u);
    // Record 2 is the changed file, the one of the three with a stamp on both sides.
    EXPECT_EQ(report["changes"][2]["oldStamp"], "0a0b0c0d");
    EXPECT_EQ(report["changes"][2]["newStamp"], "1a2b3c4d");
    const std::string page = ReadAll(html);
    // The whole page is searched, so a stamp in an attribute or a script would fail the test as
    // well.
    EXPECT_EQ(page.find("0a0b0c0d"), std::string::npos);
    EXPECT_EQ(page.find("1a2b3c4d"), std::string::npos);
    for (const core::ChangeRecord& record : records) {
        // The three cells after the path must be present but empty, which keeps the columns in
        // line with the heads.
        EXPECT_NE(page.find("<td>" + record.path + "</td><td></td><td></td><td></td></tr>"),
                  std::string::npos)
            << record.path;
    }
}

// A long section's rows come a hundred to a chunk and ten chunks to a group,
// every row once, in order; a short one is one chunk.
TEST(ReportOutputs, LongSectionsComeInChunksAndGroups) {
    testsupport::TempDir dir;
    core::ChangeRecords records;
    // 2345 rows need 24 chunks, the last with 45 rows, and 24 chunks need 3 groups, the last with
    // 4 chunks. Neither number divides evenly, so the unfilled ends are covered.
    for (size_t i = 0; i < 2345; ++i) records.push_back(FileRecord(Change::Added, i));
    // A second section of one row, which accounts for the "+ 1u" in the counts below.
    records.push_back(FileRecord(Change::Deleted, 9999));
    const std::string html = dir / "long.html";
    tracking::RunDescription run;
    run.description = "long";
    run.watchList = {"C:\\"};
    Write(tracking::MakeHtmlReport(html), run, records, tracking::BlockKind::Disk);

    const std::string page = ReadAll(html);
    EXPECT_EQ(Occurrences(page, "<tr class=\"row\">"), 2346u);
    EXPECT_EQ(Occurrences(page, "<div class=\"chunk\">"), 24u + 1u);
    EXPECT_EQ(Occurrences(page, "<div class=\"group\">"), 3u + 1u);
    // The column heads come once for each of the two sections and are not repeated for the chunks.
    EXPECT_EQ(Occurrences(page, "<table class=\"records heads\">"), 2u);
    size_t at = 0;
    for (size_t i = 0; i < 2345; ++i) {
        // Each search starts where the last match was found, so a row out of order is not found.
        // The .dll after the number keeps file1 from matching file10.
        at = page.find("<td>C:\\app\\file" + std::to_string(i) + ".dll</td>", at);
        ASSERT_NE(at, std::string::npos) << i;
    }
    // The last added row must be followed by the closing tags of its table, its chunk and its
    // group, even though neither is full.
    EXPECT_NE(page.find("file2344.dll</td><td></td><td></td><td></td></tr>\r\n"
                        "</tbody></table></div></div>"),
              std::string::npos);
}

}  // namespace
