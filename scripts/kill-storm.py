#!/usr/bin/env python3
"""The kill storm: plays the game on one data folder and kills it at random moments, again and
again; after every kill the store must open, hold only values the game writes, keep its level
list and shop list readable, and never lose what was earned (the highest level, bought hints,
paid or watched skins, sign-ins and gifts, and keys: never below zero, never taken for a purchase
that was not kept). Usage: scripts/kill-storm.py [--kills N] [--seed S] [--binary PATH] [--keep DIR]

Each run is either the tour (every level completed in turn) or a purchase run that signs the
calendar, takes the gift, earns keys from videos, buys a level's hints with them and buys, earns
or equips a skin in the shop. The seed is printed so a failing storm can be replayed. Exit 0 when
every check held, 1 otherwise.

The storm starts with a sweep: one purchase run, started again from the same store and killed
right after its first write to the store, then after its second, and so on until it ends by
itself (--kill-after-writes). Each store it leaves must differ from the one before only by whole
steps: no key gained without the mark of what gave it, no mark without its keys, no purchase
without its price. The sweep's kills count among --kills.
"""
import argparse
import datetime
import glob
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The purchases: keys from videos (the start screen's key button, the level's video button), both
# hints of a level bought with them, a shop cell tapped (bought for keys, a video watched toward
# it, or equipped when owned). A video plays for 5 s of game time, and its keys fly in after it.
START = """ads fill
frames 5
tap SignInBtn
wait 2
tap GiftBtn
wait 2
"""
KEY_VIDEO = """tap KeyBar/KeyBtn
frames 20
tap Back/VideoBtn
wait 7
"""
LEVEL = """level {level}
frames 20
"""
LEVEL_VIDEO = """tap LevelUIPanel/VideoBtn
frames 20
tap Back/VideoBtn
wait 7
"""
AGAIN = "wait 3\n"
HINTS = """tap LevelUIPanel/Hint
frames 20
tap Hint1/Buy
frames 10
tap Hint2/Buy
frames 10
tap HintBack/CloseBtn
frames 10
"""
SHOP = """tap LevelUIPanel/BackBtn
frames 20
tap LevelSelectPanel/BackBtn
frames 20
tap SkinBtn
frames 20
"""
CELL = """tap Grid/Cell{cell}
wait {wait}
"""
SHOP_END = """tap ShopPanel/CloseBtn
wait 1
"""


def play_script(rng, level, video_cells):
    """One run's writes of every kind: calendar, gift, keys from videos, hints, the shop."""
    parts = [START]
    if rng.random() < 0.5:
        parts.append(KEY_VIDEO)
    parts.append(LEVEL.format(level=level))
    # The HUD and the offer look whether a video is ready every 3 s of their own time on screen,
    # and last looked while the first video played: a second video waits out both looks.
    parts += [LEVEL_VIDEO, AGAIN + LEVEL_VIDEO.replace("frames 20", "wait 3")][:rng.randint(0, 2)]
    parts += [HINTS, SHOP]
    for _ in range(rng.randint(1, 2)):
        cell = rng.randint(0, 8)
        parts.append(CELL.format(cell=cell, wait=7 if cell in video_cells else 0.5))
    parts.append(SHOP_END)
    return "".join(parts)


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


def catalogue():
    """Each skin's price in keys by id, and the shop cells of skins that take videos."""
    text = open(os.path.join(ROOT, "assets/Resources/Xml/ShopItems.xml"), encoding="utf-8").read()
    items = re.findall(r'<Item id="(\d+)" price="(\d+)" unlocklevel="\d+" videocount="(\d+)"', text)
    return ({int(i): int(p) for i, p, _ in items},
            {cell for cell, (_, _, v) in enumerate(items) if int(v) > 0})


def progress(rows, prices):
    """What the player earned, read from the stored lists (which must parse)."""
    p = {"level": rows.get("levelNumber", 1), "hints": {}, "levels": set(), "skins": {},
         "day": rows.get("LastSignDay", ""), "gifts": rows.get("CountDownTargetNum", 0)}
    if "LevelDataJsonKey" in rows:
        for r in json.loads(rows["LevelDataJsonKey"]):
            if r["unlock"]:
                p["levels"].add(r["id"])
            for h in r["hints"]:
                if h["unlock"]:
                    p["hints"][(r["id"], h["index"])] = h["keycount"]
    if "ShopJsonKey" in rows:
        for item in json.loads(rows["ShopJsonKey"]):
            p["skins"][item["id"]] = (item["price"], item["videoCount"])
    # Keys in hand plus keys paid for what was bought: earning raises it, a purchase keeps it, and
    # only keys taken without the purchase being kept (or a balance reset) lower it.
    coin = rows.get("coin", 0)
    p["wealth"] = (coin if isinstance(coin, int) else 0) + sum(p["hints"].values()) + sum(
        prices.get(sid, 0) for sid, (price, _) in p["skins"].items() if price == 0)
    return p


FLAGS = ("GiftReadyNum", "ShowHour", "SoundOn", "VibratorEnable") + tuple("Day%d" % i for i in range(7))


def bad_values(rows, now, kinds):
    """Values no write of the game leaves behind, whenever it is stopped."""
    bad = []
    for key, v in rows.items():
        if isinstance(v, bytes):
            bad.append("%r holds a blob" % key)
        elif key in kinds and kinds[key] is not type(v):
            bad.append("%r changed kind from %s to %r" % (key, kinds[key].__name__, v))
    coin = rows.get("coin", 0)
    if not isinstance(coin, int) or coin < 0:
        bad.append("the key balance is %r" % coin)
    for key in FLAGS:
        if key in rows and rows[key] not in (0, 1):
            bad.append("%s is %r" % (key, rows[key]))
    if not isinstance(now["gifts"], int) or now["gifts"] < 0:
        bad.append("CountDownTargetNum is %r" % now["gifts"])
    ticks = rows.get("LastCountDownTicks", "0")
    if not isinstance(ticks, str) or not ticks.isdigit():
        bad.append("LastCountDownTicks is %r" % ticks)
    if now["day"] and not re.fullmatch(r"\d{4}-\d\d-\d\d", str(now["day"])):
        bad.append("LastSignDay is %r" % now["day"])
    if "EquipedIdKey" in rows:
        # A skin is equipped once its videos are watched (one with a price too is worn before it
        # is paid), and the list is written before the equipped id: the equipped skin's videos
        # are always done in the stored list.
        eq = rows["EquipedIdKey"]
        if now["skins"] and now["skins"].get(eq, (0, 1))[1] != 0:
            bad.append("skin %r is equipped with videos left (%s)" % (eq, now["skins"].get(eq)))
    return bad


SIGN_IN_KEYS = (1, 2, 2, 3, 3, 3, 3)  # the calendar's days in a row (docs/economy.md)
GIFT_KEYS = 2


def signed_reward(rows_before, rows_after):
    """The keys the day marked signed between the two stores brings (with the tick), or 0."""
    marks = lambda rows: [rows.get("Day%d" % i, 0) == 1 for i in range(7)]
    before, after = marks(rows_before), marks(rows_after)
    new = [i for i in range(7) if after[i] and not before[i]]
    return SIGN_IN_KEYS[max(new)] if new else 0


def unearned(rows_before, before, rows_after, after):
    """What one write gave or took that its other half did not pay or bring: each write of a
    purchase run is either a whole step (a reward with the mark that it was taken, a purchase
    with its price) or a video's key alone."""
    reward = signed_reward(rows_before, rows_after)
    gifts = max(0, after["gifts"] - before["gifts"]) if isinstance(after["gifts"], int) else 0
    marked = reward > 0 or gifts > 0 or after["hints"].keys() != before["hints"].keys() or any(
        after["skins"].get(sid, pv)[0] != pv[0] for sid, pv in before["skins"].items())
    d = after["wealth"] - before["wealth"] - reward - GIFT_KEYS * gifts
    if d == 0 or (d == 1 and not marked):  # a video's key comes alone
        return None
    return "%s %d key(s)" % ("gains" if d > 0 else "loses", abs(d))


def went_back(best, now):
    """What the player had earned and no longer has."""
    back = []
    if now["level"] < best["level"]:
        back.append("levelNumber %d after %d" % (now["level"], best["level"]))
    if not best["levels"] <= now["levels"]:
        back.append("levels %s locked again" % sorted(best["levels"] - now["levels"]))
    if not best["hints"].keys() <= now["hints"].keys():
        back.append("hints %s no longer bought" % sorted(best["hints"].keys() - now["hints"].keys()))
    for sid, (price, videos) in best["skins"].items():
        if sid not in now["skins"]:
            back.append("skin %d gone from the shop list" % sid)
        elif now["skins"][sid][0] > price or now["skins"][sid][1] > videos:
            back.append("skin %d back to %s from %s" % (sid, now["skins"][sid], (price, videos)))
    if now["day"] < best["day"]:
        back.append("last sign-in %s after %s" % (now["day"], best["day"]))
    if isinstance(now["gifts"], int) and now["gifts"] < best["gifts"]:
        back.append("gifts taken %d after %d" % (now["gifts"], best["gifts"]))
    # A day signed or a gift taken since brings at least a key each: a stop while the keys fly in
    # must not leave the day or the gift marked and the keys lost.
    earned = (1 if now["day"] > best["day"] else 0) + (
        max(0, now["gifts"] - best["gifts"]) if isinstance(now["gifts"], int) else 0)
    if now["wealth"] < best["wealth"] + earned:
        back.append("keys held and spent %d after %d, with %d more earned by sign-ins and gifts"
                    % (now["wealth"], best["wealth"], earned))
    return back


def gained(prev, now, videos):
    """Keys held and spent that grew past what the run could earn: its sign-in, its gift, and a
    key for each video it plays."""
    reward = max(SIGN_IN_KEYS) if now["day"] > prev["day"] else 0
    gifts = max(0, now["gifts"] - prev["gifts"]) if isinstance(now["gifts"], int) else 0
    most = prev["wealth"] + reward + GIFT_KEYS * gifts + videos
    if now["wealth"] > most:
        return "keys held and spent %d after %d, more than the %d the run could bring" % (
            now["wealth"], prev["wealth"], most - prev["wealth"])
    return None


def sweep(a, work, env, prices, video_cells, levels, failures):
    """Kills one purchase run after each of its writes in turn; gives the kills made."""
    base = os.path.join(work, "sweep-base")
    os.makedirs(base, exist_ok=True)
    script = os.path.join(work, "sweep.txt")
    # Every kind of write: the calendar, the gift, keys from two videos, both hints of level 1,
    # a video toward skin 4 and skins 1 and 5 bought (their cells in the shop).
    text = START + KEY_VIDEO + LEVEL.format(level=1) + AGAIN + \
        LEVEL_VIDEO.replace("frames 20", "wait 3") + HINTS + SHOP + \
        CELL.format(cell=4, wait=7) + CELL.format(cell=1, wait=0.5) + \
        CELL.format(cell=5, wait=0.5) + SHOP_END
    with open(script, "w") as f:
        f.write(text)
    first = os.path.join(work, "first.txt")
    with open(first, "w") as f:
        f.write("frames 5\n")
    run = lambda data, clock, extra, s=script: subprocess.run(
        [a.binary, "--data-dir", data, "--clock", clock, "--headless", "--screen", "360x640",
         "--script", s] + extra, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        timeout=120)
    # The store the swept run starts from: a player who started the game once, a day earlier,
    # and holds 20 keys to pay with.
    run(base, "2031-01-01T09:00:00", [], first)
    con = sqlite3.connect(os.path.join(base, "settings.db"))
    con.execute("INSERT INTO settings(key, value) VALUES('coin', 20) "
                "ON CONFLICT(key) DO UPDATE SET value = 20")
    con.commit()
    con.close()
    scratch = os.path.join(work, "scratch")
    rows0, why = read_store(base, scratch)
    if rows0 is None:
        failures.append("sweep: the starting store: %s" % why)
        return 1
    prev_rows, prev = rows0, progress(rows0, prices)
    start = prev
    kills, n = 1, 0
    while kills < a.kills:
        n += 1
        data = os.path.join(work, "sweep-%d" % n)
        shutil.copytree(base, data)
        p = run(data, "2031-01-02T09:00:00", ["--kill-after-writes", str(n)])
        kills += 1
        ended = p.returncode != -signal.SIGKILL
        rows, why = read_store(data, scratch)
        shutil.rmtree(data, ignore_errors=True)
        if rows is None:
            failures.append("sweep: killed after write %d: %s" % (n, why))
            break
        try:
            now = progress(rows, prices)
        except (ValueError, KeyError, TypeError) as e:
            failures.append("sweep: killed after write %d: a stored list does not parse: %s" % (n, e))
            break
        for b in bad_values(rows, now, {}) + went_back(start, now):
            failures.append("sweep: killed after write %d: %s" % (n, b))
        odd = unearned(prev_rows, prev, rows, now)
        changed = sorted(k for k in set(rows) | set(prev_rows) if rows.get(k) != prev_rows.get(k))
        if os.environ.get("STORM_DEBUG"):
            print("sweep: write %d: %s, keys %s" % (n, ", ".join(changed), rows.get("coin")))
        if odd:
            failures.append("sweep: write %d (%s) %s on its own" % (n, ", ".join(changed), odd))
        prev_rows, prev = rows, now
        if ended:
            n -= 1  # the run ended before its nth write: every write was swept
            # A run that could not play a step would sweep less than it claims.
            if p.returncode != 0 or b"could not run" in p.stderr:
                failures.append("sweep: the purchase run did not play through: %s" %
                                p.stderr.decode(errors="replace").strip().splitlines()[-1:])
            break
    print("kill-storm: sweep: a purchase run killed after each of its %d writes%s, keys held and "
          "spent %d -> %d" % (n, "" if ended else " (cut short by --kills)", start["wealth"],
                              prev["wealth"]), flush=True)
    return kills


def merge(best, now):
    best["level"] = max(best["level"], now["level"])
    best["levels"] |= now["levels"]
    best["hints"].update(now["hints"])
    for sid, pv in now["skins"].items():
        old = best["skins"].get(sid, pv)
        best["skins"][sid] = (min(old[0], pv[0]), min(old[1], pv[1]))
    best["day"] = max(best["day"], now["day"])
    if isinstance(now["gifts"], int):
        best["gifts"] = max(best["gifts"], now["gifts"])
    best["wealth"] = max(best["wealth"], now["wealth"])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--kills", type=int, default=100)
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build/debug/app/brimble"))
    ap.add_argument("--keep", default=None, help="data folder to use and keep")
    ap.add_argument("--longest", type=float, default=2.0,
                    help="latest kill of a purchase run, seconds after its start, until one has "
                         "been timed (2.5 times that for the tour)")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print("kill-storm: seed %d, %d kills, %s" % (seed, a.kills, a.binary), flush=True)
    work = tempfile.mkdtemp(prefix="brimble-storm-")
    data = a.keep or os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    levels = len(glob.glob(os.path.join(ROOT, "assets/levels/solutions/Level??.txt")))
    prices, video_cells = catalogue()
    best = {"level": 1, "hints": {}, "levels": set(), "skins": {}, "day": "", "gifts": 0,
            "wealth": 0}
    kinds = {}
    failures, damaged, lost, runs_completed = [], 0, 0, 0
    # A purchase run's whole length once timed: kills then fall anywhere in it, not after it.
    purchase_run = None
    start = time.time()
    swept = sweep(a, work, env, prices, video_cells, levels, failures)
    prev = dict(best)
    for k in range(swept, a.kills):
        # Every run a day later, so each finds the calendar's next day and a ready gift.
        clock = (datetime.datetime(2031, 1, 1, 9) + datetime.timedelta(days=k)).isoformat()
        if rng.random() < 0.5:
            args = ["--tour"]
            # The tour plays for minutes: kills reach further into it (past the eighth level).
            latest = a.longest * 2.5
        else:
            latest = purchase_run * 1.1 if purchase_run else a.longest
            script = os.path.join(work, "purchases.txt")
            with open(script, "w") as f:
                level = rng.randint(1, max(1, min(best["level"], levels)))
                text = play_script(rng, level, video_cells)
                f.write(text)
            args = ["--headless", "--screen", "360x640", "--script", script]
        proc = subprocess.Popen([a.binary, "--data-dir", data, "--clock", clock] + args, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        began = time.time()
        try:
            _, err = proc.communicate(timeout=rng.uniform(0.05, latest))
            runs_completed += 1  # ended by itself before its kill
            if args[0] != "--tour":
                purchase_run = max(purchase_run or 0, time.time() - began)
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
            now = progress(rows, prices)
        except (ValueError, KeyError, TypeError) as e:
            failures.append("kill %d: a stored list does not parse: %s" % (k, e))
            continue
        for b in bad_values(rows, now, kinds):
            failures.append("kill %d: %s" % (k, b))
        kinds.update({key: type(v) for key, v in rows.items()})
        back = went_back(best, now)
        videos = 0 if args[0] == "--tour" else text.count("tap Back/VideoBtn")
        more = gained(prev, now, videos if args[0] != "--tour" else 1 << 30)
        if more:
            failures.append("kill %d: keys from nowhere: %s" % (k, more))
        prev = now
        if back:
            lost += 1
            failures.append("kill %d: progress went back: %s" % (k, "; ".join(back)))
        merge(best, now)
    elapsed = time.time() - start
    owned = sum(1 for price, videos in best["skins"].values() if price == videos == 0)
    print("kill-storm: %d kills in %.0f s (%d runs ended before their kill); damaged stores %d, "
          "progress lost %d; highest level %d, hints bought %d, skins owned %d, keys held and "
          "spent %d" % (a.kills, elapsed, runs_completed, damaged, lost, best["level"],
                        len(best["hints"]), owned, best["wealth"]))
    for f in failures[:20]:
        print("kill-storm: " + f)
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)
    ok = not failures
    print("%d passed, %d failed" % (1 if ok else 0, 0 if ok else 1))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
