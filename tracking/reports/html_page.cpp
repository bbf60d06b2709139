#include "tracking/reports/html_page.h"

namespace tracking {

// Plain CSS: no fonts or pictures from elsewhere, so the file stands alone.
const std::string_view kHtmlStyle = R"css(
body { font: 14px/1.4 "Segoe UI", Arial, sans-serif; margin: 1.5em; color: #1b1b1b; }
h1 { font-size: 1.5em; margin: 0 0 .3em; }
h2 { font-size: 1.2em; margin: 1.2em 0 .4em; border-bottom: 1px solid #ccc; }
dl.header { display: grid; grid-template-columns: max-content auto; gap: .1em 1em; margin: 0; }
dl.header dt { font-weight: 600; }
dl.header dd { margin: 0; }
#filterbox { position: sticky; top: 0; background: #fff; padding: .5em 0; border-bottom: 1px solid #ddd; }
#filter { width: 24em; font: inherit; padding: .2em .4em; }
details { margin: .3em 0; }
summary { cursor: pointer; font-weight: 600; }
.count { color: #555; font-weight: normal; margin-left: .4em; }
.count::before { content: "("; } .count::after { content: ")"; }
table { border-collapse: collapse; table-layout: fixed; width: calc(100% - 1.2em); margin: 0 0 0 1.2em; }
table.heads { margin-top: .3em; }
details > :last-child { margin-bottom: .6em; }
table.records th:nth-child(1), table.records td:nth-child(1),
table.summary th:nth-child(1), table.summary td:nth-child(1) { width: 10%; }
table.records th:nth-child(2), table.records td:nth-child(2) { width: 40%; }
table.records th:nth-child(3), table.records td:nth-child(3) { width: 10%; }
table.summary th:nth-child(2), table.summary td:nth-child(2) { width: 20%; }
table.summary th:nth-child(3), table.summary td:nth-child(3) { width: 35%; }
.chunk { content-visibility: auto; contain-intrinsic-block-size: 180em; }
.folded { content-visibility: hidden; contain-intrinsic-block-size: 0 !important; }
th, td { text-align: left; vertical-align: top; padding: .15em .6em; border-bottom: 1px solid #eee; }
td { font-family: Consolas, "DejaVu Sans Mono", monospace; font-size: .92em; overflow-wrap: anywhere; }
td:first-child { white-space: nowrap; }
th { font-size: .85em; color: #444; }
.added { color: #0a6b1f; } .deleted { color: #a4161a; } .changed, .typeChanged { color: #8a5a00; }
ul.overview { columns: 2; padding-left: 1.2em; }
.none { color: #777; }
@media print {
  #filterbox { display: none; }
  details > summary { list-style: none; }
  tr { break-inside: avoid; }
  .chunk:not(.folded) { content-visibility: visible; }
  body { margin: 0; font-size: 11px; }
}
)css";

// The filter: every row whose text lacks what is typed is hidden, and each
// section's count says how many of its rows are shown. "#filter=TEXT" in the
// address fills the box at load (text that is not a valid escape is taken as
// it stands). The rows come in chunks of a hundred, ten chunks to a group;
// the browser lays out a chunk only when it is in view. Each chunk's rows are
// read and lower-cased once, at load, into one text, a line per row (a typed
// text holds no line break, so a match never spans two rows), and the script
// keeps no element of a row. A keystroke searches every chunk's text, folds
// away a group or a chunk with no match as a whole, leaving what is inside as
// it is, and in the other chunks touches only the rows whose state changes:
// the browser's work follows what changes on the screen, not the size of the
// page. A chunk out of view is sized by its shown rows.
// Printing opens every section.
const std::string_view kHtmlScript = R"js(
(function () {
  var box = document.getElementById('filter');
  function readChunk(element) {
    var body = element.querySelector('tbody'), texts = [], i;
    for (i = 0; i < body.rows.length; i++) texts.push(body.rows[i].textContent.toLowerCase());
    var size = texts.length, starts = new Int32Array(size + 1), at = 0;
    for (i = 0; i < size; i++) {
      starts[i] = at;
      at += texts[i].length + 1;
    }
    starts[size] = at;
    element.style.containIntrinsicBlockSize = size * 1.8 + 'em';
    return {
      element: element, body: body, text: texts.join('\n'), starts: starts, size: size,
      hits: new Uint8Array(size), shown: new Uint8Array(size).fill(1), count: size,
      folded: false
    };
  }
  var sections = [];
  document.querySelectorAll('details[data-total]').forEach(function (section) {
    var groups = [];
    section.querySelectorAll('.group').forEach(function (element) {
      groups.push({
        element: element,
        chunks: Array.prototype.map.call(element.querySelectorAll('.chunk'), readChunk),
        folded: false
      });
    });
    sections.push({
      element: section,
      count: section.querySelector('.count'),
      total: section.getAttribute('data-total'),
      groups: groups
    });
  });
  function fold(part, folded) {
    if (folded !== part.folded) {
      part.element.classList.toggle('folded', folded);
      part.folded = folded;
    }
  }
  // Marks the chunk's rows that hold the needle in its hits; returns how many.
  function search(chunk, needle) {
    if (!needle) {
      chunk.hits.fill(1);
      return chunk.size;
    }
    chunk.hits.fill(0);
    var count = 0, row = 0, found = chunk.text.indexOf(needle);
    while (found >= 0) {
      while (chunk.starts[row + 1] <= found) row++;
      chunk.hits[row] = 1;
      count++;
      found = chunk.text.indexOf(needle, chunk.starts[++row]);
    }
    return count;
  }
  // Shows the chunk's rows as its hits say.
  function show(chunk, count) {
    fold(chunk, count === 0);
    if (count === 0) return;
    for (var i = 0; i < chunk.size; i++) {
      if (chunk.hits[i] !== chunk.shown[i]) {
        chunk.body.rows[i].hidden = !chunk.hits[i];
        chunk.shown[i] = chunk.hits[i];
      }
    }
    if (count !== chunk.count) {
      chunk.element.style.containIntrinsicBlockSize = count * 1.8 + 'em';
      chunk.count = count;
    }
  }
  // A group with no match is folded as a whole, its chunks left as they are.
  function applyToGroup(group, needle) {
    var counts = group.chunks.map(function (chunk) { return search(chunk, needle); });
    var count = counts.reduce(function (sum, n) { return sum + n; }, 0);
    fold(group, count === 0);
    if (count !== 0) group.chunks.forEach(function (chunk, i) { show(chunk, counts[i]); });
    return count;
  }
  function apply() {
    var needle = box.value.toLowerCase();
    var shown = 0;
    sections.forEach(function (s) {
      var visible = 0;
      s.groups.forEach(function (group) { visible += applyToGroup(group, needle); });
      s.count.textContent = needle ? visible + ' of ' + s.total : s.total;
      s.element.hidden = needle !== '' && visible === 0;
      shown += visible;
    });
    document.body.setAttribute('data-rows-shown', shown);
  }
  box.addEventListener('input', apply);
  var match = /^#filter=(.*)$/.exec(location.hash);
  if (match) {
    try {
      box.value = decodeURIComponent(match[1]);
    } catch (e) {
      box.value = match[1];
    }
  }
  apply();
  window.addEventListener('beforeprint', function () {
    document.querySelectorAll('details').forEach(function (d) { d.open = true; });
  });
})();
)js";

}  // namespace tracking
