#!/usr/bin/env python3
"""Plays a deterministic "install" on a benchmark tree: about 1% of the files
are deleted, rewritten (new size and time) or joined by a new sibling, and
one new folder with content is added.

    install.py ROOT
    install.py --plan ROOT    prints the file changes instead, one a line:
                              delete|rewrite|add, a tab, the path below ROOT
                              with backslashes (for an install program to play)
"""
import os
import sys

ACTIONS = ("delete", "rewrite", "add")


def planned(root):
    """(action, path) of every file change, in a fixed order."""
    seen = 0
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in sorted(files):
            seen += 1
            if seen % 100:
                continue
            yield ACTIONS[(seen // 100) % 3], os.path.join(folder, name)


def install(root):
    counts = {"deleted": 0, "rewritten": 0, "added": 0}
    for action, path in list(planned(root)):
        if action == "delete":
            os.remove(path)
            counts["deleted"] += 1
        elif action == "rewrite":
            with open(path, "ab") as f:
                f.write(b"installed")
            counts["rewritten"] += 1
        else:
            folder, name = os.path.split(path)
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
    if sys.argv[1] == "--plan":
        root = sys.argv[2]
        for action, path in planned(root):
            print(action + "\t" + os.path.relpath(path, root).replace("/", "\\"))
    else:
        print(install(sys.argv[1]))
