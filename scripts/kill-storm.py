#!/usr/bin/env python3
"""The kill storm: plays the game on one data folder and kills it at random moments, again and
again; after every kill the store must open, hold well-formed values, keep its level list and
shop list readable, and never lose progress (the highest level, bought hints, paid or watched
skins). Usage: scripts/kill-storm.py [--kills N] [--seed S] [--binary PATH] [--keep DIR]

Each run is either the tour (every level completed in turn) or a script that signs the calendar,
opens the gift, buys hints, earns keys from videos and visits the shop. The seed is printed so a
failing storm can be replayed. Exit 0 when every check held, 1 otherwise.
"""
import argparse
import glob
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Writes of every kind the game makes: calendar, gift, hint purchases, keys from videos, shop.
MISC = """ads fill
frames 5
tap SignInBtn
frames 30
tap GiftBtn
frames 30
level {level}
frames 20
tap LevelUIPanel/VideoBtn
wait 8
tap LevelUIPanel/Hint
frames 20
tap Hint1/Buy
frames 10
tap Hint2/Buy
frames 10
tap HintBack/CloseBtn
frames 10
tap LevelUIPanel/BackBtn
frames 20
tap LevelSelectPanel/BackBtn
frames 20
tap SkinBtn
frames 20
tap Grid/Cell{cell}
frames 20
tap ShopPanel/CloseBtn
wait 1
"""


def read_store(data, scratch):
    """A copy of the store as the next start would find it, read without touching the original."""
    db = os.path.join(data, "settings.db")
    if not os.path.exists(db):
        return None, "no store"
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    for suffix in ("", "-wal"):
        if os.path.exists(db + suffix):
            shutil.copyfile(db + suffix, os.path.join(scratch, "settings.db" + suffix))
    con = sqlite3.connect(os.path.join(scratch, "settings.db"))
    try:
        check = con.execute("PRAGMA integrity_check").fetchone()[0]
        if check != "ok":
            return None, "integrity: " + check
        rows = dict(con.execute("SELECT key, value FROM settings").fetchall())
    except sqlite3.DatabaseError as e:
        return None, "unreadable: %s" % e
    finally:
        con.close()
    return rows, None


def progress(rows):
    """What the player earned, as sets and maxima that may only grow."""
    p = {"level": rows.get("levelNumber", 1), "hints": set(), "skins": {}}
    if "LevelDataJsonKey" in rows:
        for r in json.loads(rows["LevelDataJsonKey"]):
            for h in r["hints"]:
                if h["unlock"]:
                    p["hints"].add((r["id"], h["index"]))
    if "ShopJsonKey" in rows:
        for item in json.loads(rows["ShopJsonKey"]):
            p["skins"][item["id"]] = (item["price"], item["videoCount"])
    return p


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build/debug/app/brimble"))
    ap.add_argument("--keep", default=None, help="data folder to use and keep")
    ap.add_argument("--longest", type=float, default=2.0,
                    help="latest kill of a short run, seconds after its start (three times that for the tour)")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print("kill-storm: seed %d, %d kills, %s" % (seed, a.kills, a.binary), flush=True)
    work = tempfile.mkdtemp(prefix="brimble-storm-")
    data = a.keep or os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    levels = len(glob.glob(os.path.join(ROOT, "assets/levels/solutions/Level??.txt")))
    best = {"level": 1, "hints": set(), "skins": {}}
    failures, damaged, lost, runs_completed = [], 0, 0, 0
    start = time.time()
    for k in range(a.kills):
        if rng.random() < 0.5:
            args = ["--tour"]
            latest = a.longest * 3  # the tour plays for minutes: kills reach further into it
        else:
            latest = a.longest
            script = os.path.join(work, "misc.txt")
            with open(script, "w") as f:
                f.write(MISC.format(level=rng.randint(1, max(1, min(best["level"], levels))),
                                    cell=rng.randint(1, 8)))
            args = ["--headless", "--screen", "360x640", "--script", script]
        proc = subprocess.Popen([a.binary, "--data-dir", data] + args, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            _, err = proc.communicate(timeout=rng.uniform(0.05, latest))
            runs_completed += 1  # ended by itself before its kill
            if os.environ.get("STORM_DEBUG"):
                print("ended", args[0], proc.returncode, err.decode(errors="replace")[-300:])
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            _, err = proc.communicate()
        err = err.decode(errors="replace")
        if "is damaged" in err or glob.glob(os.path.join(data, "settings.db.damaged-*")):
            damaged += 1
            failures.append("kill %d: the store was found damaged" % k)
            for p in glob.glob(os.path.join(data, "settings.db.damaged-*")):
                os.rename(p, os.path.join(work, os.path.basename(p)))
        rows, why = read_store(data, os.path.join(work, "scratch"))
        if rows is None:
            if why != "no store" or k > 0 and best["level"] > 1:
                failures.append("kill %d: %s" % (k, why))
            continue
        try:
            now = progress(rows)
        except (ValueError, KeyError, TypeError) as e:
            failures.append("kill %d: a stored list does not parse: %s" % (k, e))
            continue
        for key, v in rows.items():
            if isinstance(v, bytes):
                failures.append("kill %d: %r holds a blob" % (k, key))
        went_back = []
        if now["level"] < best["level"]:
            went_back.append("levelNumber %d after %d" % (now["level"], best["level"]))
        if not best["hints"] <= now["hints"]:
            went_back.append("hints %s no longer bought" % sorted(best["hints"] - now["hints"]))
        for sid, (price, videos) in best["skins"].items():
            if sid in now["skins"] and (now["skins"][sid][0] > price or now["skins"][sid][1] > videos):
                went_back.append("skin %d back to %s from %s" % (sid, now["skins"][sid], (price, videos)))
        if went_back:
            lost += 1
            failures.append("kill %d: progress went back: %s" % (k, "; ".join(went_back)))
        best["level"] = max(best["level"], now["level"])
        best["hints"] |= now["hints"]
        for sid, pv in now["skins"].items():
            old = best["skins"].get(sid, pv)
            best["skins"][sid] = (min(old[0], pv[0]), min(old[1], pv[1]))
    elapsed = time.time() - start
    print("kill-storm: %d kills in %.0f s (%d runs ended before their kill); damaged stores %d, "
          "progress lost %d; highest level %d, hints bought %d" %
          (a.kills, elapsed, runs_completed, damaged, lost, best["level"], len(best["hints"])))
    for f in failures[:20]:
        print("kill-storm: " + f)
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)
    ok = not failures
    print("%d passed, %d failed" % (1 if ok else 0, 0 if ok else 1))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
