#!/usr/bin/python3
"""Stamps the offline cache of the browser edition with the page's files and their digest.

The service worker (sw.js) caches the files named in its FILES line under a cache named after
their digest, so a new build replaces the old cache at once and an unchanged one is kept.
Usage: web-cache-list.py PAGE_DIR
"""
import hashlib
import json
import pathlib
import re
import sys

page = pathlib.Path(sys.argv[1])
names = sorted(p.name for p in page.iterdir() if p.is_file() and p.name != "sw.js")
digest = hashlib.sha256()
for name in names:
    digest.update(name.encode())
    digest.update((page / name).read_bytes())
sw = page / "sw.js"
text = sw.read_text()
text = re.sub(r"const VERSION = .*;", f"const VERSION = {json.dumps(digest.hexdigest()[:16])};", text)
text = re.sub(r"const FILES = .*;", "const FILES = " + json.dumps(["./"] + names) + ";", text)
sw.write_text(text)
