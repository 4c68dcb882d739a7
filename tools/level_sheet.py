#!/usr/bin/env python3
"""Contact sheets of every level's start screen: one PNG grid per language, so a person can look
over the whole game at once (a wrong background, a title that runs off the screen, a piece under
the banner).

    tools/level_sheet.py --brimble build/debug/app/brimble --out build/debug/level-sheet

Each level is opened headless, as a player who has opened every level, on a data folder of its
own, through the real screens (`level NAME` in an input script), and photographed once its
entrance has settled; the reward level is reached as a player meets it, from the first level's
victory panel. The shots are laid out in play order with ImageMagick's `montage`, labelled with
the level's number in play order, its file name and its title in that language. Writes
OUT/level-sheet-LANG.png and keeps the single shots in OUT/LANG/. Exit status 1 when a level
could not be photographed (named on standard error; the sheet then shows the others), 2 on bad
arguments or unreadable level lists.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import seed_player  # tools/seed_player.py

CLOCK = "2026-03-02T10:00:00"  # a fixed day, so the sign-in calendar is the same every run
SETTLE = 1.0  # seconds after a level opens: its entrance has finished
CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def fail(message):
    print("level_sheet: " + message, file=sys.stderr)
    sys.exit(2)


def parse(path):
    """An XML file as the game reads it: its reader takes "--" inside a comment, which Python's
    does not, and comments say nothing this tool needs."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"<!--.*?-->", "", f.read(), flags=re.S)
    return ET.fromstring(text.encode("utf-8"))


def prefab_name(value):
    """'prefab:levels/Level03' -> 'Level03'."""
    return value.split(":", 1)[-1].rsplit("/", 1)[-1]


def read_levels(assets):
    """The regular levels in play order as (position, name, {lang: title}), and the reward level
    as (name, {lang: title}) or None."""
    main = os.path.join(assets, "scenes", "Main.xml")
    texts = os.path.join(assets, "Resources", "Xml", "Brimble2.xml")
    ui = os.path.join(assets, "Resources", "Xml", "UIXml.xml")
    try:
        controller = parse(main).find(".//LevelController")
        level_texts = parse(texts).findall("Level")
        ui_texts = parse(ui)
    except (OSError, ET.ParseError) as e:
        fail(str(e))
    if controller is None:
        fail(main + ": no LevelController")
    names = [prefab_name(i.get("value", "")) for i in controller.findall("levelBehaviourList/Item")]
    by_id = {int(l.get("id")): l for l in level_texts}
    levels = []
    for template_id, name in enumerate(names):
        l = by_id.get(template_id)
        if l is None:
            fail(texts + ": no <Level id=\"%d\"> for %s" % (template_id, name))
        title = l.find("Text[@id='0']")
        titles = {"en": title.get("text_en", "") if title is not None else "",
                  "zh": title.get("text_cn", "") if title is not None else ""}
        levels.append((int(l.get("number")), name, titles))
    # The game plays by the numbers in the texts, and shows the position in that order.
    levels.sort(key=lambda t: t[0])
    ordered = [(pos + 1, name, titles) for pos, (_, name, titles) in enumerate(levels)]
    reward = None
    if controller.get("videoLevel"):
        bonus = ui_texts.find("Text[@id='10']")
        reward = (prefab_name(controller.get("videoLevel")),
                  {"en": bonus.get("text_en", "") if bonus is not None else "",
                   "zh": bonus.get("text_cn", "") if bonus is not None else ""})
    return ordered, reward


def run_game(brimble, data, lang, screen, script_text, log):
    script = os.path.join(data, "sheet.txt")
    with open(script, "w") as f:
        f.write(script_text)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [brimble, "--headless", "--lang", lang, "--screen", screen, "--clock", CLOCK,
           "--ads", "fill", "--data-dir", data, "--script", script]
    with open(log, "w") as out:
        return subprocess.run(cmd, env=env, stdout=out, stderr=subprocess.STDOUT).returncode


def make_seed(brimble, work, screen, reward):
    """A data folder of a player who has opened every level (and, for the reward level, whose
    next transition offers it): the game makes the store, the tool leaves only these keys in it."""
    seed = os.path.join(work, "seed-reward" if reward else "seed")
    os.makedirs(seed)
    if run_game(brimble, seed, "en", screen, "frames 1\n", os.path.join(work, "seed.log")) != 0:
        fail("the game did not start; see " + os.path.join(work, "seed.log"))
    if not seed_player.keep_opened_levels(seed, reward):
        fail("the game made no store; see " + os.path.join(work, "seed.log"))
    return seed


def shoot(job):
    brimble, seed, solutions, lang, screen, name, first, shot, work = job
    data = os.path.join(work, lang + "-" + name)
    shutil.copytree(seed, data)
    if first:  # the reward level: solve the first level, then take the victory panel's next
        script = "level %s\ninclude %s\nwait 3\ntap NextBtn\n" % (
            first, os.path.join(solutions, first + ".txt"))
    else:
        script = "level %s\n" % name
    script += "wait %g\nexpect visible %s\nscreenshot %s\n" % (SETTLE, name, shot)
    log = os.path.join(work, lang + "-" + name + ".log")
    code = run_game(brimble, data, lang, screen, script, log)
    if code != 0 or not os.path.exists(shot):
        return "%s (%s): exit %d, see %s" % (name, lang, code, log)
    return None


def wrap(text, columns):
    """Lines of at most `columns` half-width columns: a Chinese character takes two and may end a
    line anywhere, Latin words break at blanks."""
    tokens = re.findall(r"[\u2e80-\u9fff\uff00-\uffef]|[^\s\u2e80-\u9fff\uff00-\uffef]+|\s+", text)
    lines, line, width = [], "", 0
    for t in tokens:
        w = 2 if re.match(r"[\u2e80-\u9fff\uff00-\uffef]", t) else len(t)
        if t.isspace():
            if line:
                line, width = line + " ", width + 1
            continue
        if line and width + w > columns:
            lines.append(line.rstrip())
            line, width = "", 0
        line, width = line + t, width + w
    if line.strip():
        lines.append(line.rstrip())
    return "\n".join(lines)


def label(text):
    return text.replace("%", "%%")  # montage reads % as the start of an escape


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--brimble", required=True, help="the game's program")
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    ap.add_argument("--out", required=True, help="folder for the sheets")
    ap.add_argument("--screen", default="1080x1920")
    ap.add_argument("--langs", default="en,zh")
    ap.add_argument("--jobs", type=int, default=4, help="games run at once")
    ap.add_argument("--columns", type=int, default=5)
    args = ap.parse_args()
    if not shutil.which("montage"):
        fail("no montage (ImageMagick): scripts/install-deps.sh installs it")
    if not os.access(args.brimble, os.X_OK):
        fail("no program " + args.brimble)
    try:
        w, h = (int(v) for v in args.screen.split("x"))
    except ValueError:
        fail("--screen wants WxH, not " + args.screen)
    levels, reward = read_levels(args.assets)
    if not levels:
        fail("no levels in the main scene")
    solutions = os.path.abspath(os.path.join(args.assets, "levels", "solutions"))
    langs = [l for l in args.langs.split(",") if l]
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="brimble-sheet-")
    seed = make_seed(args.brimble, work, args.screen, False)
    reward_seed = make_seed(args.brimble, work, args.screen, True) if reward else None

    problems = []
    for lang in langs:
        shots_dir = os.path.abspath(os.path.join(args.out, lang))
        shutil.rmtree(shots_dir, ignore_errors=True)
        os.makedirs(shots_dir)
        cells, jobs = [], []
        for pos, name, titles in levels:
            shot = os.path.join(shots_dir, "%02d-%s.png" % (pos, name))
            cells.append((shot, "%d  %s\n%s" % (pos, name, titles.get(lang, ""))))
            jobs.append((args.brimble, seed, solutions, lang, args.screen, name, None, shot, work))
        if reward:
            name, titles = reward
            shot = os.path.join(shots_dir, "reward-%s.png" % name)
            cells.append((shot, "Reward  %s\n%s" % (name, titles.get(lang, ""))))
            jobs.append((args.brimble, reward_seed, solutions, lang, args.screen, name,
                         levels[0][1], shot, work))
        with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
            problems += [p for p in pool.map(shoot, jobs) if p]
        present = [(s, t) for s, t in cells if os.path.exists(s)]
        if not present:
            continue
        sheet = os.path.abspath(os.path.join(args.out, "level-sheet-%s.png" % lang))
        cell_w, cell_h = w // 4, h // 4
        points = max(10, cell_w // 14)
        columns = int(cell_w / (points * 0.55))  # a Latin letter is about half the size wide
        cmd = ["montage", "-font", CJK_FONT, "-pointsize", str(points),
               "-background", "#2b2f40", "-fill", "#f4f1e8",
               "-title", "Brimble: every level's start screen (%s)" % lang]
        for s, t in present:
            head, _, title = t.partition("\n")
            cmd += ["-label", label(head + "\n" + wrap(title, columns)), s]
        cmd += ["-tile", "%dx" % min(args.columns, len(present)),
                "-geometry", "%dx%d+16+16" % (cell_w, cell_h), sheet]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            problems.append("montage for %s: %s" % (lang, r.stderr.strip()))
            continue
        print("%s: %d levels -> %s" % (lang, len(present), sheet))
    if problems:
        for p in problems:
            print("level_sheet: " + p, file=sys.stderr)
        print("level_sheet: working files kept in " + work, file=sys.stderr)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
