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
// address fills the box at load. Printing opens every section.
const std::string_view kHtmlScript = R"js(
(function () {
  var box = document.getElementById('filter');
  function apply() {
    var needle = box.value.toLowerCase();
    var shown = 0;
    document.querySelectorAll('details[data-total]').forEach(function (section) {
      var visible = 0;
      section.querySelectorAll('tr.row').forEach(function (row) {
        var hit = !needle || row.textContent.toLowerCase().indexOf(needle) >= 0;
        row.hidden = !hit;
        if (hit) visible++;
      });
      var total = section.getAttribute('data-total');
      section.querySelector('.count').textContent = needle ? visible + ' of ' + total : total;
      section.hidden = needle !== '' && visible === 0;
      shown += visible;
    });
    document.body.setAttribute('data-rows-shown', shown);
  }
  box.addEventListener('input', apply);
  var match = /^#filter=(.*)$/.exec(location.hash);
  if (match) box.value = decodeURIComponent(match[1]);
  apply();
  window.addEventListener('beforeprint', function () {
    document.querySelectorAll('details').forEach(function (d) { d.open = true; });
  });
})();
)js";

}  // namespace tracking
