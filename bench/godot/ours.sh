#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Our side of run.sh's whole-process figures: the headless game on the "boxes" scene for the same
# simulated seconds (2 s falling + REST_FRAMES frames resting), against a run of the 2 s only.
# Medians over REPS runs. The per-phase figures of our side come from bench_physics.
#
#   bench/godot/ours.sh [REPS] [REST_FRAMES] [EXECUTABLE]
set -euo pipefail

REPS=${1:-7}
REST_FRAMES=${2:-100000}
HERE=$(cd "$(dirname "$0")" && pwd)
EXE=${3:-$HERE/../../build/bench/bamboo-ninja}
FALL_SECONDS=2
STEPS_PER_SECOND=50

DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT

# shellcheck source=stats.sh
. "$HERE/stats.sh"

run_ms() {
    local before
    before=$(children_ms)
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy pinned "$EXE" --headless --scene boxes --seconds "$1" \
        --data-dir "$DATA" >/dev/null 2>&1
    echo $(($(children_ms) - before))
}

long_s=$(awk -v f="$FALL_SECONDS" -v r="$REST_FRAMES" -v n="$STEPS_PER_SECOND" 'BEGIN {print f + r / n}')
: >"$DATA/long"
: >"$DATA/short"
for _ in $(seq "$REPS"); do
    run_ms "$long_s" >>"$DATA/long"
    run_ms "$FALL_SECONDS" >>"$DATA/short"
done
long_ms=$(median <"$DATA/long")
short_ms=$(median <"$DATA/short")
echo "reps=$REPS rest_frames=$REST_FRAMES (medians; range over the runs in brackets)"
echo "ours_boxes60_process_cpu_ms=$long_ms [$(range <"$DATA/long")] for $long_s simulated s, start-up included"
echo "ours_boxes60_startup_cpu_ms=$short_ms [$(range <"$DATA/short")] (a run of the falling phase only)"
echo "ours_boxes60_process_resting_us_per_sim_s=$(awk -v l="$long_ms" -v s="$short_ms" -v n="$((REST_FRAMES / STEPS_PER_SECOND))" 'BEGIN {printf "%.1f", (l - s) * 1000 / n}') (process CPU, long run less short run)"
