#!/usr/bin/env python3
"""The soak: the game under AddressSanitizer and UBSan plays a long input script of random taps,
drags, holds, two fingers, pinches, tilts, shakes, keys, focus changes and ad outcomes over every
screen and level, while its resident memory is sampled. It fails on any sanitizer report, a
crash, a hang, or memory that keeps growing after the first minutes.
Usage: scripts/soak.py [--minutes M] [--seed S] [--binary PATH] [--every SECONDS]

The seed is printed first: `--seed S` replays the same input exactly. Memory is reported every
--every wall-clock seconds; the game time reached is about that share of the whole, as the game
runs at an even pace.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 360, 640
# Named places of every screen (docs/automation.md); a name not on screen is skipped by the game.
NAMES = ["QStartBtn", "LevelBtn", "SkinBtn", "SettingBtn", "SoundBtn", "VibrateBtn", "KeyBar/KeyBtn",
         "GiftBtn", "RateBtn", "LevelSelectPanel/BackBtn", "Level1", "Level2", "Level3",
         "LevelUIPanel/BackBtn", "LevelUIPanel/VideoBtn", "LevelUIPanel/Hint", "LevelUIPanel/SkipBtn",
         "Hint1/Buy", "Hint2/Buy", "HintBack/CloseBtn", "Back/VideoBtn", "Back/NoBtn",
         "Back/CloseBtn", "HomeBtn", "NextBtn", "VictoryPanel/SkinBtn", "ShopPanel/CloseBtn",
         "Grid/Cell1", "Grid/Cell2", "Grid/Cell3", "Grid/Cell4", "SignInBtn", "VideoBtn",
         "Overlay/Skip", "Overlay/Close"]
# Keys with an effect in the game, but none that ends it (Escape leaves) or fills the disk (P).
KEYS = ["Space", "Return", "Left", "Right", "Up", "Down", "S", "H", "F1", "F2", "Tab", "A", "7"]


def point(rng):
    return "@%d,%d" % (rng.randint(0, W - 1), rng.randint(0, H - 1))


def script(rng, minutes, levels):
    """Commands filling `minutes` of game time."""
    lines, t = ["ads fill"], 0.0
    total = minutes * 60.0
    while t < total:
        r = rng.random()
        if r < 0.04:
            lines.append("level %d" % rng.randint(1, levels)); t += 1.5
        elif r < 0.30:
            lines.append("tap %s" % (rng.choice(NAMES) if rng.random() < 0.5 else point(rng))); t += 0.05
        elif r < 0.40:
            d = round(rng.uniform(0.05, 1.0), 2)
            lines.append("drag %s to %s %s" % (point(rng), point(rng), d)); t += d
        elif r < 0.47:
            d = round(rng.uniform(0.1, 3.0), 2)
            lines.append("hold %s %s" % (point(rng), d)); t += d
        elif r < 0.52:
            lines += ["two %s %s" % (point(rng), point(rng)), "frames %d" % rng.randint(1, 30), "lift"]
            t += 0.3
        elif r < 0.57:
            d = round(rng.uniform(0.1, 1.0), 2)
            lines.append("pinch %s %s %d %s" % (point(rng), rng.choice(["in", "out"]),
                                                rng.randint(10, 300), d)); t += d
        elif r < 0.62:
            lines.append("tilt %.2f %.2f %.2f" % (rng.uniform(-1.5, 1.5), rng.uniform(-1.5, 1.5),
                                                  rng.uniform(-1.5, 1.5)))
        elif r < 0.65:
            d = round(rng.uniform(0.1, 1.5), 2)
            lines.append("shake %s" % d); t += d
        elif r < 0.72:
            lines.append("key %s" % rng.choice(KEYS)); t += 0.03
        elif r < 0.75:
            lines += ["focus lost", "frames %d" % rng.randint(1, 120), "focus gained"]; t += 1.0
        elif r < 0.78:
            lines.append("ads %s" % rng.choice(["fill", "nofill", "fail"]))
        else:
            d = round(rng.uniform(0.1, 4.0), 2)
            lines.append("wait %s" % d); t += d
    return lines


def rss_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--minutes", type=float, default=10, help="game time to play")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build/asan/app/brimble"))
    ap.add_argument("--every", type=float, default=60, help="wall seconds between memory lines")
    ap.add_argument("--growth", type=float, default=0.25,
                    help="largest growth of resident memory allowed after the first fifth")
    a = ap.parse_args()
    seed = a.seed if a.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    levels = len([f for f in os.listdir(os.path.join(ROOT, "assets/levels/solutions"))
                  if f.endswith(".txt") and not f.endswith(".wrong.txt")])
    work = tempfile.mkdtemp(prefix="brimble-soak-")
    path = os.path.join(work, "soak.txt")
    with open(path, "w") as f:
        f.write("\n".join(script(rng, a.minutes, levels)) + "\n")
    print("soak: seed %d, %.0f minutes of game time over %d levels, %s" %
          (seed, a.minutes, levels, a.binary), flush=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               # A small quarantine: freed memory is still checked for a while, and the resident
               # size settles within the first minutes instead of filling ASan's default 256 MiB.
               ASAN_OPTIONS="exitcode=99:detect_leaks=1:quarantine_size_mb=32",
               UBSAN_OPTIONS="print_stacktrace=1",
               LSAN_OPTIONS="suppressions=" + os.path.join(ROOT, "tests/lsan.supp"))
    err_path = os.path.join(work, "err.txt")
    start = time.time()
    with open(err_path, "wb") as err:
        proc = subprocess.Popen([a.binary, "--headless", "--screen", "%dx%d" % (W, H), "--data-dir",
                                 os.path.join(work, "data"), "--verbose", "--script", path],
                                env=env, stdout=subprocess.DEVNULL, stderr=err)
    samples = []
    # Once the game says it quits, what follows is its teardown and LeakSanitizer's scan of the
    # whole heap, which briefly takes a hundred MiB and more: not the game's memory, so no sample.
    quitting = False
    seen = b""
    log = open(err_path, "rb")
    # A hang is a game that stops getting through its script: far slower than the slowest pace
    # the sanitizer build keeps (about 4x game time at worst on a busy machine).
    deadline = start + max(600, a.minutes * 60 * 8)
    next_report = start + a.every
    while proc.poll() is None:
        time.sleep(1)
        now = time.time()
        if not quitting:
            seen = seen[-32:] + log.read()
            quitting = b"App: quit" in seen
        kib = rss_kib(proc.pid)
        if kib and not quitting:
            samples.append((now - start, kib))
        if now >= next_report and kib:
            print("soak: %6.0f s wall, resident %d MiB" % (now - start, kib // 1024), flush=True)
            next_report += a.every
        if now > deadline:
            proc.kill()
            proc.wait()
            print("soak: hang: the script had not ended after %.0f s" % (now - start))
            print("0 passed, 1 failed")
            return 1
    code = proc.returncode
    log.close()
    with open(err_path, errors="replace") as f:
        err_text = f.read()
    reports = [l for l in err_text.splitlines()
               if re.search(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ", l)]
    wall = time.time() - start
    failures = []
    if reports:
        failures.append("%d sanitizer report lines, first: %s" % (len(reports), reports[0]))
    if code not in (0, 1):  # 1: some tapped names were not on screen, which random play expects
        failures.append("the game ended with code %d" % code)
    if samples:
        settled = [k for t, k in samples if t >= wall / 5]
        if settled:
            first, last, peak = settled[0], settled[-1], max(settled)
            print("soak: resident memory after the first fifth %d MiB, at the end %d MiB, peak %d MiB"
                  % (first // 1024, last // 1024, peak // 1024))
            if last > first * (1 + a.growth):
                failures.append("resident memory grew from %d to %d MiB" % (first // 1024, last // 1024))
    # The script's own status: 1 only says that some names it tapped were not on screen.
    ended = {0: "the script ran through", 1: "the script ran through (some names tapped were not on screen)"}
    print("soak: %.0f minutes of game time in %.0f s wall; %s; %d sanitizer reports"
          % (a.minutes, wall, ended.get(code, "the game ended with code %d" % code), len(reports)))
    for f in failures:
        print("soak: " + f)
    if failures:
        print("soak: replay with --seed %d; the game's messages are in %s" % (seed, err_path))
    else:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
