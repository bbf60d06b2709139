#!/usr/bin/env python3
"""track --json --html on real installs under Wine, checked from the Linux side.

The sample installer (with --register, which makes an Apps & features entry, a
service, a Run entry, a file association and a PATH addition), the same
program doing nothing with background changes set aside by a quiet look and a
list, and a small MSI package (when wixl is there) are each tracked once. For
each run: the JSON
validates against docs/report.schema.json, holds exactly the lines the text
report lists, and its summary finds what the installer registered and nothing
else; `sentrix-cli summary` prints it; the HTML, opened in headless chromium,
shows the summary and every section's count, and its filter narrows the rows.

    check_reports.py BIN_DIR SOURCE_DIR      (WINEPREFIX names the prefix)
"""
import collections
import html
import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)
    return condition


def win(path):
    return "Z:" + path.replace("/", "\\")


def chromium():
    for name in ("chromium", "chromium-browser"):
        if shutil.which(name):
            return shutil.which(name)
    return None


def wine_run(source, *args, **kwargs):
    return subprocess.run([os.path.join(source, "scripts", "wine-run"), *args],
                          capture_output=True, **kwargs)


def text_report_lines(path):
    """The entry lines of a text report: everything after the header that is
    not a section heading, a block's first line or a blank."""
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8").split("\r\n")
    body = lines[lines.index("Tracking: ") + 1:]
    body = body[body.index("") + 1:]
    heading = re.compile(r"^(FILES|REGISTRY|SECTIONS|KEYS) .*: \(\d+\)$")
    skip = re.compile(r"^(NO CHANGES|CHANGES MADE TO|DOS install|NO BACKGROUND CHANGES SET ASIDE$"
                      r"|BACKGROUND CHANGES SET ASIDE: \(\d+\)$|Not counted above; )")
    return [line for line in body if line and not heading.match(line) and not skip.match(line)]


def summary_items(report):
    return {c["id"]: c["items"] for c in report["summary"]["categories"]}


def check_json(report_json, report_txt, schema, label):
    import jsonschema
    with open(report_json, "rb") as f:
        raw = f.read()
    try:
        text = raw.decode("utf-8", errors="strict")
        check(True, f"{label}: the JSON file is valid UTF-8")
    except UnicodeDecodeError as error:
        check(False, f"{label}: the JSON file is valid UTF-8 ({error})")
        return None
    report = json.loads(text)
    errors = list(jsonschema.Draft202012Validator(schema).iter_errors(report))
    check(not errors, f"{label}: the JSON validates against the schema" +
          (f" ({errors[0].message} at {list(errors[0].path)})" if errors else ""))
    # A change set aside as background ends its first line with the reason.
    from_json = [line + (f"    [{change['setAside']}]" if i == 0 and "setAside" in change else "")
                 for change in report["changes"] for i, line in enumerate(change["reportLines"])]
    from_text = text_report_lines(report_txt)
    check(collections.Counter(from_json) == collections.Counter(from_text),
          f"{label}: the JSON holds exactly the {len(from_text)} lines the text report lists")
    for category in report["summary"]["categories"]:
        for item in category["items"]:
            if not all(0 <= i < len(report["changes"]) for i in item["records"]):
                check(False, f"{label}: {item['name']} names records that exist")
    return report


def sha256_of(path):
    import hashlib
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def check_packaging_facts(page_path, label, facts):
    """The HTML's Packaging facts section lists each (name, value) pair."""
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    found = re.search(r'<section id="packaging"><h2>Packaging facts</h2>(.*?)</section>', page, re.S)
    if not check(found is not None, f"{label}: the HTML has a Packaging facts section"):
        return
    for name, value in facts:
        check(f"<dt>{html.escape(name, quote=False)}</dt><dd>{html.escape(value)}</dd>"
              in found.group(1), f"{label}: the Packaging facts show {name} {value}")


def dump_dom(browser, page, scratch):
    profile = tempfile.mkdtemp(dir=scratch)
    result = subprocess.run(
        [browser, "--headless", "--no-sandbox", "--disable-gpu",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", f"--user-data-dir={profile}", "--dump-dom", "file://" + page],
        capture_output=True, text=True, timeout=180)
    return result.stdout


class ShownRows(html.parser.HTMLParser):
    """The text of each row of a page as the browser left it, and whether it
    shows: a row is hidden by its own hidden attribute, or by a section, a
    group or a chunk that is hidden or folded away."""

    VOID = {"br", "input", "meta", "link", "img", "hr", "wbr"}

    def __init__(self, dom):
        super().__init__()
        self.stack, self.rows, self.row = [], [], None
        self.feed(dom)

    def handle_starttag(self, tag, attrs):
        if tag in self.VOID:
            return
        attrs = dict(attrs)
        hidden = "hidden" in attrs or "folded" in (attrs.get("class") or "").split()
        self.stack.append((tag, hidden or bool(self.stack and self.stack[-1][1])))
        if tag == "tr" and attrs.get("class") == "row":
            self.row = [self.stack[-1][1], ""]

    def handle_endtag(self, tag):
        if tag in self.VOID:
            return
        while self.stack and self.stack.pop()[0] != tag:
            pass
        if tag == "tr" and self.row is not None:
            self.rows.append((not self.row[0], self.row[1]))
            self.row = None

    def handle_data(self, data):
        if self.row is not None:
            self.row[1] += data

    def shown(self):
        return [text for shows, text in self.rows if shows]


def check_html(browser, html_page, scratch, label, needle, sections):
    def dump(fragment=""):
        return dump_dom(browser, html_page + fragment, scratch)

    dom = dump()
    check("What the install registered" in dom, f"{label}: the HTML shows the summary")
    check(dom.find('id="summary"') < dom.find('id="changes"'),
          f"{label}: the summary comes before the changes")
    for title, count in sections:
        check(f"{title}<span class=\"count\">{count}</span>" in dom,
              f"{label}: the HTML shows section '{title}' with its count {count}")
    all_rows = ShownRows(dom)
    total = len(all_rows.rows)
    shown_all = re.search(r'data-rows-shown="(\d+)"', dom)
    check(shown_all is not None and int(shown_all.group(1)) == total == len(all_rows.shown())
          and total > 0, f"{label}: without a filter all {total} rows show (the page's script ran)")
    filtered = dump("#filter=" + needle)
    visible = ShownRows(filtered).shown()
    shown = re.search(r'data-rows-shown="(\d+)"', filtered)
    check(0 < len(visible) < total and shown is not None and int(shown.group(1)) == len(visible),
          f"{label}: the filter '{needle}' narrows {total} rows to {len(visible)}")
    check(visible == [t for t in all_rows.shown() if needle.lower() in t.lower()],
          f"{label}: the filter leaves exactly the rows that hold '{needle}'")
    check(re.search(r'<span class="count">\d+ of \d+</span>', filtered) is not None,
          f"{label}: the filtered sections count 'N of M'")
    # A '%' that starts no escape is taken as typed, not an error that stops the script.
    percent = dump("#filter=100%")
    check(re.search(r'data-rows-shown="\d+"', percent) is not None,
          f"{label}: a filter of '100%' in the address still runs the page's script")


MANY_FILES = 2500

# Types each of the texts into the filter box of the loaded page in turn, as
# a keystroke would (the value, then an input event), and after each keeps
# the text of every row that shows (checkVisibility: not hidden, nor inside a
# hidden or folded part), the count the page gives and the sections' counts.
STEPS = """<script>
(function () {
  var box = document.getElementById('filter'), steps = [];
  %s.forEach(function (text) {
    box.value = text;
    box.dispatchEvent(new Event('input'));
    var rows = [];
    document.querySelectorAll('tr.row').forEach(function (row) {
      if (row.checkVisibility()) rows.push(row.textContent);
    });
    steps.push({text: text, rows: rows,
                shown: document.body.getAttribute('data-rows-shown'),
                counts: Array.prototype.map.call(document.querySelectorAll('.count'),
                                                 function (c) { return c.textContent; })});
  });
  var out = document.createElement('pre');
  out.id = 'steps';
  out.textContent = JSON.stringify(steps);
  document.body.appendChild(out);
})();
</script>
"""


def check_filter_steps(browser, page, scratch, label, texts):
    """The filter over a page of many rows, typed in one text after another:
    each time exactly the rows that hold the text show, whichever rows the
    texts before hid or folded away."""
    with open(page, encoding="utf-8") as f:
        source = f.read()
    every = [text for _, text in ShownRows(source).rows]
    check(len(every) > MANY_FILES, f"{label}: the page has {len(every)} rows")
    at = source.rfind("</body>")
    stepped = os.path.join(scratch, "stepped.html")
    with open(stepped, "w", encoding="utf-8") as f:
        f.write(source[:at] + STEPS % json.dumps(texts) + source[at:])
    found = re.search(r'<pre id="steps">(.*?)</pre>', dump_dom(browser, stepped, scratch), re.S)
    if not check(found is not None, f"{label}: the filter's steps ran"):
        return
    for step in json.loads(html.unescape(found.group(1))):
        wanted = [row for row in every if step["text"].lower() in row.lower()]
        check(step["rows"] == wanted and step["shown"] == str(len(wanted)),
              f"{label}: after '{step['text']}' exactly the {len(wanted)} rows that hold it "
              f"show ({len(step['rows'])} show, the page counts {step['shown']})")
        if step["text"]:
            check(all(" of " in count for count in step["counts"]),
                  f"{label}: after '{step['text']}' every section counts 'N of M'")


def run_track(source, bin_dir, scratch, name, options, program):
    paths = {ext: os.path.join(scratch, f"{name}.{ext}") for ext in ("rpt", "json", "html")}
    result = wine_run(source, os.path.join(bin_dir, "sentrix-cli.exe"), "track", *options,
                      "--report", win(paths["rpt"]), "--json", win(paths["json"]),
                      "--html", win(paths["html"]), "--", *program, timeout=800)
    if not check(result.returncode == 0, f"{name}: track --json --html exits 0"):
        print(f"exit code {result.returncode}:\n{result.stderr.decode(errors='replace')[-800:]}")
    return paths


def sample_installer_run(source, bin_dir, scratch, schema, browser):
    app = os.path.join(scratch, "app")
    os.makedirs(app)
    ini = win(os.path.join(scratch, "test.ini"))
    installer = win(os.path.join(bin_dir, "sample_installer.exe"))
    work = ["--dir", win(app), "--ini", ini, "--register", "SentrixE2E"]
    wine_run(source, os.path.join(bin_dir, "sample_installer.exe"), "--prepare", *work,
             check=True)
    paths = run_track(source, bin_dir, scratch, "sample",
                      ["--watch", win(app), "--ini", ini], [installer, *work])
    # What --register did is taken away again, so the prefix stays as it was.
    wine_run(source, os.path.join(bin_dir, "sample_installer.exe"), "--prepare", *work)
    report = check_json(paths["json"], paths["rpt"], schema, "sample")
    if report is None:
        return
    header = report["header"]
    check(header["installExitCode"] == 0 and "sample_installer.exe" in header["installProgram"],
          "sample: the header names the install program and its exit code")
    digest = sha256_of(os.path.join(bin_dir, "sample_installer.exe"))
    check(header.get("installer") == {"path": installer, "sha256": digest, "kind": "exe",
                                      "machine": "x64"},
          f"sample: the header's installer is the program, a plain x64 exe with its SHA-256 "
          f"{header.get('installer')}")
    check_packaging_facts(paths["html"], "sample", [
        ("Installer", installer), ("Kind", "exe"), ("Machine", "x64"), ("SHA-256", digest),
        ("Apps & features entry", "SentrixE2E"), ("Name", "SentrixE2E Sample")])
    with open(paths["html"], encoding="utf-8") as f:
        page = f.read()
    check("quietLookSeconds" not in header and "backgroundList" not in header and
          "Background changes set aside" not in page,
          "sample: without a quiet look or a list neither header says anything of background")
    stamps = [change[side] for change in report["changes"] if change["kind"] == "file"
              for side in ("oldStamp", "newStamp") if side in change]
    check(stamps and not any(f"<td>{stamp}</td>" in page for stamp in stamps),
          f"sample: the HTML's file rows show none of the JSON's {len(stamps)} stamps")
    items = summary_items(report)
    uninstall = items["appsAndFeatures"]
    check(len(uninstall) == 1 and uninstall[0]["name"] == "SentrixE2E" and
          {"name": "DisplayName", "value": "SentrixE2E Sample"} in uninstall[0]["fields"],
          "sample: the summary finds the Apps & features entry with its DisplayName")
    services = items["servicesAndDrivers"]
    check(len(services) == 1 and services[0]["name"] == "SentrixE2ESvc" and
          any(f["name"] == "ImagePath" for f in services[0]["fields"]),
          "sample: the summary finds the service with its ImagePath")
    check([i["name"] for i in items["autostart"]] == ["SentrixE2E"],
          "sample: the summary finds the Run entry")
    check([i["name"] for i in items["fileAssociations"]] == [".SentrixE2Edoc"],
          "sample: the summary finds the file association")
    check([i["name"] for i in items["progIds"]] == ["SentrixE2E.Document"],
          "sample: the summary finds the ProgID")
    path_changes = [f for i in items["environment"] for f in i["fields"] if f["name"] == "added"]
    check(len(path_changes) == 1 and path_changes[0]["value"] == win(app) + "\\bin",
          "sample: the summary itemises the PATH addition")
    others = {k: len(v) for k, v in items.items()
              if v and k not in ("appsAndFeatures", "servicesAndDrivers", "autostart",
                                 "fileAssociations", "progIds", "environment")}
    check(not others, f"sample: no other category holds anything {others}")

    result = wine_run(source, os.path.join(bin_dir, "sentrix-cli.exe"), "summary",
                      win(paths["json"]))
    out = result.stdout.decode(errors="replace").replace("\r\n", "\n")
    check(result.returncode == 0 and "Apps & features entries (1)" in out and
          "DisplayName: SentrixE2E Sample" in out and "Services and drivers (1)" in out,
          "sample: sentrix-cli summary prints the summary")
    if browser:
        changes = report["changes"]
        count = lambda kind, change: sum(1 for c in changes
                                         if c["kind"] == kind and c["change"] == change)
        check_html(browser, paths["html"], scratch, "sample", "SentrixE2ESvc", [
            ("Apps &amp; features entries", 1),
            ("Files and folders added", count("file", "added")),
            ("Keys changed", count("iniKey", "changed")),
            ("Values added", count("registryValue", "added")),
        ])


def background_run(source, bin_dir, scratch, schema):
    """track --quiet-look --background-list: both headers say what set changes aside."""
    watched = os.path.join(scratch, "background")
    os.makedirs(watched)
    listed = os.path.join(scratch, "background-list.txt")
    with open(listed, "w") as f:
        f.write(f"file {win(watched)}\\logs\\* | the test's logs\n")
    paths = run_track(source, bin_dir, scratch, "background",
                      ["--no-ini", "--watch", win(watched), "--quiet-look", "1",
                       "--background-list", win(listed)],
                      [win(os.path.join(bin_dir, "sample_installer.exe")), "--exit-code", "0"])
    report = check_json(paths["json"], paths["rpt"], schema, "background")
    if report is None:
        return
    header = report["header"]
    check(header.get("quietLookSeconds") == 1 and header.get("backgroundList") == win(listed),
          f"background: the JSON header holds the quiet look's seconds and the list "
          f"{header.get('quietLookSeconds')!r} {header.get('backgroundList')!r}")
    line = "Background changes set aside by a quiet look of 1 second, the list " + win(listed)
    with open(paths["rpt"], encoding="utf-8") as f:
        check(line + "\n" in f.read(), "background: the text report's header has the line")
    with open(paths["html"], encoding="utf-8") as f:
        check(f"<dt>Background</dt><dd>{line}</dd>" in f.read(),
              "background: the HTML header has the text report's line")


def two_phase_run(source, bin_dir, scratch, schema, browser):
    """before, a change made by hand, after --json --html: the stored run's reports."""
    watched = os.path.join(scratch, "two-phase")
    os.makedirs(watched)
    cli = os.path.join(bin_dir, "sentrix-cli.exe")
    result = wine_run(source, cli, "before", "--no-ini", "--watch", win(watched), timeout=800)
    if not check(result.returncode == 0, "two-phase: before exits 0"):
        print(result.stderr.decode(errors="replace")[-800:])
        return
    with open(os.path.join(watched, "by-hand.txt"), "w") as f:
        f.write("made between before and after\n")
    # Enough files for a page of many chunks and groups of rows.
    os.makedirs(os.path.join(watched, "many"))
    for i in range(MANY_FILES):
        open(os.path.join(watched, "many", f"many-{i:04}.txt"), "w").close()
    paths = {ext: os.path.join(scratch, f"two-phase.{ext}") for ext in ("rpt", "json", "html")}
    result = wine_run(source, cli, "after", "--report", win(paths["rpt"]), "--json",
                      win(paths["json"]), "--html", win(paths["html"]), timeout=800)
    if not check(result.returncode == 0, "two-phase: after --json --html exits 0"):
        print(result.stderr.decode(errors="replace")[-800:])
        return
    report = check_json(paths["json"], paths["rpt"], schema, "two-phase")
    if report is None:
        return
    check(report["header"]["installProgram"] is None and report["header"]["installExitCode"] is None,
          "two-phase: no install program and no exit code in the header")
    check("installer" not in report["header"], "two-phase: no installer in the header")
    check({"block": "disk", "change": "added", "path": win(os.path.join(watched, "by-hand.txt"))}
          .items() <= next((c for c in report["changes"] if c["path"].endswith("by-hand.txt")),
                           {}).items(),
          "two-phase: the file made by hand is an added file record")
    check(os.path.getsize(paths["html"]) > 0 and not os.path.exists(paths["html"] + ".part"),
          "two-phase: the HTML report is written and its part file gone")
    if browser:
        check_filter_steps(browser, paths["html"], scratch, "two-phase",
                           ["many-24", "many-0042", "9.txt", "", "no such name", "", "MANY-2",
                            "many-"])


MSI_SOURCE = """<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Sentrix Report Probe" Language="1033" Version="1.4.0"
           Manufacturer="Sentrix Tests" UpgradeCode="2b7e1c9a-5d3f-4e8b-a6c1-0f9d8e7c6b5a">
    <Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
    <Media Id="1" Cabinet="probe.cab" EmbedCab="yes"/>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFilesFolder">
        <Directory Id="INSTALLDIR" Name="SentrixProbe">
          <Component Id="Main" Guid="7c2d9e4a-3b1f-4a6e-8d5c-2e1f0a9b8c7d">
            <File Id="Readme" Source="readme.txt"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="All" Level="1"><ComponentRef Id="Main"/></Feature>
  </Product>
</Wix>
"""


def msi_run(source, bin_dir, scratch, schema):
    if not shutil.which("wixl"):
        print("skipped: the MSI run (wixl is not installed)")
        return
    with open(os.path.join(scratch, "probe.wxs"), "w") as f:
        f.write(MSI_SOURCE)
    with open(os.path.join(scratch, "readme.txt"), "w") as f:
        f.write("read me\n")
    # In a folder with a blank, so that the package's name reaches msiexec quoted.
    package = os.path.join(scratch, "the package", "probe.msi")
    os.makedirs(os.path.dirname(package))
    subprocess.run(["wixl", "-o", package, "probe.wxs"], cwd=scratch, check=True)
    target = os.path.join(scratch, "msi")
    os.makedirs(target)
    paths = run_track(source, bin_dir, scratch, "msi",
                      ["--wait-tree", "--timeout", "600", "--no-ini", "--ignore", "HKEY_USERS",
                       "--ignore", "HKEY_LOCAL_MACHINE\\Software\\Classes", "--watch", win(target)],
                      ["C:\\windows\\system32\\msiexec.exe", "/i", win(package), "/qn",
                       "INSTALLDIR=" + win(os.path.join(target, "probe"))])
    report = check_json(paths["json"], paths["rpt"], schema, "msi")
    if report is None:
        return
    entries = summary_items(report)["appsAndFeatures"]
    names = {f["name"]: f["value"] for e in entries for f in e["fields"]}
    check(len(entries) == 1 and names.get("DisplayName") == "Sentrix Report Probe" and
          re.match(r"^\{[0-9A-F-]{36}\}$", names.get("ProductCode", "")) is not None,
          f"msi: the summary finds the package's Apps & features entry with its product code "
          f"{[(e['name'], e['fields']) for e in entries]}")
    others = {k: [i["name"] for i in v] for k, v in summary_items(report).items()
              if v and k != "appsAndFeatures"}
    check(not others, f"msi: no other category holds anything {others}")
    installer = report["header"].get("installer", {})
    expected = {"path": win(package), "sha256": sha256_of(package), "kind": "wix",
                "machine": "x86", "productCode": names.get("ProductCode"),
                "upgradeCode": "{2b7e1c9a-5d3f-4e8b-a6c1-0f9d8e7c6b5a}", "productVersion": "1.4.0"}
    check(installer == expected,
          f"msi: the header's installer is the package msiexec installed, built by wixl, with "
          f"its SHA-256 and the product code of its Apps & features entry {installer}")
    check_packaging_facts(paths["html"], "msi", [
        ("Installer", win(package)), ("Kind", "wix"), ("SHA-256", expected["sha256"]),
        ("Product code", str(expected["productCode"])), ("Upgrade code", expected["upgradeCode"]),
        ("Product version", "1.4.0"), ("Name", "Sentrix Report Probe"),
        ("Publisher", "Sentrix Tests"), ("Version", "1.4.0")])
    with open(paths["html"], encoding="utf-8") as f:
        check(f"<dt>Installer</dt><dd>{html.escape(win(package))}: wix, x86, SHA-256 "
              f"{expected['sha256']}</dd>" in f.read(), "msi: the HTML header names the installer")
    with open(paths["rpt"], encoding="utf-8") as f:
        check(expected["sha256"] not in f.read(), "msi: the text report says nothing of the installer")
    wine_run(source, "C:\\windows\\system32\\msiexec.exe", "/x", win(package), "/qn")


def main():
    bin_dir, source = sys.argv[1], sys.argv[2]
    try:
        import jsonschema  # noqa: F401
    except ImportError:
        print("SKIPPED: python3-jsonschema is not installed")
        return SKIP
    browser = chromium()
    if not browser:
        print("note: chromium is not installed; the HTML is not opened")
    with open(os.path.join(source, "docs", "report.schema.json")) as f:
        schema = json.load(f)
    scratch = tempfile.mkdtemp(prefix="sentrix-reports-")
    try:
        sample_installer_run(source, bin_dir, scratch, schema, browser)
        background_run(source, bin_dir, scratch, schema)
        two_phase_run(source, bin_dir, scratch, schema, browser)
        msi_run(source, bin_dir, scratch, schema)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{len(failures)} failed checks" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
