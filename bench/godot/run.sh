#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the 60-box world in Godot 3 headless (godot3-server --fixed-fps 50) and prints its cost per
# simulated second: the falling phase (the first 2 s), the resting phase (REST_FRAMES frames after it),
# and the whole process (start-up included) for the same run. Medians over REPS runs.
#
#   bench/godot/run.sh [REPS] [REST_FRAMES]
#
# Installs godot3-server when missing unless GODOT_NO_INSTALL=1. Godot is a measuring tool only.
set -euo pipefail

REPS=${1:-7}
REST_FRAMES=${2:-100000}    # 2000 simulated seconds: /proc's 10 ms CPU tick stays under 2 % of it
FALL_FRAMES=100             # as boxes.gd
STEPS_PER_SECOND=50
HERE=$(cd "$(dirname "$0")" && pwd)

if ! command -v godot3-server >/dev/null; then
    if [ "${GODOT_NO_INSTALL:-0}" = 1 ]; then
        echo "godot3-server not installed" >&2
        exit 2
    fi
    apt-get install -y godot3-server >/dev/null
fi

# Godot keeps its user data under XDG_DATA_HOME: a scratch one leaves the home alone.
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# shellcheck source=stats.sh
. "$HERE/stats.sh"

# One godot run: prints "falling resting resting_cpu process_cpu_ms"
run_once() {
    local before out after
    before=$(children_ms)
    out=$(XDG_DATA_HOME="$SCRATCH" pinned godot3-server --path "$HERE" --fixed-fps "$STEPS_PER_SECOND" \
        -- --rest-frames="$1" 2>/dev/null)
    after=$(children_ms)
    echo "$out" | grep -q resting_us_per_sim_s || { echo "godot run failed: $out" >&2; exit 1; }
    [ "$1" != "$REST_FRAMES" ] || echo "$out" | grep "^godot " >"$SCRATCH/banner"
    echo "$(echo "$out" | sed -n 's/^falling_us_per_sim_s=\([0-9.]*\).*/\1/p')" \
        "$(echo "$out" | sed -n 's/^resting_us_per_sim_s=\([0-9.]*\).*/\1/p')" \
        "$(echo "$out" | sed -n 's/^resting_cpu_us_per_sim_s=\([0-9.]*\).*/\1/p')" $((after - before))
}

: >"$SCRATCH/runs"
: >"$SCRATCH/short"
for _ in $(seq "$REPS"); do
    run_once "$REST_FRAMES" >>"$SCRATCH/runs"
    run_once 1 >>"$SCRATCH/short"   # start-up, falling phase and exit only
done
cat "$SCRATCH/banner"
col() { awk -v c="$1" '{print $c}' "$2"; }
rest_s=$((REST_FRAMES / STEPS_PER_SECOND))
long_ms=$(col 4 "$SCRATCH/runs" | median)
short_ms=$(col 4 "$SCRATCH/short" | median)
echo "reps=$REPS fall_frames=$FALL_FRAMES rest_frames=$REST_FRAMES (medians; range over the runs in brackets)"
echo "godot_boxes60_falling_us_per_sim_s=$(col 1 "$SCRATCH/runs" | median) [$(col 1 "$SCRATCH/runs" | range)] (wall)"
echo "godot_boxes60_resting_us_per_sim_s=$(col 2 "$SCRATCH/runs" | median) [$(col 2 "$SCRATCH/runs" | range)] (wall)"
echo "godot_boxes60_resting_cpu_us_per_sim_s=$(col 3 "$SCRATCH/runs" | median) [$(col 3 "$SCRATCH/runs" | range)] (process CPU)"
echo "godot_boxes60_process_cpu_ms=$long_ms [$(col 4 "$SCRATCH/runs" | range)] for $(((FALL_FRAMES + REST_FRAMES) / STEPS_PER_SECOND)) simulated s, start-up included"
echo "godot_boxes60_startup_cpu_ms=$short_ms [$(col 4 "$SCRATCH/short" | range)] (a run of the falling phase only)"
echo "godot_boxes60_process_resting_us_per_sim_s=$(awk -v l="$long_ms" -v s="$short_ms" -v n="$rest_s" 'BEGIN {printf "%.1f", (l - s) * 1000 / n}') (process CPU, long run less short run)"
