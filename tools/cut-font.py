#!/usr/bin/python3
"""Cuts the UI font down to the characters the game can show, for the browser edition.

Keeps the printable ASCII range and every other character that the given files (texts, scenes,
prefabs, levels, code) contain, and drops the rest of the face's glyphs.
Usage: cut-font.py --font FONT.ttc --out OUT.ttf FILE...
"""
import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def characters(paths):
    # Printable ASCII is always in; beyond it, every letter any of the files holds (texts, scenes,
    # and the few texts code carries). Reading the raw text rather than parsing keeps files that
    # only the game's own XML reader accepts (a "--" in a comment) from stopping the build.
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("？！，。：；、“”‘’（）《》…·—×✓✗－＋")
    for path in paths:
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F)
    return {c for c in chars if c.isprintable()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--font", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    chars = characters(args.files)
    font = TTCollection(args.font).fonts[0] if args.font.endswith(".ttc") else TTFont(args.font)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    font.save(args.out)
    print(f"cut-font: {len(chars)} characters -> {args.out}")


if __name__ == "__main__":
    main()
