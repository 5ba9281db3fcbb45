#!/usr/bin/env python3
"""Makes every generated level pass its reference route: replays the routes through the game's
automation driver and moves each level whose route fails to the next plan variant
(content/levels/variants.json), regenerating and replaying until all pass or `--rounds` is spent.

Run: python3 tools/verify_levels.py --exe build/release/bamboo-ninja [--rounds 4] [--jobs 6] [levels...]
"""
import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_levels  # noqa: E402
import replay_route  # noqa: E402


def replay_all(exe, levels, jobs):
    def one(level):
        try:
            return level, replay_route.replay(exe, level)
        except replay_route.Stuck as e:
            return level, {"failure": str(e)}
    with ThreadPoolExecutor(jobs) as pool:
        return dict(pool.map(one, levels))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("levels", nargs="*")
    args = ap.parse_args()
    todo = args.levels or gen_levels.chapter_level_names()
    for rnd in range(args.rounds):
        subprocess.run([sys.executable, os.path.join(gen_levels.ROOT, "tools", "gen_levels.py")], check=True,
                       stdout=subprocess.DEVNULL)
        results = replay_all(args.exe, todo, args.jobs)
        todo = [lv for lv, r in results.items() if "failure" in r]
        for lv in todo:
            print(f"round {rnd}: {lv}: {results[lv]['failure']}")
        if not todo:
            print("every route reaches its finish board")
            return 0
        chosen = gen_levels.variants()
        for lv in todo:
            chosen[lv] = chosen.get(lv, 0) + 1
        with open(gen_levels.VARIANTS, "w", encoding="utf-8") as f:
            json.dump(dict(sorted(chosen.items())), f, indent=1)
            f.write("\n")
    subprocess.run([sys.executable, os.path.join(gen_levels.ROOT, "tools", "gen_levels.py")], check=True,
                   stdout=subprocess.DEVNULL)
    print(f"still failing after {args.rounds} rounds: {' '.join(todo)}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
