// The HTML report: one file with its style and script inside, the header and
// the summary first, then each block's sections as collapsible tables. The
// blocks arrive before the summary is known, so their tables wait in a part
// file beside the report and are copied in at the end: memory holds one
// block's records, never the whole page.

#include "core/text_file.h"
#include "core/utf8.h"
#include "tracking/reports/html_page.h"
#include "tracking/reports/html_rows.h"
#include "tracking/reports/html_text.h"
#include "tracking/reports/report_json_fields.h"
#include "tracking/reports/report_outputs.h"
#include "tracking/reports/set_aside_report.h"
#include "tracking/records/summary_data.h"

#include <windows.h>

namespace tracking {
namespace {

using nlohmann::json;

// Turns a JSON value into text ready for the page: a string goes in without its JSON quotes, null
// becomes nothing, and a number or boolean goes in as JSON spells it. Results are already escaped,
// so escaping them again would show "&amp;" on the page.
std::string Escaped(const json& value) {
    if (value.is_string()) return HtmlEscape(value.get_ref<const std::string&>());
    if (value.is_null()) return {};
    return HtmlEscape(value.dump());
}

// Takes finished HTML, not plain text: callers escape the content first, since some cells carry
// tags of their own.
std::string Cell(const std::string& html) {
    return "<td>" + html + "</td>";
}

// A registry value side as "data", with its type beside it in the type cell.
// Long data the pictures hold only as a digest for the comparison (a fold)
// is said to be one, never shown as if it were the data.
std::string SideData(const json& entry, const char* side, const char* plain) {
    // The side's object ("old" or "new") wins over the plain key ("oldValue" or "newValue"). With
    // neither present, as when there is no earlier state, the cell stays empty.
    if (entry.contains(side)) {
        const json& value = entry[side];
        // A side without "dataForm" yields null here, which equals neither word, so its data is
        // shown.
        const json form = value.value("dataForm", json());
        if (form == "folded" || form == "untracked")
            return "<span class=\"none\">" + std::string(kDigestOnly) + "</span>";
        // The entry is const, so this lookup adds no missing key: a side that is not folded or
        // untracked must carry "data".
        return Escaped(value["data"]);
    }
    if (entry.contains(plain)) return Escaped(entry[plain]);
    return {};
}

std::string TypeCell(const json& entry) {
    const std::string oldType = entry.contains("old") ? Escaped(entry["old"]["type"]) : "";
    const std::string newType = entry.contains("new") ? Escaped(entry["new"]["type"]) : "";
    // One type is enough when a side is missing or both agree. Old "A" with new "B" gives "A → B",
    // while a missing old side with new "B" gives just "B".
    if (oldType.empty() || newType.empty() || oldType == newType) {
        return oldType.empty() ? newType : oldType;
    }
    return oldType + " &rarr; " + newType;
}

// A file's Old and New cells stay empty: its stamp is a digest for the
// comparison only, and the pictures keep neither its size nor its time.
std::string RecordRow(const json& entry) {
    // The change word is both the visible text and the CSS class, so it gets a colour when
    // kHtmlStyle has a class of that name.
    const std::string change = Escaped(entry["change"]);
    const bool file = entry["kind"] == "file";
    std::string path = Escaped(entry["path"]);
    // Kept in the path cell on a line of its own, so the filter, which searches a row's whole
    // text, finds it too.
    if (entry.contains("setAside")) path += "<br><i>" + Escaped(entry["setAside"]) + "</i>";
    return "<tr class=\"row\">" + Cell("<span class=\"" + change + "\">" + change + "</span>") +
           Cell(path) + Cell(TypeCell(entry)) +
           Cell(file ? "" : SideData(entry, "old", "oldValue")) +
           Cell(file ? "" : SideData(entry, "new", "newValue")) + "</tr>";
}

// Opens a details element that the caller must close after its rows. The script finds sections by
// data-total and reads the total from it for texts like "3 of 12", so count must equal the rows
// written. The title is escaped here and must arrive plain.
std::string SectionHead(const std::string& title, size_t count, bool open) {
    return std::string("<details") + (open ? " open" : "") + " data-total=\"" +
           std::to_string(count) + "\"><summary>" + HtmlEscape(title) + "<span class=\"count\">" +
           std::to_string(count) + "</span></summary>";
}

std::string KindTitle(const ReportBlock& block) {
    switch (block.kind) {
        case BlockKind::Disk:
            return "Files and folders";
        case BlockKind::Ini:
            return "INI file " + block.item;
        case BlockKind::Registry:
            return "Registry";
    }
    return {};
}

std::string BlockTitle(const ReportBlock& block) {
    return block.setAside ? "Background changes set aside: " + KindTitle(block) : KindTitle(block);
}

// Calls must come as Begin, then the blocks, then End. Blocks go straight to the part file, opened
// on construction, while the header waits in memory; End puts the page together. An object
// destroyed before End completes removes its part file.
class HtmlReport : public ReportOutput {
public:
    HtmlReport(const std::string& path, const std::string& partPath)
        : path_(path), partPath_(partPath), part_(partPath_) {}

    ~HtmlReport() override {
        if (!finished_) {
            try {
                // Closed before the delete, because Windows normally refuses to delete a file held
                // open. An exception must not leave a destructor, so a failed close is swallowed
                // and the delete still tried.
                part_.Close();
            } catch (...) {
            }
            ::DeleteFileA(partPath_.c_str());
        }
    }

    void Begin(const RunDescription& run, const ReportTime& time) override {
        // Kept until End, which is not given the run or the time again.
        header_ = HeaderJson(run, time);
        background_ = core::ToUtf8(BackgroundHeaderLine(run));
    }

    void Block(const ReportBlock& block, size_t firstIndex) override {
        (void)firstIndex;
        part_.WriteLine("<h2>" + HtmlEscape(core::ToUtf8(BlockTitle(block))) + "</h2>");
        if (block.records.empty()) {
            part_.WriteLine("<p class=\"none\">No changes</p>");
            return;
        }
        for (const BlockSection& section : SectionsOf(block)) {
            // The heading carries the count and comes before the rows, so the records are gone
            // through twice: once to count, once to write. A section nothing belongs to leaves no
            // heading.
            size_t count = 0;
            for (const core::ChangeRecord& record : block.records) count += section.belongs(record);
            if (count == 0) continue;
            part_.WriteLine(SectionHead(section.title, count, true));
            HtmlRows rows(part_, "records", {"Change", "Path", "Type", "Old", "New"});
            for (const core::ChangeRecord& record : block.records) {
                if (section.belongs(record)) rows.Row(RecordRow(RecordJson(block, record)));
            }
            // The table has to be finished before the details element around it is closed.
            rows.Finish();
            part_.WriteLine("</details>");
        }
    }

    void End(const InstallSummary& summary, bool incomplete) override {
        // Closing first puts all the rows on disk before the reader below opens the same file.
        part_.Close();
        core::TextWriter out(path_);
        WriteHead(out, incomplete);
        WriteSummary(out, SummaryJson(summary));
        out.WriteLine("<section id=\"changes\">");
        core::TextReader in(partPath_);
        for (std::string line; in.ReadLine(line);) out.WriteLine(line);
        out.WriteLine("</section>");
        // Last in the body because the script runs as soon as it is read and looks up the filter
        // box and the tables at once; placed earlier, it would miss them.
        out.WriteLine("<script>" + std::string(kHtmlScript) + "</script>");
        out.WriteLine("</body></html>");
        out.Close();
        // Set once the page is closed without error; a failure before this leaves the part file to
        // the destructor.
        finished_ = true;
        ::DeleteFileA(partPath_.c_str());
    }

private:
    void WriteHead(core::TextWriter& out, bool incomplete) {
        // Escaped once here, then used for both the title element and the heading.
        const std::string title = "Installation report: " + Escaped(header_["description"]);
        out.WriteLine("<!DOCTYPE html>");
        out.WriteLine("<html lang=\"en\"><head><meta charset=\"utf-8\">");
        out.WriteLine("<meta name=\"generator\" content=\"Sentrix 1.0\">");
        out.WriteLine("<title>" + title + "</title>");
        out.WriteLine("<style>" + std::string(kHtmlStyle) + "</style></head><body>");
        out.WriteLine("<h1>" + title + "</h1>");
        out.WriteLine("<dl class=\"header\">");
        auto item = [&out](const char* name, const std::string& html) {
            out.WriteLine(std::string("<dt>") + name + "</dt><dd>" + html + "</dd>");
        };
        // Joins the entries with line breaks; an empty array reads "none" rather than leaving a
        // blank.
        auto list = [](const json& array) {
            std::string html;
            for (const json& entry : array) html += (html.empty() ? "" : "<br>") + Escaped(entry);
            return html.empty() ? std::string("<span class=\"none\">none</span>") : html;
        };
        item("Time", Escaped(header_["time"]));
        item("Platform", Escaped(header_["platform"]));
        item("Mode", Escaped(header_["modeText"]));
        item("Watched", list(header_["watchedRoots"]));
        item("INI files", header_["dosInstall"].get<bool>() ? "DOS install - INI files not tracked"
                                                            : list(header_["iniFiles"]));
        item("Ignored", list(header_["ignoredBranches"]));
        // A null program or exit code leaves its line out instead of showing an empty one.
        if (!header_["installProgram"].is_null()) {
            item("Install program", Escaped(header_["installProgram"]));
        }
        if (!header_["installExitCode"].is_null()) {
            item("Exit code", Escaped(header_["installExitCode"]));
        }
        // The text report's line, word for word.
        if (!background_.empty()) item("Background", HtmlEscape(background_));
        if (incomplete) item("Incomplete", "<strong>" + std::string(kHtmlIncomplete) + "</strong>");
        out.WriteLine("</dl>");
        out.WriteLine(
            "<div id=\"filterbox\"><input id=\"filter\" type=\"search\" placeholder=\"Filter "
            "rows\" aria-label=\"Filter rows\"></div>");
    }

    static void WriteSummary(core::TextWriter& out, const json& summary) {
        out.WriteLine("<section id=\"summary\"><h2>What the install registered</h2>");
        out.WriteLine("<ul class=\"overview\">");
        for (const json& category : summary["categories"]) {
            out.WriteLine("<li>" + Escaped(category["title"]) + ": <b>" +
                          Escaped(category["count"]) + "</b></li>");
        }
        out.WriteLine("</ul>");
        for (const json& category : summary["categories"]) {
            // The list above names a category even at 0; the tables below skip it.
            if (category["count"].get<size_t>() == 0) continue;
            // Passed as plain text because SectionHead escapes it: through Escaped first, "A & B"
            // would show as "A &amp; B".
            out.WriteLine(SectionHead(category["title"].get<std::string>(),
                                      category["count"].get<size_t>(), true));
            HtmlRows rows(out, "summary", {"Change", "Name", "Path", "Details"});
            for (const json& entry : category["items"]) {
                // Fields share one cell as "name: value" lines, so a row keeps four cells however
                // many fields it has.
                std::string fields;
                for (const json& field : entry["fields"]) {
                    fields += (fields.empty() ? "" : "<br>") + Escaped(field["name"]) + ": " +
                              Escaped(field["value"]);
                }
                const std::string change = Escaped(entry["change"]);
                rows.Row("<tr class=\"row\">" +
                         Cell("<span class=\"" + change + "\">" + change + "</span>") +
                         Cell(Escaped(entry["name"])) + Cell(Escaped(entry["path"])) +
                         Cell(fields) + "</tr>");
            }
            rows.Finish();
            out.WriteLine("</details>");
        }
        out.WriteLine("</section>");
    }

    std::string path_;
    std::string partPath_;
    // Declared after partPath_ because members are built in declaration order and this one opens
    // that path.
    core::TextWriter part_;
    json header_;
    std::string background_;  // the header line on background changes; empty: none
    bool finished_ = false;
};

}  // namespace

// "r.html" gives "r.html.part". An empty path stays empty, so no file called just ".part" is ever
// named.
std::string HtmlPartName(const std::string& htmlPath) {
    return htmlPath.empty() ? std::string() : htmlPath + ".part";
}

std::unique_ptr<ReportOutput> MakeHtmlReport(const std::string& path,
                                             const std::string& partPath) {
    // An empty partPath means the default name beside the report.
    return std::make_unique<HtmlReport>(path, partPath.empty() ? HtmlPartName(path) : partPath);
}

}  // namespace tracking
