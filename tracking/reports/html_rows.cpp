/*
 * Streams a table straight to the writer as rows arrive and keeps no row text: the running row
 * count alone decides where chunks and groups close and open. The heads go out at construction.
 * Finish has to follow the last Row, since nothing else closes the tags still open.
 */
#include "tracking/reports/html_rows.h"

namespace tracking {
namespace {

const std::string_view kChunkClose = "</tbody></table></div>";
const std::string_view kGroupOpen = "<div class=\"group\">";
const std::string_view kGroupClose = "</div>";

}  // namespace

HtmlRows::HtmlRows(core::TextWriter& out, std::string_view kind,
                   std::initializer_list<std::string_view> heads)
    : out_(out),
      chunkOpen_("<div class=\"chunk\"><table class=\"" + std::string(kind) + "\"><tbody>") {
    std::string line = "<table class=\"" + std::string(kind) + " heads\"><thead><tr>";
    for (const std::string_view head : heads) line += "<th>" + std::string(head) + "</th>";
    out_.WriteLine(line + "</tr></thead></table>");
}

void HtmlRows::Row(const std::string& html) {
    // At row 1000 the chunk closes first, then its group, and then a new group and chunk open, so
    // the tags stay nested.
    if (rows_ % kHtmlRowsPerChunk == 0) {
        if (rows_ != 0) out_.WriteLine(kChunkClose);
        if (rows_ % (kHtmlRowsPerChunk * kHtmlChunksPerGroup) == 0) {
            if (rows_ != 0) out_.WriteLine(kGroupClose);
            out_.WriteLine(kGroupOpen);
        }
        out_.WriteLine(chunkOpen_);
    }
    out_.WriteLine(html);
    ++rows_;
}

void HtmlRows::Finish() {
    if (rows_ != 0) out_.WriteLine(std::string(kChunkClose) + std::string(kGroupClose));
    rows_ = 0;
}

}  // namespace tracking
