#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (preset "fuzz"), replays each target's corpus and then fuzzes each
# target for a while. A crash stops the run and leaves its input in build/fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds per target, default 20] [target names ...]
# A unit slower than BN_FUZZ_TIMEOUT seconds (default 30: a level scene loads its whole template, and
# a busy machine is slow) counts as a hang.
# Corpora: seeds from fuzz/seeds/, tests/fixtures/ and content/, plus what earlier runs found
# (build/fuzz/corpus/<target>, kept between runs).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
jobs=${BN_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
bin=build/fuzz
mkdir -p "$bin/artifacts"

# seed <target> <files...>: copies files into the target's seed folder (prefix: first byte to add).
seed() {
    local t=$1 prefix=$2
    shift 2
    mkdir -p "$bin/seeds/$t"
    for f in "$@"; do
        [ -f "$f" ] || continue
        { printf "$prefix"; cat "$f"; } >"$bin/seeds/$t/$(echo "$f" | tr '/' '_')"
    done
}
rm -rf "$bin/seeds"
seed prefs_text '' fuzz/seeds/prefs_text/*
seed prefs_encrypted '\0' fuzz/seeds/prefs_text/*
seed engine_prefs '' fuzz/seeds/engine_prefs/*
seed scene '' content/scenes/*.json tests/fixtures/content/scenes/*.json tests/fixtures/game/*.json \
    tests/fixtures/game/scenes/*.json fuzz/seeds/scene/*
seed prefab '' content/prefabs/*.json tests/fixtures/content/prefabs/*.json fuzz/seeds/prefab/*
seed tiled_map '' content/levels/*.tmj tests/fixtures/game/levels/*.tmj fuzz/seeds/tiled_map/*
seed tileset '' content/levels/*.tsj
seed settings '' content/resources/*.json tests/fixtures/boot/*.json
seed localization '\0' content/StreamingAssets/*.json
seed device_profile '' content/profiles/*.json
seed automation '' fuzz/seeds/automation/*
seed tcf_consent '' fuzz/seeds/tcf_consent/*

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(prefs_text prefs_encrypted engine_prefs scene prefab tiled_map tileset settings
                                     localization device_profile automation tcf_consent)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for t in "${targets[@]}"; do
    corpus="$bin/corpus/$t"
    mkdir -p "$corpus"
    start=$(date +%s)
    log="$bin/fuzz_$t.log"
    dict=()
    case $t in prefs_text|prefs_encrypted) ;; *) dict=(-dict=fuzz/json.dict) ;; esac
    # Replay the seeds and the kept corpus, then fuzz; new inputs that add coverage go to $corpus.
    if ! "$bin/fuzz_$t" -max_total_time="$seconds" -timeout="${BN_FUZZ_TIMEOUT:-30}" -rss_limit_mb=2048 -max_len=65536 \
            -artifact_prefix="$bin/artifacts/${t}-" -print_final_stats=1 "${dict[@]}" "$corpus" "$bin/seeds/$t" >"$log" 2>&1; then
        echo "fuzz_$t: FAILED after $(( $(date +%s) - start )) s (see $log)"
        grep -E "ERROR|SUMMARY|Test unit written|==[0-9]+==" "$log" | head -20
        exit 1
    fi
    runs=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$log" | grep -oE "[0-9]+$" || echo "?")
    cov=$(grep -oE "cov: [0-9]+" "$log" | tail -1 || true)
    echo "fuzz_$t: ok, $(( $(date +%s) - start )) s, $runs runs, $cov, corpus $(ls "$corpus" | wc -l) files"
done
