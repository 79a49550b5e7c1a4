#!/bin/bash
# Runs the performance targets' benchmarks and a seeded 30-level autoplay for one
# or more Release build folders, one after the other, so before/after figures
# come from one run on the same machine load:
#   bench/run_targets.sh build/release [/path/to/other/build/release ...]
# On a shared machine wall-clock figures move with the load: the machine-scene
# rows give the median and the fastest of five repetitions, the level's worst
# case also its frames in thread CPU time, and where valgrind is installed the
# instructions of the level's 20 stamp frames are counted (the same on every
# run of the same build, whatever the load).
set -euo pipefail
FILTER_MACHINE='BM_FrameOverRestingBanknotes|BM_FrameWithAStamp|BM_StampLargestMachineOverTheField/12'
FILTER_GAME='BM_GameStartUpToFirstInteractiveFrame|BM_GameSteadyStateFrame|BM_GameWorstCaseFrame|BM_GameFsyncsPerLevel|BM_GamePlayedLevelFrames'
for build in "$@"; do
  echo "=== $build"
  "$build/bench/bench_machine" --benchmark_filter="$FILTER_MACHINE" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|_min'
  "$build/bench/bench_game" --benchmark_filter="$FILTER_GAME" 2>/dev/null | grep -E '^BM_'
  if command -v valgrind >/dev/null && nm -C "$build/bench/bench_game" | grep 'StampFrame(' >/dev/null; then
    out=$(mktemp)
    valgrind --tool=callgrind --toggle-collect='*StampFrame*' --callgrind-out-file="$out" \
      "$build/bench/bench_game" --benchmark_filter='BM_GameWorstCaseFrame/' 2>&1 >/dev/null |
      awk '/Collected :/ { printf "stamp frames in a level: %d instructions for the 20 (%.2f M per frame, callgrind)\n", $4, $4 / 20e6 }'
    rm -f "$out"
    # Every measured frame of the worst case on its own (BENCH_FRAME_LOG dumps one
    # file per frame): the heaviest one is the worst frame in instructions.
    frames=$(mktemp -d)
    (cd "$frames" && BENCH_FRAME_LOG=1 valgrind --tool=callgrind --toggle-collect='*StampFrame*' \
      --toggle-collect='*PlainFrame*' "$build/bench/bench_game" --benchmark_filter='BM_GameWorstCaseFrame/' >/dev/null 2>&1)
    for f in "$frames"/callgrind.out.*.*; do
      echo "$(( ${f##*.} - 1 )) $(awk '/^summary:/ { print $2; exit }' "$f")"
    done | sort -k2 -n -r | head -3 |
      awk '{ printf "%sframe %d %.2f M", (NR > 1 ? ", " : "heaviest worst-case frames (callgrind): "), $1, $2 / 1e6 } END { print "" }'
    rm -rf "$frames"
  fi
  data=$(mktemp -d)
  report="$data/report.json"
  /usr/bin/time -f '%U %S' -o "$data/time" "$build/cashpress" --headless --autoplay --levels 30 --seed 1 \
    --data-dir "$data" --report "$report" --log-level warn >/dev/null 2>&1
  python3 - "$report" "$data/time" <<'PY'
import hashlib, json, sys
r = json.load(open(sys.argv[1]))
user, system = map(float, open(sys.argv[2]).read().split()[-2:])
cpu = user + system
print(f"autoplay 30 levels: {r['simulated_seconds']:.1f} s of game in {cpu:.2f} s CPU (user+sys) = {r['simulated_seconds']/cpu:.0f}x; "
      f"wall {r['wall_seconds']:.2f} s; levels {r['levels_completed']} coins {r['coins']} level_number {r['level_number']} "
      f"startup_frame_max_ms {r.get('startup_frame_max_ms', 'n/a')}")
print(f"level frames (wall): {r.get('level_frames', 'n/a')}, longest {r.get('level_frame_max_ms', 'n/a')} ms, "
      f"p99 {r.get('level_frame_p99_ms', 'n/a')} ms; a run's first frame at most {r.get('run_first_frame_max_ms', 'n/a')} ms")
# What must not change between two builds: the same digest means the same
# levels (each level's record), coins, level number, frames and analytics counts.
keys = ['levels', 'coins', 'level_number', 'frames', 'analytics']
same = json.dumps({k: r.get(k) for k in keys}, sort_keys=True)
print(f"identity sha256 {hashlib.sha256(same.encode()).hexdigest()[:16]}: frames {r.get('frames')}, "
      f"{len(r.get('levels', []))} levels, analytics {sum(r.get('analytics', {}).values())} events")
PY
  rm -rf "$data"
done
