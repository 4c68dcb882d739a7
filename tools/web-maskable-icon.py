#!/usr/bin/python3
"""Makes the browser edition's maskable icon: the game's icon on a full square of its sky colour,
shrunk into the middle 70 %, so that a launcher's circle or rounded square never cuts into it.
Usage: web-maskable-icon.py ICON.svg OUT.png
"""
import re
import subprocess
import sys
import tempfile

source, out = sys.argv[1], sys.argv[2]
text = open(source, encoding="utf-8").read()
m = re.search(r"<svg\b[^>]*>(.*)</svg>", text, re.S)
if not m:
    sys.exit(f"{source}: no <svg> element")
box = re.search(r'viewBox="([\d.\s-]+)"', text)
x, y, w, h = (float(v) for v in box.group(1).split()) if box else (0, 0, 256, 256)
inner = m.group(1)
wrapped = (f'<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
           f'<rect width="512" height="512" fill="#9BE0FF"/>'
           f'<g transform="translate(76.8 76.8) scale({358.4 / w}) translate({-x} {-y})">{inner}</g></svg>')
with tempfile.NamedTemporaryFile("w", suffix=".svg", encoding="utf-8") as f:
    f.write(wrapped)
    f.flush()
    subprocess.run(["rsvg-convert", "-w", "512", "-h", "512", "-o", out, f.name], check=True)
