#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each (default 600), JOBS at a time (default 4),
# each on a copy of its seed corpus under build/fuzz/run/<target>, and prints per target the
# inputs run, the coverage edges reached and the corpus it grew. A crash leaves its input in
# build/fuzz/run/<target>/crash-*: copy it into fuzz/corpus/<target>/ as a regression input once
# it is mended. Usage: scripts/fuzz-all.sh [SECONDS] [JOBS]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-4}
targets="scene_file text_resources shop_catalogue stored_lists plugin_messages script command_line"
# Scene files nest deep and the text resources are long: their inputs may grow past 4 KB.
max_len() { case $1 in scene_file) echo 262144;; text_resources|stored_lists|script) echo 65536;; *) echo 4096;; esac; }
run_one() {
  local t=$1 dir=build/fuzz/run/$1
  rm -rf "$dir" && mkdir -p "$dir/corpus" && cp fuzz/corpus/"$t"/* "$dir/corpus/"
  (cd "$dir" && "../../fuzz/fuzz_$t" corpus -max_total_time="$seconds" -max_len="$(max_len "$t")" \
     -artifact_prefix=./ -print_final_stats=1 >log.txt 2>&1)
  echo "$?" >"$dir/rc"
}
running=0
for t in $targets; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait
failed=0
for t in $targets; do
  dir=build/fuzz/run/$t
  last=$(grep -E '^#[0-9]+' "$dir/log.txt" | tail -n 1)
  crashes=$(ls "$dir" | grep -cE '^(crash|leak|timeout|oom)-' || true)
  printf '%-16s %s; crashes %s\n' "$t" "${last:-no run}" "$crashes"
  [ "$(cat "$dir/rc")" = 0 ] && [ "$crashes" = 0 ] || failed=$((failed + 1))
done
echo "fuzz: $((7 - failed)) passed, $failed failed"
[ "$failed" = 0 ]
