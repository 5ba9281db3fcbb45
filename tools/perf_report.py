#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs every benchmark program of the bench build and the game's own timed runs, and writes
docs/performance.md: each figure against its goal, all ratios taken from this one run.

  tools/perf_report.py [--build] [--out docs/performance.md] [--min-time 0.2]

Benchmarks are found by name, so programs added to bench/ later are picked up: a goal whose
benchmarks are not there yet is listed as "not measured". Where a goal is missed the report says by
how much and lists the top entries of a perf profile of that benchmark (when perf may run here).
"""
import argparse
import datetime
import glob
import json
import os
import platform
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH_DIR = os.path.join(ROOT, "build", "bench")
HEAVIEST_LEVEL = "truc1"
RTF_GAME_SECONDS = 600


# Sections of the report measured by other means (the browser build, in headless Chromium: see
# docs/web.md), carried over from the previous report as they stand.
KEPT_SECTIONS = ("## The browser build",)


def kept_sections(path):
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except OSError:
        return []
    kept, keeping = [], False
    for line in lines:
        if line.startswith("## "):
            keeping = line.startswith(KEPT_SECTIONS)
        if keeping:
            kept.append(line)
    return kept + [""] if kept else []


def run_benchmarks(min_time):
    results = []
    for exe in sorted(glob.glob(os.path.join(BENCH_DIR, "bench_*"))):
        if not os.access(exe, os.X_OK) or os.path.isdir(exe):
            continue
        out = tempfile.NamedTemporaryFile(suffix=".json", delete=False).name
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        r = subprocess.run([exe, f"--benchmark_min_time={min_time}", "--benchmark_format=json", f"--benchmark_out={out}",
                            "--benchmark_out_format=json"], capture_output=True, text=True, env=env)
        try:
            with open(out) as f:
                data = json.load(f)
        except (OSError, ValueError):
            print(f"{os.path.basename(exe)}: no results (exit {r.returncode})", file=sys.stderr)
            continue
        finally:
            os.unlink(out)
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            b["program"] = os.path.basename(exe)
            b["stdout"] = r.stdout
            results.append(b)
    return results


def ns(b):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def cpu_ns(b):
    """CPU time per iteration: ratios of two benchmarks stay meaningful on a loaded machine."""
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
    return b["cpu_time"] * scale


def find(results, pattern, exclude=None):
    rx = re.compile(pattern)
    ex = re.compile(exclude) if exclude else None
    return [b for b in results if rx.search(b["name"]) and not (ex and ex.search(b["name"]))]


def exe_path():
    for p in ("build/bench/bamboo-ninja", "build/release/bamboo-ninja"):
        full = os.path.join(ROOT, p)
        if os.path.exists(full):
            return full
    return None


def timed_run(args):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        t0 = time.perf_counter()
        r = subprocess.run([exe_path(), *args, "--data-dir", data], capture_output=True, text=True, env=env)
        return time.perf_counter() - t0, r.returncode


# ---- goals: each returns rows (figure, measured text, goal text, met?, miss text, benchmark for a profile)
def goal_physics(res):
    eng, raw = find(res, r"Step.*Engine|PhysicsStep", r"Raw"), find(res, r"RawBox2D", r"Boxes")
    if not eng or not raw:
        return [("physics step / raw Box2D, same world", None, "<= 1.10x", None, None, None)]
    r = cpu_ns(eng[0]) / cpu_ns(raw[0])
    return [("physics step / raw Box2D, same world (CPU time)",
             f"{r:.2f}x ({cpu_ns(eng[0]) / 1e3:.1f} us vs {cpu_ns(raw[0]) / 1e3:.1f} us)",
             "<= 1.10x", r <= 1.10, f"{(r / 1.10 - 1) * 100:.0f}% over", eng[0])]


def goal_boxes(res):
    eng, raw = find(res, r"Boxes.*Engine", r"Falling"), find(res, r"Boxes.*Raw")
    if not eng or not raw:
        return [("60 resting boxes per simulated second / raw Box2D", None, "<= 1.10x", None, None, None)]
    r = cpu_ns(eng[0]) / cpu_ns(raw[0])
    return [("60 resting boxes per simulated second / raw Box2D, same world (CPU time)",
             f"{r:.2f}x ({cpu_ns(eng[0]) / 1e3:.1f} us vs {cpu_ns(raw[0]) / 1e3:.1f} us)",
             "<= 1.10x", r <= 1.10, f"{(r / 1.10 - 1) * 100:.0f}% over", eng[0])]


def godot_figures(path):
    """The figures bench/godot/run.sh printed ("godot_boxes60_<phase>_us_per_sim_s=<us> ..."), or None."""
    if not path:
        script = os.path.join(ROOT, "bench", "godot", "run.sh")
        env = dict(os.environ, GODOT_NO_INSTALL="1")
        r = subprocess.run([script], capture_output=True, text=True, env=env)
        text = r.stdout if r.returncode == 0 else ""
    else:
        with open(path) as f:
            text = f.read()
    figs = {m.group(1): float(m.group(2)) for m in re.finditer(r"^godot_boxes60_(\w+)_us_per_sim_s=([0-9.]+)", text, re.M)}
    return figs or None


def goal_godot(res, godot):
    """Our 60-box world against Godot 3's on the same world: resting and falling phases apart."""
    rows = []
    # resting: Godot's process CPU over 2000 simulated s; falling: 2 s, too short for /proc's 10 ms
    # tick, so Godot's wall time of its physics frames
    for phase, key, what, pattern, exclude in (
            ("resting", "resting_cpu", "Godot's process CPU time", r"Boxes.*Engine", r"Falling"),
            ("falling", "falling", "Godot's frame wall time", r"Boxes.*EngineFalling", None)):
        fig = f"60 boxes per simulated second / Godot 3, {phase} phase (our CPU time vs {what})"
        eng = find(res, pattern, exclude)
        if not eng or not godot or key not in godot:
            rows.append((fig, None, "<= 1x", None, None, None))
            continue
        ours = eng[0].get("us_per_sim_s", cpu_ns(eng[0]) / 1e3)
        r = ours / godot[key]
        rows.append((fig, f"{r:.2f}x ({ours:.0f} us vs {godot[key]:.0f} us)", "<= 1x", r <= 1, f"{(r - 1) * 100:.0f}% over", eng[0]))
    return rows


def goal_enemies(res):
    full = find(res, r"With60|60Enemies|60Soldiers", r"Without")
    empty = find(res, r"WithoutEnemies|EmptyLevel")
    if not full or not empty:
        return [("level frame with 60 enemies / empty level", None, "(reported)", None, None, None)]
    r = cpu_ns(full[0]) / cpu_ns(empty[0])
    return [(f"level frame with 60 enemies / empty level, CPU time ({full[0]['name']} / {empty[0]['name']})",
             f"{r:.2f}x ({cpu_ns(full[0]) / 1e3:.0f} us vs {cpu_ns(empty[0]) / 1e3:.0f} us)", "(reported)", True, None, None)]


def goal_allocations(res):
    rows = []
    for b in res:
        for k, v in b.items():
            if k.startswith("allocs_per_") and isinstance(v, (int, float)):
                unit = k[len('allocs_per_'):]
                total = round(v * b.get("iterations", 1))
                rows.append((f"heap allocations per {unit}: {b['name']}", f"{v:g} ({total} in {b.get('iterations', 1)} {unit}s)",
                             "0", v == 0, f"{total} allocations in the run", None))
    return rows or [("heap allocations per steady-state frame", None, "0", None, None, None)]


def goal_level_load(res):
    load, parse = find(res, r"LevelLoad|LoadLevel|Load(Truc|Level|Map|Sandbox)", r"Raw|Parse|Prefs"), find(res, r"RawParse|RawJson|JsonParse")
    if not load or not parse:
        return [("level load / raw JSON parse of the same map", None, "<= 4x", None, None, None)]
    r = cpu_ns(load[0]) / cpu_ns(parse[0])
    return [("level load / raw JSON parse of the same map (CPU time)", f"{r:.2f}x ({cpu_ns(load[0]) / 1e6:.1f} ms vs "
             f"{cpu_ns(parse[0]) / 1e6:.1f} ms)", "<= 4x", r <= 4, f"{(r / 4 - 1) * 100:.0f}% over",
             load[0])]


def goal_draw_calls(res):
    rows = []
    for b in res:
        if "draw_calls_per_visible_sprite" in b:
            v = b["draw_calls_per_visible_sprite"]
            rows.append((f"draw calls per visible sprite: {b['name']}", f"{v:.3f}", "<= 1", v <= 1, f"{v - 1:.3f} over", b))
        elif "draw_calls" in b:
            m = re.search(r"(\d+)(Rotated)?Sprites", b["name"])
            if m:
                sprites = int(m.group(1))
                systems = 1 if "Particles" in b["name"] else 0  # a particle system draws in one call
                v = (b["draw_calls"] - systems) / sprites
                rows.append((f"draw calls per visible sprite: {b['name']} (all {sprites} on screen"
                             f"{', less 1 call for the particle system' if systems else ''})", f"{v:.3f}", "<= 1", v <= 1,
                             f"{v - 1:.3f} over", b))
        if "offscreen_submits" in b:
            v = b["offscreen_submits"]
            rows.append((f"submits for off-screen sprites: {b['name']}", f"{v:g}", "0", v == 0, f"{v:g} submitted", b))
    if not any("off-screen" in r[0] for r in rows):
        rows.append(("submits for off-screen sprites", None, "0", None, None, None))
    return rows


def goal_flush(res):
    rows = []
    for b in find(res, r"PrefsFlush500|Flush500"):
        ms = ns(b) / 1e6
        rows.append((f"framework file flush, 500 keys ({b.get('label', b['name'])})", f"{ms:.3f} ms", "<= 1 ms", ms <= 1,
                     f"{(ms - 1) * 1000:.0f} us over", b))
    return rows or [("framework file flush, 500 keys", None, "<= 1 ms", None, None, None)]


def goal_boot(res):
    b = find(res, r"Boot")
    if b:
        s = ns(b[0]) / 1e9
        return [("boot to the first interactive frame", f"{s * 1000:.0f} ms", "<= 1 s", s <= 1, f"{(s - 1) * 1000:.0f} ms over",
                 b[0])]
    if not exe_path():
        return [("boot to the first interactive frame", None, "<= 1 s", None, None, None)]
    # Without a boot benchmark: process start, content, the heaviest level and one frame.
    s, code = min(timed_run(["--headless", "--scene", HEAVIEST_LEVEL, "--seconds", "0.0167"]) for _ in range(3))
    return [(f"process start to the first frame of {HEAVIEST_LEVEL} (headless, best of 3)", f"{s * 1000:.0f} ms", "<= 1 s",
             s <= 1 and code == 0, f"{(s - 1) * 1000:.0f} ms over", None)]


def goal_rtf(res):
    rows = []
    # Benchmarked levels (wall time of the measured frames, so a loaded machine lowers them).
    for b in (x for x in res if "realtime_factor" in x):
        v = b["realtime_factor"]
        rows.append((f"headless real-time factor: {b['name']} (wall time)", f"{v:.0f}x", ">= 500x", v >= 500,
                     f"{500 / v:.1f}x too slow", b))
    if not exe_path():
        return rows or [("headless real-time factor", None, ">= 500x", None, None, None)]
    start, _ = timed_run(["--headless", "--scene", HEAVIEST_LEVEL, "--seconds", "0.0167"])
    total, code = timed_run(["--headless", "--scene", HEAVIEST_LEVEL, "--seconds", str(RTF_GAME_SECONDS)])
    v = RTF_GAME_SECONDS / max(total - start, 1e-6)
    rows.append((f"headless real-time factor, {HEAVIEST_LEVEL}, {RTF_GAME_SECONDS} game s (start-up excluded, wall time)",
                 f"{v:.0f}x", ">= 500x", v >= 500 and code == 0, f"{500 / v:.1f}x too slow", None))
    return rows


GOALS = [goal_physics, goal_boxes, goal_godot, goal_enemies, goal_allocations, goal_level_load, goal_draw_calls, goal_flush, goal_boot, goal_rtf]


def profile(b):
    """Top entries of a perf profile of one benchmark (empty when perf cannot run here)."""
    exe = os.path.join(BENCH_DIR, b["program"])
    with tempfile.TemporaryDirectory() as d:
        data = os.path.join(d, "perf.data")
        filt = "^" + re.escape(b["name"]) + "$"
        r = subprocess.run(["perf", "record", "-q", "-o", data, "--", exe, f"--benchmark_filter={filt}",
                            "--benchmark_min_time=0.5"], capture_output=True, text=True,
                           env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
        if r.returncode != 0:
            return []
        rep = subprocess.run(["perf", "report", "-i", data, "--stdio", "--no-children", "--percent-limit", "2",
                              "--sort", "symbol"], capture_output=True, text=True)
        lines = []
        for ln in rep.stdout.splitlines():
            ln = re.sub(r"\s+", " ", ln).strip()
            ln = re.sub(r"( -)+$", "", ln).strip()
            if ln and not ln.startswith("#"):
                lines.append(ln)
        return lines[:8]


def machine():
    cpu = platform.processor()
    try:
        with open("/proc/cpuinfo") as f:
            for ln in f:
                if ln.startswith("model name"):
                    cpu = ln.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{cpu}, {os.cpu_count()} cores"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", action="store_true", help="configure and build the bench preset first")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "performance.md"))
    ap.add_argument("--min-time", default="0.2", help="seconds each benchmark runs at least")
    ap.add_argument("--no-profile", action="store_true")
    ap.add_argument("--godot", metavar="FILE", help="output of bench/godot/run.sh (default: run it when godot3-server is installed)")
    a = ap.parse_args()
    if a.build:
        subprocess.run(["cmake", "--preset", "bench"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "bench", "-j6"], cwd=ROOT, check=True)
    res = run_benchmarks(a.min_time)
    godot = godot_figures(a.godot)
    rows = [row for g in GOALS for row in (g(res, godot) if g is goal_godot else g(res))]
    commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], cwd=ROOT, capture_output=True, text=True).stdout.strip()
    out = ["# Performance", "",
           f"Generated by `tools/perf_report.py` on {datetime.datetime.utcnow():%Y-%m-%d %H:%M} UTC, commit {commit},",
           f"{machine()}; release build with benchmarks (preset `bench`). Every ratio comes from this one run.",
           "", "| figure | measured | goal | result |", "|---|---|---|---|"]
    missed = []
    for fig, meas, goal, ok, miss, b in rows:
        if meas is None:
            out.append(f"| {fig} | not measured (no benchmark{' or no godot3-server' if 'Godot' in fig else ''} yet) | {goal} | - |")
            continue
        verdict = "met" if ok else f"**missed**: {miss}"
        out.append(f"| {fig} | {meas} | {goal} | {verdict} |")
        if not ok:
            missed.append((fig, miss, b))
    if missed:
        out += ["", "## Where the time goes in the missed goals", ""]
        for fig, miss, b in missed:
            out.append(f"### {fig} ({miss})")
            top = profile(b) if b and not a.no_profile else []
            out += (["", "Top of a perf profile of `" + b["name"] + "`:", "", "```"] + top + ["```", ""]) if top else \
                ["", "(no profile: " + ("perf cannot run here" if b else "a count or a whole-game run, not one benchmark's time") + ")", ""]
    out += ["", "## Every benchmark of the run", "", "| program | benchmark | real time | CPU time | counters |",
            "|---|---|---|---|---|"]
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations", "real_time",
            "cpu_time", "time_unit", "family_index", "per_family_instance_index", "program", "stdout", "label",
            "aggregate_name", "error_occurred", "error_message"}
    for b in res:
        counters = ", ".join(f"{k}={v:.4g}" for k, v in b.items() if k not in skip and isinstance(v, (int, float)))
        unit = b.get('time_unit', 'ns')
        out.append(f"| {b['program']} | {b['name']} | {b['real_time']:.4g} {unit} | {b['cpu_time']:.4g} {unit} | {counters} |")
    kept = kept_sections(a.out)
    if kept:
        at = out.index("## Every benchmark of the run")
        out[at:at] = kept
    with open(a.out, "w") as f:
        f.write("\n".join(out) + "\n")
    print(f"wrote {a.out}: {sum(1 for r in rows if r[3])} met, {len(missed)} missed, "
          f"{sum(1 for r in rows if r[1] is None)} not measured")
    return 0


if __name__ == "__main__":
    sys.exit(main())
