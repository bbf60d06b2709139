#!/usr/bin/env python3
"""Times the HTML report's filter in headless Chromium: types a word into the
filter box one real key press at a time, then takes it away again with
Backspace, and prints how long each keystroke took, from the key press to the
end of the first frame drawn after it (the filter's script, style, layout and
paint; in brackets the filter's script alone), with the slowest and the
median, and how long the page took to load.

    bench/reports/filter_keystroke.py REPORT.html [WORD...]

Without a word it types "file1234", then "value" and "x" (a word that matches
nothing, so that every row goes and comes back). Chromium is driven over its
DevTools pipe, so nothing beyond python3 and chromium is needed.

Make a large report with bench-report-writers (bench/reports/run's program):
    wine build/bin/bench-report-writers.exe html 75000 Z:\\tmp\\r.html
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Installed in the page after it has loaded: a key press starts the clock, and
# the first task after the next frame's drawing stops it.
TIMER = """
(function () {
  window.keystrokeTimes = [];
  window.scriptTimes = [];
  var started = null, scriptStart = null;
  window.addEventListener('keydown', function () {
    performance.mark('keystroke-start');
    started = performance.now();
  }, true);
  window.addEventListener('input', function () { scriptStart = performance.now(); }, true);
  document.getElementById('filter').addEventListener('input', function () {
    var start = started;
    window.scriptTimes.push(performance.now() - scriptStart);
    requestAnimationFrame(function () {
      setTimeout(function () {
        window.keystrokeTimes.push(performance.now() - start);
        performance.mark('keystroke-end');
      }, 0);
    });
  });
  document.getElementById('filter').focus();
  return true;
})()
"""


class DevTools:
    """Chromium's DevTools protocol over the pipe of --remote-debugging-pipe."""

    def __init__(self, browser, profile):
        self.to_browser_r, self.to_browser_w = os.pipe()
        self.from_browser_r, self.from_browser_w = os.pipe()

        def hand_pipes():  # the browser reads fd 3 and writes fd 4
            reading, writing = os.dup(self.to_browser_r), os.dup(self.from_browser_w)
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self.process = subprocess.Popen(
            [browser, "--headless", "--no-sandbox", "--disable-gpu", "--window-size=1280,900",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--no-first-run", f"--user-data-dir={profile}", "--remote-debugging-pipe",
             "about:blank"],
            preexec_fn=hand_pipes,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False)
        os.close(self.to_browser_r)
        os.close(self.from_browser_w)
        self.out = os.fdopen(self.to_browser_w, "wb", buffering=0)
        self.inp = os.fdopen(self.from_browser_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def send(self, method, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if self.session:
            message["sessionId"] = self.session
        self.out.write(json.dumps(message).encode() + b"\0")
        return self.next_id

    def wait(self, wanted):
        while True:
            message = self.wait_event()
            if message.get("id") == wanted:
                if "error" in message:
                    sys.exit(f"DevTools error: {message['error']}")
                return message.get("result", {})

    def call(self, method, **params):
        return self.wait(self.send(method, **params))

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            sys.exit(f"the page's script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    # The trace of the page's main thread: its tasks with their CPU time, and
    # the marks the timer sets.
    def start_tracing(self):
        session, self.session = self.session, None
        self.call("Tracing.start", categories="toplevel,blink.user_timing",
                  transferMode="ReportEvents")
        self.session = session

    def stop_tracing(self):
        session, self.session = self.session, None
        self.send("Tracing.end")
        events = []
        while True:
            message = self.wait_event()
            if message.get("method") == "Tracing.dataCollected":
                events += message["params"]["value"]
            elif message.get("method") == "Tracing.tracingComplete":
                self.session = session
                return events

    def wait_event(self):
        while b"\0" not in self.buffer:
            chunk = self.inp.read(1 << 16)
            if not chunk:
                sys.exit("chromium closed its pipe")
            self.buffer += chunk
        raw, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(raw)

    def close(self):
        self.session = None
        try:
            self.send("Browser.close")
            self.process.wait(timeout=30)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


def key(tools, name):
    if name == "Backspace":
        down = {"type": "rawKeyDown", "key": "Backspace", "code": "Backspace",
                "windowsVirtualKeyCode": 8}
    else:
        down = {"type": "keyDown", "key": name, "text": name}
    tools.call("Input.dispatchKeyEvent", **down)
    tools.call("Input.dispatchKeyEvent", type="keyUp", key=name)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    page = os.path.abspath(sys.argv[1])
    words = sys.argv[2:] or ["file1234", "value", "x"]
    browser = shutil.which("chromium") or sys.exit("chromium is not installed")
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as scratch:
        tools = DevTools(browser, os.path.join(scratch, "profile"))
        try:
            target = tools.call("Target.createTarget", url="about:blank")["targetId"]
            tools.session = tools.call("Target.attachToTarget", targetId=target,
                                       flatten=True)["sessionId"]
            tools.call("Page.navigate", url="file://" + page)
            while tools.evaluate("document.readyState") != "complete":
                time.sleep(0.2)
            # Two frames after the load: the page as it first shows.
            tools.evaluate("new Promise(function (done) { requestAnimationFrame(function () {"
                           " requestAnimationFrame(function () { setTimeout(done, 0); }); }); })",
                           await_promise=True)
            load_ms = tools.evaluate("performance.now()")
            rows = tools.evaluate("document.querySelectorAll('tr.row').length")
            tools.evaluate(TIMER)
            tools.start_tracing()
            typed = []
            for word in words:
                for i in range(len(word)):
                    key(tools, word[i])
                    typed.append(word[:i + 1])
                    wait_for(tools, len(typed))
                for i in range(len(word) - 1, -1, -1):
                    key(tools, "Backspace")
                    typed.append(word[:i] or "(empty)")
                    wait_for(tools, len(typed))
            times = tools.evaluate("window.keystrokeTimes")
            scripts = tools.evaluate("window.scriptTimes")
            shown = tools.evaluate("document.body.getAttribute('data-rows-shown')")
            cpu = main_thread_cpu(tools.stop_tracing())
        finally:
            tools.close()
    print(f"{rows} rows; the page loaded and drew its first frames in {load_ms:.0f} ms")
    print(f"{len(times)} keystrokes typing and taking back {', '.join(words)}; "
          f"rows shown at the end: {shown}")
    if len(cpu) != len(times):
        cpu = [float("nan")] * len(times)
    print("  keystroke  main-thread CPU  (its script)  the box then holds")
    for text, ms, busy, script in zip(typed, times, cpu, scripts):
        print(f"  {ms:6.0f} ms  {busy:6.0f} ms        ({script:4.0f} ms)  {text}")
    for name, values in (("clock", times), ("main-thread CPU", cpu)):
        slowest = max(range(len(values)), key=lambda i: values[i])
        print(f"{name}: slowest {values[slowest]:.0f} ms ('{typed[slowest]}'), "
              f"median {statistics.median(values):.0f} ms")
    print(f"load average during the run: {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs")


def main_thread_cpu(events):
    """The CPU time of the page's main thread from each keystroke's key press
    to the end of its frame: a measure that other work on the machine does
    not lengthen, as it does the time on the clock."""
    marks = sorted((e["ts"], e["name"], e["tid"]) for e in events
                   if e["name"] in ("keystroke-start", "keystroke-end"))
    if not marks:
        return []
    main = marks[0][2]
    tasks = [(e["ts"], e["ts"] + e["dur"], e.get("tdur", 0)) for e in events
             if e.get("ph") == "X" and e["tid"] == main and "toplevel" in e.get("cat", "")
             and "dur" in e]
    spans, start = [], None
    for ts, name, _ in marks:
        if name == "keystroke-start":
            start = ts
        elif start is not None:
            spans.append((start, ts))
            start = None
    # A task that the span cuts counts in proportion.
    return [sum(cpu * max(0, min(end, t1) - max(begin, t0)) / max(1, t1 - t0)
                for t0, t1, cpu in tasks) / 1000 for begin, end in spans]


def wait_for(tools, count):
    deadline = time.time() + 600
    while tools.evaluate("window.keystrokeTimes.length") < count:
        if time.time() > deadline:
            sys.exit("a keystroke never reached the screen")
        time.sleep(0.02)


if __name__ == "__main__":
    main()
