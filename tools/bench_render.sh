#!/usr/bin/env bash
# The drawing's cost at a phone's sizes, in a window on a virtual display under the software GL
# renderer, on two cores: for each size and each round, the render floor (empty frames: clear
# and swap, build/tools/velkaro_render_floor), the game (level 1 played by the bot from fresh
# progress, to its win) and the floor again, all with --stats. Each game figure reads against the
# mean of the floors taken just before and just after it on the same machine, whose speed drifts
# while it is shared.
#
#   tools/bench_render.sh [ROUNDS]        (default 3; `make bench-render` runs it)
#
# Environment: BUILD (default build), CORES (default 0,1), SIZES (default "540x960 1080x1920"),
# PASS_TIMES=1 adds a game run per size with --pass-times (where a frame's time goes; that run
# waits for each pass, so its frame times are not comparable).
# Prints one line per size and round, per size the mean of the rounds, where the slowest 1 %
# of the last round's game frames spent their time (the --stats "slowest" line), and the slowest
# frame of each round's start-up (the --stats "start-up" line: every frame up to a second after
# the first level is on the screen), against the 16.7 ms budget of a frame at 60 Hz.
set -euo pipefail

rounds=${1:-3}
build=${BUILD:-build}
cores=${CORES:-0,1}
sizes=${SIZES:-"540x960 1080x1920"}
game="$build/velkaro"
floor="$build/tools/velkaro_render_floor"
for exe in "$game" "$floor"; do
  [[ -x "$exe" ]] || { echo "bench_render: $exe is not built (cmake --build $build)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "bench_render: xvfb-run is not installed (tools/deps.sh --xvfb)" >&2; exit 1; }

# A screen tall enough for a 1080x1920 window: the window shrinks to fit a smaller one.
xvfb=(xvfb-run -a -s "-screen 0 1280x2400x24")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy

# Prints "MEAN P99" (ms) from a --stats line in file $1, or fails with the file's text.
figures() {
  local line
  line=$(grep -m1 -E '^frames [0-9]+, mean' "$1") || { cat "$1" >&2; return 1; }
  sed -E 's/^frames [0-9]+, mean ([0-9.]+) ms, p99 ([0-9.]+) ms.*/\1 \2/' <<<"$line"
}

# Prints the floor's "MEAN P99" (ms) at size $1.
floor_figures() {
  taskset -c "$cores" "${xvfb[@]}" "$floor" --window "$1" >"$scratch/floor.txt" 2>&1
  figures "$scratch/floor.txt"
}

printf '%-10s %5s | %-19s | %-19s | %s\n' size round "floor mean / p99" "game mean / p99" "game over floor (mean, p99)"
for size in $sizes; do
  : >"$scratch/rounds.txt"
  startups=()
  for ((r = 1; r <= rounds; r++)); do
    before=$(floor_figures "$size")
    rm -rf "$scratch/data"
    taskset -c "$cores" "${xvfb[@]}" "$game" --window "$size" --offline --autoplay 1 \
      --data-dir "$scratch/data" --stats >"$scratch/game.txt" 2>&1 || { cat "$scratch/game.txt" >&2; exit 1; }
    after=$(floor_figures "$size")
    floorBoth=$(awk '{ print ($1 + $3) / 2, ($2 + $4) / 2 }' <<<"$before $after")
    echo "$floorBoth $(figures "$scratch/game.txt")" >>"$scratch/rounds.txt"
    startups+=("$(sed -nE 's/^start-up: [0-9]+ frames, slowest ([0-9.]+ ms \(frame [0-9]+\))$/\1/p' "$scratch/game.txt")")
  done
  awk -v size="$size" '
    { printf "%-10s %5d | %6.2f ms %6.2f ms | %6.2f ms %6.2f ms | %5.2fx %5.2fx\n", size, NR, $1, $2, $3, $4, $3 / $1, $4 / $2
      for (i = 1; i <= 4; i++) sum[i] += $i }
    END { printf "%-10s %5s | %6.2f ms %6.2f ms | %6.2f ms %6.2f ms | %5.2fx %5.2fx\n", size, "mean", sum[1] / NR,
            sum[2] / NR, sum[3] / NR, sum[4] / NR, sum[3] / sum[1], sum[4] / sum[2] }' "$scratch/rounds.txt"
  echo "$size $(grep -m1 '^slowest' "$scratch/game.txt")"
  worst=$(printf '%s\n' "${startups[@]}" | sort -n | tail -1)
  echo "$size start-up, slowest frame of each round: $(IFS=,; echo "${startups[*]}" | sed 's/,/, /g'); the worst $worst against a budget of 16.67 ms"
  if [[ "${PASS_TIMES:-0}" == 1 ]]; then
    rm -rf "$scratch/data"
    taskset -c "$cores" "${xvfb[@]}" "$game" --window "$size" --offline --autoplay 1 \
      --data-dir "$scratch/data" --pass-times >"$scratch/passes.txt" 2>&1 || { cat "$scratch/passes.txt" >&2; exit 1; }
    echo "$size $(grep -m1 '^passes' "$scratch/passes.txt")"
  fi
done
