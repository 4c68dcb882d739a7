#!/usr/bin/env python3
"""The screenshots the README and the AppStream metainfo show: the sign-in calendar, the start
screen and a level, taken headless at a phone's 9:16 by the game itself, and written to
packaging/screenshots/ (commit them when the screens change).

    tools/screenshots.py --brimble build/release/app/brimble

Each shot runs on a fresh data folder seeded as a player who has opened every level, on a fixed
day, so the pictures are the same on every machine.
"""
import argparse
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLOCK = "2026-03-02T10:00:00"
SCREEN = "720x1280"
# name, language, script before the shot
SHOTS = [
    ("calendar", "en", "wait 2.5\n"),
    ("start", "zh", "wait 2\ntap SignInBtn\nwait 4\n"),
    ("level", "en", "wait 2\ntap SignInBtn\nwait 4\nlevel 10\nwait 2\n"),
]


def run(brimble, data, lang, script, log):
    path = os.path.join(data, "shot.txt")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    cmd = [brimble, "--headless", "--data-dir", data, "--lang", lang, "--screen", SCREEN,
           "--clock", CLOCK, "--script", path]
    with open(log, "w") as out:
        return subprocess.run(cmd, env=env, stdout=out, stderr=subprocess.STDOUT).returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--brimble", default=os.path.join(ROOT, "build/release/app/brimble"))
    ap.add_argument("--out", default=os.path.join(ROOT, "packaging/screenshots"))
    args = ap.parse_args()
    if not os.access(args.brimble, os.X_OK):
        sys.exit("screenshots: no program at %s (build it first: make play, or cmake --build "
                 "--preset release --target brimble)" % args.brimble)
    os.makedirs(args.out, exist_ok=True)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="brimble-shots-") as work:
        for name, lang, script in SHOTS:
            data = os.path.join(work, name)
            os.makedirs(data)
            log = os.path.join(work, name + ".log")
            # A first start makes the store; then the player has opened every level.
            if run(args.brimble, data, lang, "frames 1\n", log) != 0:
                sys.exit("screenshots: the game did not start:\n" + open(log).read()[-2000:])
            db = sqlite3.connect(os.path.join(data, "settings.db"))
            with db:
                db.execute("INSERT OR REPLACE INTO settings(key, value) VALUES('levelNumber', 1000)")
            db.close()
            shot = os.path.join(args.out, name + ".png")
            if run(args.brimble, data, lang, script + "screenshot %s\n" % shot, log) != 0:
                print("screenshots: %s failed:\n%s" % (name, open(log).read()[-2000:]), file=sys.stderr)
                failed += 1
            else:
                print("screenshots: " + os.path.relpath(shot, ROOT))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
