#!/usr/bin/env python3
"""The game's --bench against its bare SDL twin, in alternating pairs under one Xvfb.

Each pair runs `brimble --bench SCENE --frames N` and the bare program (with N) one after the
other, in turn first, so that the machine's load falls on both alike. For each it reads the
per-frame time (loop_wall_ms_per_frame, loop_cpu_ms_per_frame), the time from the start of the
process to its FIRST_PRESENT line, and the peak memory (PEAK_RSS_KB); it prints the medians, the
spread (lowest and highest) and the game's median over the bare program's, with the load average.

  bench/pair.py [--pairs 8] [--frames 600] [--scene bench/scenes/draw300.xml]
                [--game build/release/app/brimble] [--bare build/release/bench/bare_sdl_draw300]

--small pairs bench/scenes/draw300_small.xml with bare_sdl_draw300_small. --base OTHER pairs the
game against another build of itself on the same scene instead (a before-and-after of a change;
--base-assets gives that build its own content folder, BRIMBLE_ASSETS, and --game-assets the
game's: the same build on two folders pairs two sets of content, as bench/level_count.py does). The scene may also be one
of the game's own, by its name below the content folder (scenes/Main: the game's start, music,
sign-in and all). Without a DISPLAY it starts a private Xvfb (software GL), as on the machine the
figures are quoted for.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

import built  # bench/built.py

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def run(cmd, env):
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                            text=True)
    first = None
    out = []
    for line in proc.stdout:
        if first is None and line.startswith("FIRST_PRESENT"):
            first = (time.monotonic() - start) * 1000
        out.append(line)
    if proc.wait() != 0:
        sys.exit(f"pair: {' '.join(cmd)} failed with {proc.returncode}")
    text = "".join(out)
    m = re.search(r"loop_wall_ms_per_frame=([\d.]+) loop_cpu_ms_per_frame=([\d.]+)", text)
    rss = re.search(r"PEAK_RSS_KB=(\d+)", text)
    if not m or not rss or first is None:
        sys.exit(f"pair: {' '.join(cmd)} printed no result:\n{text}")
    return {"frame": float(m.group(1)), "cpu": float(m.group(2)), "first": first,
            "rss": int(rss.group(1)) / 1024}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pairs", type=int, default=8)
    ap.add_argument("--frames", type=int, default=600)
    ap.add_argument("--small", action="store_true", help="the 16 px pictures")
    ap.add_argument("--scene")
    ap.add_argument("--game", default=os.path.join(ROOT, "build/release/app/brimble"))
    ap.add_argument("--bare")
    ap.add_argument("--base", help="another build of the game to pair against, on the same scene")
    ap.add_argument("--base-assets", help="the content folder for --base")
    ap.add_argument("--game-assets", help="the content folder for --game")
    a = ap.parse_args()
    scene = a.scene or os.path.join(HERE, "scenes",
                                    "draw300_small.xml" if a.small else "draw300.xml")
    bare = a.bare or os.path.join(ROOT, "build/release/bench",
                                  "bare_sdl_draw300_small" if a.small else "bare_sdl_draw300")

    built.ensure(a.game, "brimble", "pair")
    if not a.base:
        built.ensure(bare, os.path.basename(bare), "pair")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    xvfb = None
    if not env.get("DISPLAY"):
        xvfb, env["DISPLAY"] = built.start_xvfb()
    other = "base" if a.base else "bare"
    results = {"game": [], other: []}
    envs = {"game": dict(env), other: dict(env)}
    if a.base_assets:
        envs[other]["BRIMBLE_ASSETS"] = os.path.abspath(a.base_assets)
    if a.game_assets:
        envs["game"]["BRIMBLE_ASSETS"] = os.path.abspath(a.game_assets)
    loads = []
    try:
        with tempfile.TemporaryDirectory() as home:
            for e in envs.values():
                e["XDG_DATA_HOME"] = home
            bench = ["--bench", scene, "--frames", str(a.frames)]
            cmds = {"game": [a.game] + bench,
                    other: [a.base] + bench if a.base else [bare, str(a.frames)]}
            for i in range(a.pairs):
                order = ["game", other] if i % 2 == 0 else [other, "game"]
                for who in order:
                    results[who].append(run(cmds[who], envs[who]))
                loads.append(os.getloadavg()[0])
                g, b = results["game"][-1], results[other][-1]
                print(f"pair {i + 1}: frame {g['frame']:.3f}/{b['frame']:.3f} ms, first present "
                      f"{g['first']:.0f}/{b['first']:.0f} ms, peak {g['rss']:.1f}/{b['rss']:.1f}"
                      f" MiB, load {loads[-1]:.1f}", flush=True)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    print(f"\n{os.path.basename(scene)}: {a.pairs} pairs of {a.frames} frames, load "
          f"{min(loads):.1f}-{max(loads):.1f} (median {statistics.median(loads):.1f})")
    print(f"{'':22}{'game median':>12} {'spread':>17} {other + ' median':>12} {'spread':>17} "
          f"{'ratio':>6}")
    for key, name, unit in [("frame", "per frame (wall)", "ms"), ("cpu", "per frame (cpu)", "ms"),
                            ("first", "first present", "ms"), ("rss", "peak memory", "MiB")]:
        g = [r[key] for r in results["game"]]
        b = [r[key] for r in results[other]]
        gm, bm = statistics.median(g), statistics.median(b)
        print(f"{name + ' (' + unit + ')':22}{gm:12.3f} {min(g):8.3f}-{max(g):<8.3f} "
              f"{bm:12.3f} {min(b):8.3f}-{max(b):<8.3f} {gm / bm:6.3f}")


if __name__ == "__main__":
    main()
