#!/usr/bin/env bash
# What a screen left alone costs: opens the game in a window under a private Xvfb (software GL),
# goes to the start screen, the level selection or a level, lets it settle, and prints the share
# of one core the game's process used over the next SECONDS. With several programs it alternates
# them, PAIRS rounds, so that the machine's load falls on all of them alike. A level is opened
# through the real screens by its position in play order (-l, default 1), for a player who has
# opened every level.
#
#   scripts/idle-cpu.sh [-s start|select|level] [-l N] [-n PAIRS] [-t SECONDS] BRIMBLE...
set -euo pipefail
screen=start level=1 pairs=3 seconds=10 settle=15
while getopts "s:l:n:t:" opt; do
  case $opt in
    s) screen=$OPTARG ;;
    l) level=$OPTARG ;;
    n) pairs=$OPTARG ;;
    t) seconds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-s start|select|level] [-l N] [-n PAIRS] [-t SECONDS] BRIMBLE..." >&2; exit 2; }
case $screen in start | select | level) ;; *) echo "$0: no screen named $screen" >&2; exit 2 ;; esac

work=$(mktemp -d)
# Xvfb picks a free display itself and writes its number once it listens, so the games never
# draw on a server somebody else started.
exec 9< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>"$work/xvfb.log")
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 10 number <&9 || { cat "$work/xvfb.log" >&2; echo "$0: Xvfb did not start" >&2; exit 1; }
display=:$number

{
  # Each run is a new player, whose first start opens the sign-in calendar over the start screen:
  # take the day's key first, or the tap meant for the level button lands on the calendar.
  echo "wait 3"
  echo "tap SignInBtn"
  echo "wait $settle"
  [ "$screen" = select ] && echo "tap LevelBtn"
  [ "$screen" = level ] && echo "level $level"
  echo "wait $((seconds + 10))"
} >"$work/script.txt"

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }

for ((round = 1; round <= pairs; round++)); do
  n=0
  for bin in "$@"; do
    n=$((n + 1))
    data="$work/data-$round-$n"  # each run a new player, even when two binaries share a name
    if [ "$screen" = level ]; then
      mkdir -p "$data"
      # The store's own schema, letter for letter, or it takes the file for a damaged one.
      schema="CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"
      sqlite3 "$data/settings.db" \
        "$schema; INSERT INTO settings VALUES('levelNumber', 1000); PRAGMA user_version = 1;"
    fi
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --lang en --data-dir "$data" \
      --script "$work/script.txt" >/dev/null 2>&1 &
    pid=$!
    sleep $((settle + 8))  # the sign-in tap, the settling, the tap to the screen
    c0=$(cpu_of $pid)
    sleep "$seconds"
    c1=$(cpu_of $pid)
    load=$(cut -d' ' -f1 /proc/loadavg)
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    awk -v c0="$c0" -v c1="$c1" -v t="$ticks" -v s="$seconds" -v b="$bin" -v l="$load" \
      -v r="$round" -v sc="$screen" \
      'BEGIN { printf "%s round %d %s: %.1f %% of a core (load %s)\n", sc, r, b, (c1 - c0) / t / s * 100, l }'
  done
done
