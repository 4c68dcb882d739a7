#!/usr/bin/env python3
"""Checks that SVG art stays inside what the game's SVG renderer draws.

    python3 tools/check-art.py                 # every .svg below assets/art
    python3 tools/check-art.py FILE_OR_DIR...

Rules, each one a thing that went wrong or would go wrong with the renderer SDL_image uses:
  - well-formed XML, root <svg> in the SVG namespace, numeric width and height, a viewBox
    whose aspect matches them (the renderer scales by width and height);
  - only shapes, groups and gradients: no <text>, <image>, <use>, <filter>, <mask>,
    <clipPath>, <style>, <pattern> and no class attributes (all are silently dropped);
  - gradient coordinates (x1, y1, x2, y2, cx, cy, r, fx, fy) written as percentages;
  - every url(#id) names a gradient defined in the same file; ids are unique;
  - file names in lower case with underscores.
Standard library only. Prints one line per problem and exits 1 when there is any.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG_NS = "http://www.w3.org/2000/svg"
ALLOWED = {
    "svg", "g", "defs", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon",
    "linearGradient", "radialGradient", "stop", "title", "desc",
}
GRADIENT_COORDS = ("x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy")
NAME_RE = re.compile(r"^[a-z0-9]+(_[a-z0-9]+)*\.svg$")
URL_RE = re.compile(r"url\(#([^)]+)\)")
NUMBER_RE = re.compile(r"^\s*([0-9]+(\.[0-9]+)?)\s*(px)?\s*$")


def local(tag):
    return tag.split("}", 1)[1] if "}" in tag else tag


def check_file(path):
    problems = []
    name = os.path.basename(path)
    if not NAME_RE.match(name):
        problems.append("file name must be lower case letters, digits and underscores")
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        return [f"not well-formed XML: {e}"]

    if root.tag != f"{{{SVG_NS}}}svg":
        problems.append(f"root element is {root.tag}, not an SVG-namespace <svg>")
    size = []
    for attr in ("width", "height"):
        m = NUMBER_RE.match(root.get(attr, ""))
        if not m:
            problems.append(f"root {attr} must be a plain number, is {root.get(attr)!r}")
        else:
            size.append(float(m.group(1)))
    vb = root.get("viewBox", "").replace(",", " ").split()
    if len(vb) != 4:
        problems.append("root has no viewBox of four numbers")
    else:
        try:
            _, _, vw, vh = (float(v) for v in vb)
            if len(size) == 2 and vw > 0 and vh > 0:
                if abs(size[0] / size[1] - vw / vh) > 0.01:
                    problems.append(f"viewBox aspect {vw}x{vh} differs from size {size[0]}x{size[1]}")
        except ValueError:
            problems.append(f"viewBox is not numeric: {root.get('viewBox')!r}")

    ids, refs = {}, []
    for el in root.iter():
        tag = local(el.tag)
        if not el.tag.startswith(f"{{{SVG_NS}}}"):
            problems.append(f"element {el.tag} is outside the SVG namespace")
        if tag not in ALLOWED:
            problems.append(f"<{tag}> is not drawn by the renderer")
        if "class" in el.attrib:
            problems.append(f"<{tag}> has a class attribute; write the colours on the element")
        if "id" in el.attrib:
            if el.get("id") in ids:
                problems.append(f"id {el.get('id')!r} is defined twice")
            ids[el.get("id")] = tag
        if tag in ("linearGradient", "radialGradient"):
            if el.get("gradientUnits") == "userSpaceOnUse":
                problems.append(f"gradient {el.get('id')!r} uses userSpaceOnUse; use percentages")
            for a in GRADIENT_COORDS:
                v = el.get(a)
                if v is not None and not v.strip().endswith("%"):
                    problems.append(f"gradient {el.get('id')!r}: {a}={v!r} is not a percentage")
            if not any(local(c.tag) == "stop" for c in el):
                problems.append(f"gradient {el.get('id')!r} has no stops")
        for a, v in el.attrib.items():
            for ref in URL_RE.findall(v):
                refs.append((tag, a, ref))
    for tag, a, ref in refs:
        if ref not in ids:
            problems.append(f"<{tag}> {a} points at missing #{ref}")
        elif ids[ref] not in ("linearGradient", "radialGradient"):
            problems.append(f"<{tag}> {a} points at #{ref}, which is not a gradient")
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    targets = argv or [os.path.join(here, "..", "assets", "art")]
    files = []
    for t in targets:
        if os.path.isdir(t):
            for d, _, names in os.walk(t):
                files += [os.path.join(d, n) for n in names if n.endswith(".svg")]
        else:
            files.append(t)
    if not files:
        print("check-art: no SVG files found")
        return 1
    bad = 0
    for f in sorted(files):
        for p in check_file(f):
            print(f"{os.path.relpath(f)}: {p}")
            bad += 1
    print(f"check-art: {len(files)} files, {bad} problems")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
