#!/usr/bin/python3
"""Cuts the UI font down to the characters the game can show, for the browser edition.

Reads every text attribute of the given XML files (texts, scenes, prefabs, levels), adds the
printable ASCII range and the few symbols the code writes itself, and keeps only those glyphs.
Usage: cut-font.py --font FONT.ttc --out OUT.ttf FILE.xml...
"""
import argparse
import sys
import xml.etree.ElementTree as ET

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def characters(paths):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("？！，。：；、“”‘’（）《》…·—×✓✗－＋")
    for path in paths:
        if not path.endswith(".xml"):
            # Code holds a few texts of its own (the desktop ad's caption): every non-ASCII letter.
            with open(path, encoding="utf-8") as f:
                chars.update(c for c in f.read() if ord(c) > 0x7F)
            continue
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as e:
            sys.exit(f"cut-font: {path}: {e}")
        for el in root.iter():
            for value in el.attrib.values():
                chars.update(value)
            if el.text:
                chars.update(el.text)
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
