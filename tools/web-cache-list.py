#!/usr/bin/python3
"""Stamps the browser edition's page with its files, their sizes and their digest.

The service worker (sw.js) caches the files named in its FILES line under a cache named after
their digest, so a new build replaces the old cache at once and an unchanged one is kept. The
page's script (brimble.js) gets the same version, to put what it downloads into that cache, and
the sizes of the files its loading bar counts.
Usage: web-cache-list.py PAGE_DIR
"""
import hashlib
import json
import pathlib
import re
import sys

page = pathlib.Path(sys.argv[1])
# index.html is served as "./"; the rest under their names.
names = sorted(p.name for p in page.iterdir()
               if p.is_file() and p.name not in ("sw.js", "index.html") and not p.name.endswith(".gz")
               and not p.name.startswith("screenshot-"))  # the install sheet's, not the game's
script = page / "brimble.js"
loaded = ["index.js", "index.wasm", "index.data"]
sizes = {n: (page / n).stat().st_size for n in loaded}

def unstamped(text):
    text = re.sub(r"const VERSION = .*;", 'const VERSION = "dev";', text)
    return re.sub(r"const SIZES = .*;", "const SIZES = {};", text)

digest = hashlib.sha256()
for name in names + ["index.html"]:
    digest.update(name.encode())
    data = (page / name).read_bytes()
    if name == "brimble.js":
        data = unstamped(data.decode()).encode()
    digest.update(data)
version = json.dumps(digest.hexdigest()[:16])

text = unstamped(script.read_text())
text = text.replace('const VERSION = "dev";', f"const VERSION = {version};", 1)
text = text.replace("const SIZES = {};", "const SIZES = " + json.dumps(sizes) + ";", 1)
script.write_text(text)

sw = page / "sw.js"
text = sw.read_text()
text = re.sub(r"const VERSION = .*;", f"const VERSION = {version};", text)
text = re.sub(r"const FILES = .*;", "const FILES = " + json.dumps(["./"] + names) + ";", text)
sw.write_text(text)
