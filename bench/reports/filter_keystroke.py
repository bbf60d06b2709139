#!/usr/bin/env python3
"""Times the HTML report's filter in headless Chromium: types a word into the
filter box one key at a time, then takes it away again, and prints how long
each keystroke took (the filter's script and the layout it causes), with the
slowest and the median.

    bench/reports/filter_keystroke.py REPORT.html [WORD]

Make a large report with bench-report-writers (bench/reports/run's program):
    wine build/bin/bench-report-writers.exe html 75000 Z:\\tmp\\r.html
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

TIMER = """<script>
(function () {
  var box = document.getElementById('filter');
  var word = %s, typed = '', times = [];
  function key(text) {
    box.value = text;
    var start = performance.now();
    box.dispatchEvent(new Event('input'));
    void document.body.offsetHeight;  // the layout the keystroke causes
    times.push(performance.now() - start);
  }
  for (var i = 0; i < word.length; i++) key(typed += word[i]);
  while (typed.length) key(typed = typed.slice(0, -1));
  document.body.setAttribute('data-keystroke-ms', times.map(function (t) {
    return t.toFixed(1);
  }).join(','));
})();
</script>
"""


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    page, word = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "file1234"
    browser = shutil.which("chromium") or sys.exit("chromium is not installed")
    with tempfile.TemporaryDirectory() as scratch:
        timed = os.path.join(scratch, "timed.html")
        with open(page, encoding="utf-8") as source:
            text = source.read()
        at = text.rfind("</body>")
        text = text[:at] + TIMER % repr(word) + text[at:]
        with open(timed, "w", encoding="utf-8") as out:
            out.write(text)
        result = subprocess.run(
            [browser, "--headless", "--no-sandbox", "--disable-gpu",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-first-run", f"--user-data-dir={scratch}/profile", "--dump-dom",
             "file://" + timed],
            capture_output=True, text=True, timeout=600)
    found = re.search(r'data-keystroke-ms="([^"]*)"', result.stdout)
    if not found:
        sys.exit("the page's script did not run:\n" + result.stderr[-2000:])
    times = [float(t) for t in found.group(1).split(",")]
    rows = len(re.findall(r'<tr class="row"', result.stdout))
    print(f"{rows} rows, {len(times)} keystrokes typing and taking back '{word}'")
    print("ms:", " ".join(f"{t:.0f}" for t in times))
    print(f"slowest {max(times):.0f} ms, median {statistics.median(times):.0f} ms")


if __name__ == "__main__":
    main()
