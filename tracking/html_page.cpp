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
table { border-collapse: collapse; margin: .3em 0 .6em 1.2em; }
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
  body { margin: 0; font-size: 11px; }
}
)css";

// The filter: every row whose text lacks what is typed is hidden, and each
// section's count says how many of its rows are shown. "#filter=TEXT" in the
// address fills the box at load (text that is not a valid escape is taken as
// it stands). Each row's text is read and lower-cased once, at load, and a
// keystroke touches only the rows whose state changes: reading every row's
// text and setting every row again made a keystroke take seconds on a large
// report. Printing opens every section.
const std::string_view kHtmlScript = R"js(
(function () {
  var box = document.getElementById('filter');
  var sections = [];
  document.querySelectorAll('details[data-total]').forEach(function (section) {
    var rows = Array.prototype.slice.call(section.querySelectorAll('tr.row'));
    sections.push({
      element: section,
      count: section.querySelector('.count'),
      total: section.getAttribute('data-total'),
      rows: rows,
      texts: rows.map(function (row) { return row.textContent.toLowerCase(); }),
      shown: rows.map(function () { return true; })
    });
  });
  function apply() {
    var needle = box.value.toLowerCase();
    var shown = 0;
    sections.forEach(function (s) {
      var visible = 0;
      for (var i = 0; i < s.rows.length; i++) {
        var hit = !needle || s.texts[i].indexOf(needle) >= 0;
        if (hit !== s.shown[i]) {
          s.rows[i].hidden = !hit;
          s.shown[i] = hit;
        }
        if (hit) visible++;
      }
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
