#pragma once
// A section's table in the HTML report, written in chunks: a table of the
// column heads, then the rows a hundred at a time, each hundred in a table of
// its own inside a chunk, and ten chunks to a group. The browser lays out and
// draws only the chunks in view (the style sheet's content-visibility), and
// the filter folds away a group or a chunk that holds no match in one step,
// so a page of tens of thousands of rows stays quick to load and to filter. Every row is in the
// file as it stands: the page reads the same with no script.

#include "core/text_file.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tracking {

inline constexpr size_t kHtmlRowsPerChunk = 100;
inline constexpr size_t kHtmlChunksPerGroup = 10;

class HtmlRows {
public:
    // Writes the heads; `kind` names the table's column widths in the style
    // sheet ("records" or "summary").
    HtmlRows(core::TextWriter& out, std::string_view kind,
             std::initializer_list<std::string_view> heads);
    HtmlRows(const HtmlRows&) = delete;
    HtmlRows& operator=(const HtmlRows&) = delete;

    void Row(const std::string& html);  // one "<tr class=\"row\">...</tr>"
    void Finish();                      // closes the last chunk

private:
    core::TextWriter& out_;
    std::string chunkOpen_;
    size_t rows_ = 0;
};

}  // namespace tracking
