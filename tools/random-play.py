#!/usr/bin/env python3
"""Random play: can a level be won without the idea?

    tools/random-play.py --brimble build/release/app/brimble [LEVEL ...] [--runs 5] [--seconds 60]

For each level (all of them when none is named: Level01, Level02, ... and the reward level) the
game is started headless several times, each run on a new player who has opened every level, and
the level is opened through the real screens as the level proofs open it (`level NAME`; the
reward level from the first level's victory panel). Then SECONDS of game time of random input are
played from the level's start: taps, drags, holds, two fingers, pinches (the wheel's gesture),
shakes, tilts and idle stretches, at random points of the playing field (the HUD's top bar, the
banner and the corner buttons left out); with --aim, a share of the touches lands on the level's
own pieces instead (objects with a Button or a touch behaviour in its file), a harsher test. A run
is won when the log says "LevelCompleted".

Each run prints its seed; `--seed S --runs 1 LEVEL` replays exactly that run, and `--keep DIR`
keeps each run's script, log and data folder. Exit status: 0 when no run won, 1 when one did
(so the driver can gate a change), 2 on bad arguments or when the game failed to run.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import seed_player  # tools/seed_player.py

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLOCK = "2026-03-02T10:00:00"
W, H = 360, 640           # the proofs' screen; one pixel is three UI units of the reference canvas
UNIT = W / 1080.0
HUD_TOP = 230 * UNIT      # the HUD's top bar (back button, caption, keys)
BANNER = 150 * UNIT       # the banner at the bottom
CORNER_W, CORNER_TOP = 210 * UNIT, 390 * UNIT  # the hint and skip buttons in the lower corners
# Components a player can touch: a piece carrying one of these is a target of its own.
TOUCHABLE = re.compile(r"Button|Drag|Touch|Pinch|Swipe|DoubleTouch|Click|Hold|Merge|Slide")


def fail(message):
    print("random-play: " + message, file=sys.stderr)
    sys.exit(2)


def parse(path):
    # The game's reader takes "--" inside comments, Python's does not; comments carry nothing here.
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"<!--.*?-->", "", f.read(), flags=re.S)
    return ET.fromstring(text.encode("utf-8"))


def level_files(assets):
    """{name: is_reward} for every level file."""
    out = {}
    for f in sorted(os.listdir(os.path.join(assets, "levels"))):
        if f.endswith(".xml"):
            root = parse(os.path.join(assets, "levels", f))
            lb = root.find("LevelBehaviour")
            out[f[:-4]] = lb is not None and lb.get("isRewardLevel") == "true"
    return out


def pieces(assets, name):
    """Script paths of the level's touchable pieces, e.g. Level02/Game/Rock."""
    root = parse(os.path.join(assets, "levels", name + ".xml"))
    out = []

    def walk(node, path):
        for child in node.findall("Object"):
            p = path + "/" + child.get("name", "")
            if " " in p:
                continue
            if any(TOUCHABLE.search(c.tag) for c in child if c.tag not in ("Object", "Use")):
                out.append(p)
            walk(child, p)
    walk(root, name)
    return out


def in_field(x, y):
    """A point (pixels, origin lower left) a player would touch in the puzzle."""
    if y < BANNER or y > H - HUD_TOP:
        return False
    if y < CORNER_TOP and (x < CORNER_W or x > W - CORNER_W):
        return False
    return True


def point(rng):
    while True:
        x, y = rng.uniform(0, W - 1), rng.uniform(0, H - 1)
        if in_field(x, y):
            return "@%d,%d" % (x, y)


def script(rng, seconds, targets, aim):
    """Commands filling `seconds` of game time from the level's start; a share `aim` of the
    touches lands on the level's pieces."""
    def where():
        return rng.choice(targets) if targets and rng.random() < aim else point(rng)
    lines, t = [], 0.0
    while t < seconds:
        r = rng.random()
        if r < 0.34:
            lines.append("tap %s" % where()); t += 0.05
            if rng.random() < 0.5:
                lines.append("wait %.2f" % rng.uniform(0.05, 0.6)); t += 0.3
        elif r < 0.52:
            d = round(rng.uniform(0.05, 1.2), 2)
            lines.append("drag %s to %s %s" % (where(), point(rng), d)); t += d
        elif r < 0.62:
            d = round(rng.uniform(0.2, 3.5), 2)
            lines.append("hold %s %s" % (where(), d)); t += d
        elif r < 0.68:
            n = rng.randint(1, 90)
            lines += ["two %s %s" % (where(), where()), "frames %d" % n, "lift"]; t += n / 60.0
        elif r < 0.74:
            d = round(rng.uniform(0.1, 1.0), 2)
            lines.append("pinch %s %s %d %s" % (where(), rng.choice(["in", "out"]),
                                                rng.randint(20, 300), d)); t += d
        elif r < 0.80:
            lines.append("tilt %.2f %.2f %.2f" % (rng.uniform(-1.2, 1.2), rng.uniform(-1.2, 0.6),
                                                  rng.uniform(-1.0, 1.0)))
            if rng.random() < 0.5:
                d = round(rng.uniform(0.3, 3.0), 2)
                lines += ["wait %s" % d, "tilt 0 -1 0"]; t += d
        elif r < 0.85:
            d = round(rng.uniform(0.2, 2.0), 2)
            lines.append("shake %s" % d); t += d
        else:
            d = round(rng.uniform(0.2, 4.0), 2)
            lines.append("wait %s" % d); t += d
    return lines


def make_seed(brimble, work, reward):
    """A data folder of a player who has opened every level (and, for the reward level, whose
    next transition offers it)."""
    seed = os.path.join(work, "seed-reward" if reward else "seed")
    os.makedirs(seed)
    run_game(brimble, seed, "frames 1\n", os.path.join(work, "seed.log"), "en")
    if not seed_player.keep_opened_levels(seed, reward):
        fail("the game did not start; see " + os.path.join(work, "seed.log"))
    return seed


def run_game(brimble, data, text, out, lang):
    path = os.path.join(data, "random.txt")
    with open(path, "w") as f:
        f.write(text)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [brimble, "--headless", "--ads", "fill", "--clock", CLOCK, "--screen", "%dx%d" % (W, H),
           "--lang", lang, "--data-dir", data, "--script", path]
    with open(out, "w") as o:
        return subprocess.run(cmd, env=env, stdout=o, stderr=subprocess.STDOUT).returncode


def one_run(job):
    brimble, assets, seed_dir, solutions, name, first, seed, seconds, aim, work, lang = job
    data = os.path.join(work, "%s-%d" % (name, seed))
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(seed_dir, data)
    if first:
        opening = "level %s\ninclude %s\nwait 3\ntap NextBtn\n" % (
            first, os.path.join(solutions, first + ".txt"))
    else:
        opening = "level %s\n" % name
    opening += "wait 0.5\nexpect visible %s\n" % name
    body = script(random.Random(seed), seconds, pieces(assets, name), aim)
    with open(os.path.join(data, "script.txt"), "w") as f:
        f.write("\n".join(body) + "\n")
    # The random part is a script of its own, so that its errors (a piece not on screen just
    # then) are told from the opening's (the level did not open).
    text = opening + "include script.txt\n"
    code = run_game(brimble, data, text, os.path.join(data, "out.txt"), lang)
    try:
        with open(os.path.join(data, "brimble.log"), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        with open(os.path.join(data, "out.txt"), encoding="utf-8", errors="replace") as f:
            out = f.read()
    except OSError:
        return name, seed, -1, False, data
    # On the way to the reward level the first level is completed once; that win is not this one.
    if first and "LevelCompleted" in lines:
        lines.remove("LevelCompleted")
    # A game that never ran the script (its scene would not load, another copy held the folder)
    # says so with the program's own prefix, and exits 1 like a script whose taps missed: it must
    # not pass as a run that won nothing.
    if re.search(r"^(brimble|App): (error: )?", out, re.M) and "App: quit" not in lines:
        return name, seed, -3, False, data
    opened = not re.search(r"random\.txt:\d+:", out)
    return name, seed, code if opened else -2, "LevelCompleted" in lines, data


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("levels", nargs="*", help="level file names (Level05); all when none")
    ap.add_argument("--brimble", default=os.path.join(ROOT, "build/release/app/brimble"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--runs", type=int, default=5, help="runs per level")
    ap.add_argument("--seconds", type=float, default=60, help="game time of random input per run")
    ap.add_argument("--seed", type=int, default=None,
                    help="seed of the first run (the others count on from it); random if omitted")
    ap.add_argument("--aim", type=float, default=0.0,
                    help="share of touches aimed at the level's pieces rather than anywhere in "
                    "the field (0 to 1; a harsher test than a player's random play)")
    ap.add_argument("-j", "--jobs", type=int, default=6, help="games run at once")
    ap.add_argument("--lang", default="en")
    ap.add_argument("--keep", default=None, help="keep every run's folder under this one")
    a = ap.parse_args()
    if not os.access(a.brimble, os.X_OK):
        fail("no program %s (build it: cmake --build --preset release --target brimble)" % a.brimble)
    if a.runs < 1 or a.seconds <= 0 or a.jobs < 1:
        fail("--runs, --seconds and --jobs must be positive")
    if not 0 <= a.aim <= 1:
        fail("--aim is a share from 0 to 1")
    files = level_files(a.assets)
    names = a.levels or list(files)
    for n in names:
        if n not in files:
            fail("no level file %s in %s" % (n, os.path.join(a.assets, "levels")))
    first = next((n for n in sorted(files) if not files[n]), None)
    base = a.seed if a.seed is not None else random.randrange(1 << 30)
    work = a.keep or tempfile.mkdtemp(prefix="brimble-random-")
    os.makedirs(work, exist_ok=True)
    seed_dir = make_seed(a.brimble, tempfile.mkdtemp(dir=work, prefix="seed-"), False)
    reward_dir = None
    if any(files[n] for n in names):
        reward_dir = make_seed(a.brimble, tempfile.mkdtemp(dir=work, prefix="seed-"), True)
    solutions = os.path.join(a.assets, "levels", "solutions")
    print("random-play: %d levels x %d runs of %g s, seeds from %d%s" %
          (len(names), a.runs, a.seconds, base, ", aim %g" % a.aim if a.aim else ""), flush=True)
    jobs = []
    for n in names:
        for i in range(a.runs):
            jobs.append((a.brimble, a.assets, reward_dir if files[n] else seed_dir, solutions, n,
                         first if files[n] else None, base + i, a.seconds, a.aim, work, a.lang))
    results = {}
    broken = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for name, seed, code, won, data in pool.map(one_run, jobs):
            results.setdefault(name, []).append((seed, won))
            if code not in (0, 1):
                broken.append("%s seed %d: exit %d, see %s" % (name, seed, code, data))
            elif not a.keep:
                shutil.rmtree(data, ignore_errors=True)
    total_wins = 0
    for n in names:
        runs = results[n]
        wins = [s for s, w in runs if w]
        total_wins += len(wins)
        print("%-12s %d/%d won%s" % (n, len(wins), len(runs),
                                     ("  (seeds %s)" % " ".join(map(str, wins))) if wins else ""))
    print("random-play: %d of %d runs won; replay one with --seed S --runs 1 LEVEL" %
          (total_wins, len(jobs)), flush=True)
    for b in broken:
        print("random-play: " + b, file=sys.stderr)
    if not a.keep:
        shutil.rmtree(work, ignore_errors=True)
    if broken:
        return 2
    return 1 if total_wins else 0


if __name__ == "__main__":
    sys.exit(main())
