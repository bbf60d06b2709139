#!/usr/bin/env python3
"""Plays a deterministic "install" on a benchmark tree: about 1% of the files
are deleted, rewritten (new size and time) or joined by a new sibling, and
one new folder with content is added.

    install.py ROOT
"""
import os
import sys


def install(root):
    counts = {"deleted": 0, "rewritten": 0, "added": 0}
    seen = 0
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in sorted(files):
            seen += 1
            if seen % 100:
                continue
            path = os.path.join(folder, name)
            action = (seen // 100) % 3
            if action == 0:
                os.remove(path)
                counts["deleted"] += 1
            elif action == 1:
                with open(path, "ab") as f:
                    f.write(b"installed")
                counts["rewritten"] += 1
            else:
                with open(os.path.join(folder, "new-" + name), "wb") as f:
                    f.write(b"new file")
                counts["added"] += 1
    new_folder = os.path.join(root, "Installed App")
    os.makedirs(new_folder, exist_ok=True)
    for k in range(20):
        with open(os.path.join(new_folder, f"part{k}.dll"), "wb") as f:
            f.write(b"x" * k)
    counts["added"] += 21
    return counts


if __name__ == "__main__":
    print(install(sys.argv[1]))
