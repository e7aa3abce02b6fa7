#!/usr/bin/env bash
# How much of one core the terminal uses on the home screen while nothing on screen changes:
# it runs the terminal (with the data server it starts itself), lets it settle, then reads the
# terminal's own CPU time (user + system, not the server's) over a measured span of wall time,
# once windowed under a virtual X display and once headless.
#   Benchmarks/idle-cpu.sh [build dir (default build/rel)] [seconds measured (default 30)]
set -euo pipefail

BUILD=${1:-build/rel}
SECONDS_MEASURED=${2:-30}
SETTLE=8
TERMINAL="$BUILD/Programs/Terminal/Terminal"
if [ ! -x "$TERMINAL" ]; then
  echo "idle-cpu: no terminal at $TERMINAL (build it first)" >&2
  exit 2
fi
TICKS=$(getconf CLK_TCK)
WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

# utime + stime of one process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Runs the terminal with the given flags and prints "<cpu s> <wall s> <percent>".
measure() {
  local run=$((SETTLE + SECONDS_MEASURED + 5))
  "$TERMINAL" --quiet --seconds "$run" --saved-dir "$WORK/saved-$1" "${@:2}" > "$WORK/terminal-$1.log" 2>&1 &
  local pid=$!
  sleep "$SETTLE"
  local c0 t0 c1 t1
  c0=$(cpu_ticks "$pid")
  t0=$(date +%s.%N)
  sleep "$SECONDS_MEASURED"
  c1=$(cpu_ticks "$pid")
  t1=$(date +%s.%N)
  wait "$pid" || { echo "idle-cpu: the terminal failed; its log:" >&2; cat "$WORK/terminal-$1.log" >&2; exit 1; }
  awk -v c="$((c1 - c0))" -v hz="$TICKS" -v t0="$t0" -v t1="$t1" \
    'BEGIN { cpu = c / hz; wall = t1 - t0; printf "%.2f %.2f %.1f\n", cpu, wall, 100 * cpu / wall }'
}

if command -v Xvfb > /dev/null; then
  exec 3> "$WORK/display"
  Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp > "$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  read -r cpu wall pct < <(DISPLAY=":$(head -n1 "$WORK/display")" measure windowed --windowed)
  echo "windowed (Xvfb): CPU ${cpu} s / wall ${wall} s = ${pct}% of one core"
  kill "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
else
  echo "windowed: skipped (Xvfb is not installed; scripts/install-deps installs it)"
fi
read -r cpu wall pct < <(measure headless --headless)
echo "headless:        CPU ${cpu} s / wall ${wall} s = ${pct}% of one core"
