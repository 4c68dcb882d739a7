#!/usr/bin/env bash
# Generates every sound of the game with sox into assets/sounds/. Rerunnable and deterministic:
# sox runs in repeatable mode (-R), so the same sox gives the same bytes.
#
#   bash tools/gen-sounds.sh            # writes assets/sounds/*.wav and music.ogg
#   bash tools/gen-sounds.sh OUTDIR     # writes them somewhere else
#
# music.ogg    a calm 16-bar loop (I-vi-IV-V family in C major, 100 bpm, 38.4 s): soft pad,
#              round bass, plucked arpeggio and a plucked melody, a little reverb, mixed low.
#              The reverb and note tails that run past the end are folded back onto the
#              start, so the loop has no seam.
# click.wav    effect 0: a short soft pop.
# success.wav  effect 1: a bright rising jingle, about 1 s.
# coin.wav     a key pickup chime.
# wrong.wav    a soft two-note "nope" buzz.
# whoosh.wav   a swept breath of noise.
# pop.wav      a quick rising bubble pop (a thing comes out, two pieces snap together).
# splash.wav   a burst of water: a noisy slap that falls away, with a few droplets after it.
# creak.wav    a slow wooden creak (a curtain rod, a door, a heavy thing shifted).
# squeak.wav   a rubbed-glass squeak, short enough to repeat on every stroke.
# thud.wav     a soft low thump (a box set down, something landing).
#
# Effects 0 and 1 are fixed by number; the others are played by name from a level's lists (see
# docs/levels.md), in the order "[AudioManager]" lists them.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/assets/sounds}
mkdir -p "$out"
command -v sox >/dev/null || { echo "gen-sounds: sox is missing (scripts/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=44100
SOX=(sox -R -V2)
gen() { "${SOX[@]}" -n -r "$RATE" -c 1 -b 16 "$@"; }

# ---------------------------------------------------------------------------------------------
# Music
# ---------------------------------------------------------------------------------------------
BEAT=0.6          # 100 beats per minute
BAR_BEATS=4
BARS=16
TAIL=4            # seconds of ringing kept past a bar's end

calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# octave_up NOTE: the note an octave higher, in sox's "%semitones from A4" form ("E5" -> "%19")
octave_up() {
  awk -v n="$1" 'BEGIN {
    split("C 0 D 2 E 4 F 5 G 7 A 9 B 11", t, " "); for (i = 1; i < 12; i += 2) s[t[i]] = t[i + 1]
    l = substr(n, 1, 1); r = substr(n, 2); acc = 0
    if (substr(r, 1, 1) == "#") { acc = 1; r = substr(r, 2) }
    printf "%%%d", s[l] + acc + (r - 4) * 12 - 9 + 12 }'
}
BAR=$(calc "$BEAT * $BAR_BEATS")
LOOP=$(calc "$BAR * $BARS")

# One bar at a time: every note is rendered to its own short file, placed inside the bar with
# pad, and the bar's notes are mixed into bar_NN.wav (BAR + TAIL seconds long).
declare -a bar_notes=()
note_id=0

# note VOICE BEAT_IN_BAR LENGTH_IN_BEATS PITCH VOLUME
note() {
  local voice=$1 at=$2 beats=$3 pitch=$4 v=$5
  local start len f
  start=$(calc "$at * $BEAT")
  len=$(calc "$beats * $BEAT")
  f=$work/n$(printf %05d "$note_id").wav
  note_id=$((note_id + 1))
  case $voice in
    pluck)  # melody: a bright pluck with a quiet sine an octave up for shine
      gen "$work/a.wav" synth "$(calc "$len + 1.6")" pluck "$pitch" vol "$v" \
        lowpass 3600 fade q 0.004 "$(calc "$len + 1.6")" 1.4
      gen "$work/b.wav" synth "$(calc "$len + 0.8")" sine "$(octave_up "$pitch")" \
        vol "$(calc "$v * 0.18")" fade q 0.01 "$(calc "$len + 0.8")" 0.7
      "${SOX[@]}" -m "$work/a.wav" "$work/b.wav" "$f" ;;
    arp)    # accompaniment: a darker, quieter pluck
      gen "$f" synth "$(calc "$len + 1.2")" pluck "$pitch" vol "$v" lowpass 1800 \
        fade q 0.004 "$(calc "$len + 1.2")" 1.0 ;;
    pad)    # a slow triangle swell
      gen "$f" synth "$(calc "$len + 0.6")" triangle "$pitch" vol "$v" lowpass 900 \
        fade t 0.5 "$(calc "$len + 0.6")" 1.0 ;;
    bass)   # a round sine with a little triangle for body
      gen "$work/a.wav" synth "$len" sine "$pitch" vol "$v" fade q 0.01 "$len" 0.3
      gen "$work/b.wav" synth "$len" triangle "$pitch" vol "$(calc "$v * 0.3")" lowpass 500 \
        fade q 0.01 "$len" 0.3
      "${SOX[@]}" -m "$work/a.wav" "$work/b.wav" "$f" ;;
  esac
  "${SOX[@]}" "$f" "$f.p.wav" pad "$start"
  bar_notes+=("$f.p.wav")
}

flush_bar() {
  local n=$1
  local bar_file=$work/bar_$(printf %02d "$n").wav
  # a silent bed of the bar's full length, so every bar file has the same length
  gen "$work/bed.wav" trim 0 "$(calc "$BAR + $TAIL")"
  "${SOX[@]}" -m -v 1 "$work/bed.wav" $(printf -- '-v 1 %s ' "${bar_notes[@]}") "$bar_file" \
    trim 0 "$(calc "$BAR + $TAIL")"
  rm -f "${bar_notes[@]}" "$work"/n*.wav
  bar_notes=()
}

# Chords: pad tones, bass root, four arpeggio tones.
declare -A PAD=(
  [C]="C4 E4 G4" [Am]="A3 C4 E4" [F]="F3 A3 C4" [G]="G3 B3 D4" [Em]="E3 G3 B3" [Dm]="D4 F4 A4"
)
declare -A BASS=( [C]=C2 [Am]=A1 [F]=F2 [G]=G2 [Em]=E2 [Dm]=D2 )
declare -A ARP=(
  [C]="C4 E4 G4 C5" [Am]="A3 C4 E4 A4" [F]="F3 A3 C4 F4"
  [G]="G3 B3 D4 G4" [Em]="E3 G3 B3 E4" [Dm]="D4 F4 A4 D5"
)
CHORDS=(C Am F G  C Em F G  Am F C G  F C Dm G)

# Melody, one line per bar: "beat:beats:pitch ..."
MELODY=(
  "0:1:E5 1:1:G5 2:1.5:E5 3.5:0.5:D5"
  "0:1.5:C5 1.5:0.5:E5 2:2:A4"
  "0:1:A4 1:1:C5 2:1:F5 3:1:E5"
  "0:2:D5 2:2:G4"
  "0:1:E5 1:1:G5 2:1.5:C6 3.5:0.5:A5"
  "0:2:G5 2:1:E5 3:1:D5"
  "0:1:C5 1:1:A4 2:1:C5 3:1:F5"
  "0:3:D5"
  "0:1.5:A5 1.5:0.5:G5 2:2:E5"
  "0:1:F5 1:1:E5 2:2:C5"
  "0:1:E5 1:1:D5 2:1:C5 3:1:E5"
  "0:2:D5 2:2:G5"
  "0:1:A5 1:1:G5 2:1:F5 3:1:E5"
  "0:1.5:E5 1.5:0.5:D5 2:2:C5"
  "0:1:D5 1:1:F5 2:1:A5 3:1:F5"
  "0:2:D5 2:1:B4 3:1:D5"
)
ARP_ORDER=(0 1 2 1 3 1 2 1)

for ((b = 0; b < BARS; b++)); do
  chord=${CHORDS[$b]}
  for p in ${PAD[$chord]}; do note pad 0 4 "$p" 0.07; done
  note bass 0 2 "${BASS[$chord]}" 0.30
  note bass 2 2 "${BASS[$chord]}" 0.24
  read -r -a tones <<<"${ARP[$chord]}"
  for ((i = 0; i < 8; i++)); do
    v=0.16; ((i % 2 == 0)) && v=0.20
    note arp "$(calc "$i * 0.5")" 0.5 "${tones[${ARP_ORDER[$i]}]}" "$v"
  done
  for m in ${MELODY[$b]}; do
    IFS=: read -r at beats pitch <<<"$m"
    note pluck "$at" "$beats" "$pitch" 0.34
  done
  flush_bar "$b"
done

# Lay the bars end to end (each padded to its start), add a little room, then fold the part
# past the loop's end back onto its start.
inputs=()
for ((b = 0; b < BARS; b++)); do
  f=$work/bar_$(printf %02d "$b").wav
  "${SOX[@]}" "$f" "$f.at.wav" pad "$(calc "$b * $BAR")"
  rm -f "$f"
  inputs+=(-v 1 "$f.at.wav")
done
"${SOX[@]}" -m "${inputs[@]}" "$work/full.wav" reverb 35 50 70 100 8 -3
"${SOX[@]}" "$work/full.wav" "$work/head.wav" trim 0 "$LOOP"
"${SOX[@]}" "$work/full.wav" "$work/tail.wav" trim "$LOOP"
"${SOX[@]}" -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "$work/loop.wav" trim 0 "$LOOP"
"${SOX[@]}" "$work/loop.wav" -C 2 "$out/music.ogg" gain -n -9
rm -f "$work"/*.wav

# ---------------------------------------------------------------------------------------------
# Effects (mono, 44100 Hz, 16 bit)
# ---------------------------------------------------------------------------------------------
# fx IN OUT PEAK_DB EFFECT...: finishes a sound and normalises it to the given peak
fx() { local in=$1 o=$2 peak=$3; shift 3; "${SOX[@]}" "$in" "$o" "$@" gain -n "$peak"; }

# click: a falling sine blip with a tiny pluck on top
gen "$work/c1.wav" synth 0.07 sine 1100-420 fade q 0.002 0.07 0.06
gen "$work/c2.wav" synth 0.07 pluck 1320 vol 0.3 fade q 0.001 0.07 0.05
"${SOX[@]}" -m "$work/c1.wav" "$work/c2.wav" "$work/click.wav"
fx "$work/click.wav" "$out/click.wav" -4 lowpass 5000

# success: C5 E5 G5 rising, then a C major chord with sparkles
sparts=()
i=0
for note in "0.00:C5:0.5" "0.10:E5:0.5" "0.20:G5:0.5" "0.32:C6:0.9" "0.32:E5:0.9" "0.32:G5:0.9"; do
  IFS=: read -r at pitch len <<<"$note"
  gen "$work/s$i.wav" synth "$len" pluck "$pitch" vol 0.5 fade q 0.003 "$len" 0.4 pad "$at"
  sparts+=(-v 0.3 "$work/s$i.wav"); i=$((i + 1))
  gen "$work/s$i.wav" synth "$len" sine "$(octave_up "$pitch")" vol 0.12 \
    fade q 0.005 "$len" 0.4 pad "$at"
  sparts+=(-v 0.3 "$work/s$i.wav"); i=$((i + 1))
done
for note in "0.45:E7" "0.55:G7" "0.65:C8"; do
  IFS=: read -r at pitch <<<"$note"
  gen "$work/s$i.wav" synth 0.35 sine "$pitch" vol 0.08 fade q 0.002 0.35 0.3 pad "$at"
  sparts+=(-v 0.3 "$work/s$i.wav"); i=$((i + 1))
done
"${SOX[@]}" -m "${sparts[@]}" "$work/success.wav"
fx "$work/success.wav" "$out/success.wav" -3 gain -6 trim 0 1.15 reverb 25 50 60 fade q 0 1.15 0.2

# coin: two quick bell notes, a fourth apart, with a soft octave partial
gen "$work/k1.wav" synth 0.12 sine B5 fade q 0.002 0.12 0.08
gen "$work/k2.wav" synth 0.45 sine E6 fade q 0.002 0.45 0.42 pad 0.08
gen "$work/k3.wav" synth 0.45 sine E7 vol 0.25 fade q 0.002 0.30 0.28 pad 0.08
gen "$work/k4.wav" synth 0.45 pluck E6 vol 0.35 fade q 0.002 0.45 0.4 pad 0.08
"${SOX[@]}" -m -v 0.4 "$work/k1.wav" -v 0.4 "$work/k2.wav" -v 0.4 "$work/k3.wav" -v 0.4 "$work/k4.wav" \
  "$work/coin.wav"
fx "$work/coin.wav" "$out/coin.wav" -4 reverb 15 50 40

# wrong: two low, soft, falling buzzes ("uh-uh")
gen "$work/w1.wav" synth 0.16 square 233 vol 0.5 lowpass 900 fade q 0.01 0.16 0.05
gen "$work/w2.wav" synth 0.26 square 185 vol 0.5 lowpass 800 fade q 0.01 0.26 0.14 pad 0.2
"${SOX[@]}" -m "$work/w1.wav" "$work/w2.wav" "$work/wrong.wav"
fx "$work/wrong.wav" "$out/wrong.wav" -8 tremolo 22 35

# whoosh: pink noise through band-passes that rise and fall, overlapped and faded
wparts=()
i=0
for note in "0.00:300" "0.05:500" "0.10:800" "0.15:1200" "0.20:1700" "0.25:1300" "0.30:900"; do
  IFS=: read -r at hz <<<"$note"
  gen "$work/h$i.wav" synth 0.16 pinknoise vol 0.6 bandpass "$hz" 1.2q fade h 0.07 0.16 0.08 \
    pad "$at"
  wparts+=(-v 0.5 "$work/h$i.wav"); i=$((i + 1))
done
"${SOX[@]}" -m "${wparts[@]}" "$work/whoosh.wav"
fx "$work/whoosh.wav" "$out/whoosh.wav" -5 fade h 0.05 0.46 0.15

# pop: a sine that jumps up an octave in a few milliseconds, with a tiny noise tick at the start
gen "$work/p1.wav" synth 0.09 sine 420-1250 fade q 0.001 0.09 0.07
gen "$work/p2.wav" synth 0.012 whitenoise vol 0.25 highpass 2500 fade q 0 0.012 0.01
"${SOX[@]}" -m "$work/p1.wav" "$work/p2.wav" "$work/pop.wav"
fx "$work/pop.wav" "$out/pop.wav" -4 lowpass 6000

# splash: brown noise slapped down through a falling low-pass, then three little drops
gen "$work/sp1.wav" synth 0.55 brownnoise vol 0.9 fade q 0.005 0.55 0.45 lowpass 2200
gen "$work/sp2.wav" synth 0.35 whitenoise vol 0.35 bandpass 3500 1q fade q 0.002 0.35 0.32
dparts=()
i=0
for note in "0.22:1500-2600" "0.31:1800-3000" "0.42:1300-2300"; do
  IFS=: read -r at sweep <<<"$note"
  gen "$work/d$i.wav" synth 0.05 sine "$sweep" vol 0.35 fade q 0.002 0.05 0.04 pad "$at"
  dparts+=(-v 0.6 "$work/d$i.wav"); i=$((i + 1))
done
"${SOX[@]}" -m -v 0.7 "$work/sp1.wav" -v 0.5 "$work/sp2.wav" "${dparts[@]}" "$work/splash.wav"
fx "$work/splash.wav" "$out/splash.wav" -4 reverb 20 50 50

# creak: a low sawtooth whose pitch wanders up and down, band-passed to a woody rasp
gen "$work/cr1.wav" synth 0.7 sawtooth 95-140 vol 0.6 fade q 0.05 0.7 0.2
gen "$work/cr2.wav" synth 0.7 sawtooth 140-110 vol 0.4 fade q 0.05 0.7 0.25 pad 0.05
"${SOX[@]}" -m "$work/cr1.wav" "$work/cr2.wav" "$work/creak.wav"
fx "$work/creak.wav" "$out/creak.wav" -7 bandpass 900 2q tremolo 17 60 trim 0 0.75

# squeak: a bright sine bending up and back with a fast wobble, like a finger on wet glass
gen "$work/q1.wav" synth 0.16 sine 1700-2300 fade q 0.01 0.16 0.06
gen "$work/q2.wav" synth 0.14 sine 2300-1900 fade q 0.005 0.14 0.08 pad 0.12
"${SOX[@]}" -m "$work/q1.wav" "$work/q2.wav" "$work/squeak.wav"
fx "$work/squeak.wav" "$out/squeak.wav" -9 tremolo 40 40 lowpass 4500

# thud: a falling low sine with a muffled knock of noise
gen "$work/t1.wav" synth 0.25 sine 150-55 fade q 0.002 0.25 0.2
gen "$work/t2.wav" synth 0.06 brownnoise vol 0.5 lowpass 600 fade q 0.001 0.06 0.05
"${SOX[@]}" -m "$work/t1.wav" "$work/t2.wav" "$work/thud.wav"
fx "$work/thud.wav" "$out/thud.wav" -3

echo "gen-sounds: wrote $(cd "$out" && ls music.ogg click.wav success.wav coin.wav wrong.wav whoosh.wav \
  pop.wav splash.wav creak.wav squeak.wav thud.wav | tr '\n' ' ')"
