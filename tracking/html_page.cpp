#include "tracking/html_page.h"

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
// keeps no element of a row. A keystroke searches each group's text, then
// each chunk's; it folds away a group or a chunk with no match as a whole,
// leaving what is inside as it is, and in the other chunks touches only the
// rows whose state changes: the work follows what changes on the screen, not
// the size of the page. A chunk out of view is sized by its shown rows.
// Printing opens every section.
const std::string_view kHtmlScript = R"js(
(function () {
  var box = document.getElementById('filter');
  function part(element, size, text) {
    return { element: element, size: size, text: text, count: size, folded: false };
  }
  function readChunk(element) {
    var body = element.querySelector('tbody'), texts = [], i;
    for (i = 0; i < body.rows.length; i++) texts.push(body.rows[i].textContent.toLowerCase());
    var chunk = part(element, texts.length, texts.join('\n'));
    var starts = new Int32Array(texts.length + 1), at = 0;
    for (i = 0; i < texts.length; i++) {
      starts[i] = at;
      at += texts[i].length + 1;
    }
    starts[texts.length] = at;
    chunk.body = body;
    chunk.starts = starts;
    chunk.shown = new Uint8Array(chunk.size).fill(1);
    chunk.hits = new Uint8Array(chunk.size);
    element.style.containIntrinsicBlockSize = chunk.size * 1.8 + 'em';
    return chunk;
  }
  var sections = [];
  document.querySelectorAll('details[data-total]').forEach(function (section) {
    var groups = [];
    section.querySelectorAll('.group').forEach(function (element) {
      var chunks = Array.prototype.map.call(element.querySelectorAll('.chunk'), readChunk);
      var group = part(element, 0, chunks.map(function (c) { return c.text; }).join('\n'));
      group.chunks = chunks;
      chunks.forEach(function (c) { group.size += c.size; });
      group.count = group.size;
      groups.push(group);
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
  // Marks the chunk's rows that hold the needle; returns how many.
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
  function applyToChunk(chunk, needle) {
    var count = search(chunk, needle);
    fold(chunk, count === 0);
    if (count === 0) return 0;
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
    return count;
  }
  function applyToGroup(group, needle) {
    var count = 0;
    if (!needle || group.text.indexOf(needle) >= 0) {
      group.chunks.forEach(function (chunk) { count += applyToChunk(chunk, needle); });
    }
    fold(group, count === 0);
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
