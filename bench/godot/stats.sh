# SPDX-License-Identifier: MIT
# Shared by run.sh and ours.sh (sourced): medians and ranges of a column of numbers, the CPU time
# of waited-for children, and the CPU pinning of a measured run.

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
range() { sort -g | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo ".." hi}'; }
children_ms() { awk '{print ($16 + $17) * 10}' /proc/$$/stat; }  # user + system of waited-for children (100 ticks/s)

# BN_BENCH_CPUS (a taskset list, e.g. "2-7") pins the measured process; unset, it runs unpinned.
pinned() {
    if [ -n "${BN_BENCH_CPUS:-}" ]; then taskset -c "$BN_BENCH_CPUS" "$@"; else "$@"; fi
}
