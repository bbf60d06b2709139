#!/usr/bin/env python3
"""Where a program's working set goes under Wine.

    bench/memory_map.py [--interval S] EXE [ARGS...]

Runs `wine EXE ARGS...`, samples /proc/PID/smaps of the Wine process of EXE
while it runs, and prints, for the sample with the largest resident size, the
resident kilobytes per mapped file (Windows DLLs, Wine's Unix libraries, the
program's own image) and of the anonymous memory by size of mapping. Under
Wine a process's working set is the resident size of its Linux process, so
this is what GetProcessMemoryInfo's peak is made of. Run it with WINEPREFIX
set as for the program.
"""
import collections
import os
import subprocess
import sys
import time


def find_pid(exe_name, skip):
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in skip:
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        # The Wine process of a program carries its Windows path on its command line.
        if exe_name.lower() in cmdline.lower() and "bench/memory_map" not in cmdline:
            if "wine" in cmdline.lower() or cmdline.lower().split()[0].endswith(exe_name.lower()):
                return int(entry)
    return None


def sample(pid):
    """{mapping name: resident KB} and the total, from smaps."""
    groups = collections.Counter()
    total = 0
    name = None
    size = 0
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                fields = line.split()
                if "-" in fields[0] and not fields[0].endswith(":"):
                    path = fields[5] if len(fields) > 5 else ""
                    start, end = (int(x, 16) for x in fields[0].split("-"))
                    size = (end - start) // 1024
                    name = path if path else f"[anonymous, mappings of {size} KB]"
                elif fields[0] == "Rss:":
                    kb = int(fields[1])
                    groups[name] += kb
                    total += kb
    except OSError:
        return None, 0
    return groups, total


def main():
    args = sys.argv[1:]
    interval = 0.05
    if args[:1] == ["--interval"]:
        interval = float(args[1])
        args = args[2:]
    if not args:
        sys.exit(__doc__)
    exe_name = os.path.basename(args[0].replace("\\", "/"))
    before = {int(p) for p in os.listdir("/proc") if p.isdigit()}
    process = subprocess.Popen(["wine"] + args, stdout=subprocess.DEVNULL)
    pid = None
    peak, peak_total, peak_hwm = None, 0, 0
    while process.poll() is None:
        if pid is None:
            pid = find_pid(exe_name, before | {os.getpid()})
        if pid is not None:
            groups, total = sample(pid)
            if groups is not None and total > peak_total:
                peak, peak_total = groups, total
            try:
                with open(f"/proc/{pid}/status") as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            peak_hwm = max(peak_hwm, int(line.split()[1]))
            except OSError:
                pass
        time.sleep(interval)
    if peak is None:
        sys.exit("the program's process was not found")
    print(f"largest sampled resident size {peak_total} KB (VmHWM {peak_hwm} KB)")
    shown = 0
    for name, kb in peak.most_common():
        if kb < 64:
            break
        print(f"{kb:8d} KB  {name}")
        shown += kb
    print(f"{peak_total - shown:8d} KB  the rest (mappings under 64 KB each)")


if __name__ == "__main__":
    main()
