#!/usr/bin/env python3
"""Makes a deterministic folder tree of N files for the directory benchmark.

About 20 entries a folder (14 files and up to a fan-out of subfolders), depth
about 5, mixed names, mixed sizes (sparse files), write times spread over
years. Run on the Linux side; Wine reaches the tree through Z:.

    make_tree.py ROOT N
"""
import os
import random
import sys

FILES_PER_FOLDER = 14
TARGET_DEPTH = 5

NAME_FORMS = [
    "file{:05d}.dat", "Readme{}.txt", "setup-{}.log", "lib_{}.dll", "Image {}.png",
    "data{}.bin", "MANUAL{}.HLP", "config.{}.ini", "Module{}.ocx", "report ({}).doc",
    "a{}", "X{}.TMP", "~temp{}.$$$", "Schön{}.txt",
]
FOLDER_FORMS = ["Folder{}", "sub_{}", "Program Data {}", "bin{}", "ABC{}", "z-{}"]


def size_for(rng):
    roll = rng.random()
    if roll < 0.05:
        return 0
    if roll < 0.80:
        return rng.randrange(1, 64 * 1024)
    if roll < 0.98:
        return rng.randrange(64 * 1024, 8 * 1024 * 1024)
    return rng.randrange(8 * 1024 * 1024, 6 * 1024 * 1024 * 1024)  # sparse; some beyond 32 bits


def mtime_for(rng):
    # 1995 .. 2024
    return rng.randrange(788918400, 1735689600)


def make_tree(root, count):
    rng = random.Random(count)
    folders_needed = max(1, (count + FILES_PER_FOLDER - 1) // FILES_PER_FOLDER)
    fanout = 2
    while sum(fanout ** d for d in range(TARGET_DEPTH + 1)) < folders_needed:
        fanout += 1
    os.makedirs(root, exist_ok=True)
    folders = [root]
    queue = [(root, 0)]
    head = 0
    while len(folders) < folders_needed and head < len(queue):
        parent, depth = queue[head]
        head += 1
        for k in range(fanout):
            if len(folders) >= folders_needed:
                break
            name = FOLDER_FORMS[(len(folders) + k) % len(FOLDER_FORMS)].format(len(folders))
            path = os.path.join(parent, name)
            os.mkdir(path)
            folders.append(path)
            queue.append((path, depth + 1))
    made = 0
    for folder in folders:
        for k in range(FILES_PER_FOLDER):
            if made >= count:
                break
            name = NAME_FORMS[rng.randrange(len(NAME_FORMS))].format(made)
            path = os.path.join(folder, name)
            fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
            os.ftruncate(fd, size_for(rng))
            os.close(fd)
            stamp = mtime_for(rng)
            os.utime(path, (stamp, stamp))
            made += 1
    for folder in reversed(folders):
        stamp = mtime_for(rng)
        os.utime(folder, (stamp, stamp))
    return made, len(folders)


if __name__ == "__main__":
    files, folders = make_tree(sys.argv[1], int(sys.argv[2]))
    print(f"{files} files in {folders} folders")
