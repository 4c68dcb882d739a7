#!/usr/bin/python3
"""Serves the browser edition (build/web/) compressed, as a phone should get it.

Each file is sent gzip-compressed (level 9, made once and kept in memory) to a browser that
accepts it, with its right type (application/wasm for the module, so browsers compile it as it
arrives) and an ETag, so that a reload asks "still the same?" instead of fetching again.
For a phone on the same network, listen on all addresses: --host 0.0.0.0. Browsers keep the
offline copy and the motion sensors for https:// and localhost only (docs/web.md).
Usage: serve-web.py [--host HOST] [--port PORT] [PAGE_DIR]
"""
import argparse
import gzip
import hashlib
import http.server
import pathlib

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
         ".svg": "image/svg+xml", ".png": "image/png"}

parser = argparse.ArgumentParser(description="Serve the browser edition compressed")
parser.add_argument("--host", default="127.0.0.1")
parser.add_argument("--port", type=int, default=8000)
parser.add_argument("page", nargs="?", default="build/web")
args = parser.parse_args()
root = pathlib.Path(args.page).resolve()
if not (root / "index.html").is_file():
    parser.error(f"{root}: no index.html here (make web builds it)")
kept = {}  # path -> (mtime, etag, raw, gzipped)


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
        path = (root / name).resolve()
        if root not in path.parents or not path.is_file():
            self.send_error(404)
            return
        mtime = path.stat().st_mtime
        if path not in kept or kept[path][0] != mtime:
            raw = path.read_bytes()
            kept[path] = (mtime, '"' + hashlib.sha256(raw).hexdigest()[:16] + '"', raw,
                          gzip.compress(raw, 9))
        _, etag, raw, packed = kept[path]
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return
        body = packed if "gzip" in self.headers.get("Accept-Encoding", "") else raw
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(path.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        self.send_header("Vary", "Accept-Encoding")
        if body is packed:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        self.wfile.write(body)


print(f"Serving {root} compressed at http://{args.host}:{args.port}/")
http.server.ThreadingHTTPServer((args.host, args.port), Handler).serve_forever()
