#!/usr/bin/env python3
"""The game's start with many level files against few: start to the start screen, in pairs.

Makes two content folders beside each other in a temporary folder, each the shipped assets (linked,
not copied) but for the level list: one with --many level files (default 100, the shipped levels
repeated under new names) and the start scene listing them all, one with --few (default 3). Then
bench/pair.py pairs `brimble --bench scenes/Main` on the two (the many as "game", the few as
"base"), so its first-present line is the time from the process start to the start screen.

  bench/level_count.py [--many 100] [--few 3] [--pairs 8] [--frames 30]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ASSETS = os.path.join(ROOT, "assets")


def linked(folder, source, but):
    """`folder` holding links to everything in `source` but the names in `but`."""
    os.makedirs(folder)
    for name in os.listdir(source):
        if name not in but:
            os.symlink(os.path.join(source, name), os.path.join(folder, name))


def content(folder, count):
    linked(folder, ASSETS, ("levels", "scenes", "Resources"))
    linked(os.path.join(folder, "Resources"), os.path.join(ASSETS, "Resources"), ("Xml",))
    xml = os.path.join(ASSETS, "Resources", "Xml")
    linked(os.path.join(folder, "Resources", "Xml"), xml, ("Brimble2.xml",))
    # The level texts, one block a level in list order, as the game checks at its start.
    texts = open(os.path.join(xml, "Brimble2.xml")).read()
    blocks = re.findall(r'  <Level id="\d+" number="\d+">.*?</Level>\n', texts, flags=re.S)
    head, tail = texts.split(blocks[0], 1)[0], texts.rsplit(blocks[-1], 1)[1]
    body = "".join(re.sub(r'<Level id="\d+" number="\d+">', f'<Level id="{i}" number="{i + 1}">',
                          blocks[i % len(blocks)], count=1) for i in range(count))
    with open(os.path.join(folder, "Resources", "Xml", "Brimble2.xml"), "w") as out:
        out.write(head + body + tail)
    shipped = sorted(f for f in os.listdir(os.path.join(ASSETS, "levels"))
                     if re.fullmatch(r"Level\d+\.xml", f))
    os.makedirs(os.path.join(folder, "levels"))
    for f in os.listdir(os.path.join(ASSETS, "levels")):
        if f not in shipped:  # the reward level and whatever else the list does not number
            os.symlink(os.path.join(ASSETS, "levels", f), os.path.join(folder, "levels", f))
    names = []
    for i in range(count):
        name = f"Level{i + 1:03d}"
        text = open(os.path.join(ASSETS, "levels", shipped[i % len(shipped)])).read()
        old = shipped[i % len(shipped)][:-4]
        with open(os.path.join(folder, "levels", name + ".xml"), "w") as out:
            out.write(text.replace(f'name="{old}"', f'name="{name}"', 1))
        names.append(name)
    os.makedirs(os.path.join(folder, "scenes"))
    for f in os.listdir(os.path.join(ASSETS, "scenes")):
        if f != "Main.xml":
            os.symlink(os.path.join(ASSETS, "scenes", f), os.path.join(folder, "scenes", f))
    main = open(os.path.join(ASSETS, "scenes", "Main.xml")).read()
    items = "".join(f'<Item value="prefab:levels/{n}"/>\n' for n in names)
    main, n = re.subn(r'(?:<Item value="prefab:levels/Level\d+"/>\s*)+', items, main, count=1)
    if n != 1:
        sys.exit("level_count: no level list found in scenes/Main.xml")
    with open(os.path.join(folder, "scenes", "Main.xml"), "w") as out:
        out.write(main)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--many", type=int, default=100)
    ap.add_argument("--few", type=int, default=3)
    ap.add_argument("--pairs", type=int, default=8)
    ap.add_argument("--frames", type=int, default=30)
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/app/brimble"))
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        many, few = os.path.join(tmp, "many"), os.path.join(tmp, "few")
        content(many, a.many)
        content(few, a.few)
        print(f"{a.many} level files (game) against {a.few} (base)", flush=True)
        sys.exit(subprocess.call([sys.executable, os.path.join(HERE, "pair.py"), "--scene",
                                  "scenes/Main", "--frames", str(a.frames), "--pairs",
                                  str(a.pairs), "--game", a.game, "--game-assets", many,
                                  "--base", a.game, "--base-assets", few]))


if __name__ == "__main__":
    main()
