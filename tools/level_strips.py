#!/usr/bin/env python3
"""Screenshot strips of the chapters' set pieces and secret caches: docs/screenshots/levels_<chapter>_strip.png.

Each frame is the game's own picture (the automation driver's screenshot) at a moment of a level:
on the start cache's cliff after the wall jumps, on the sky cache's shelf, or a few steps into a
set piece or another chunk along the reference route. Four frames side by side make a chapter's
strip (imagemagick's convert joins them).

Run: python3 tools/level_strips.py --exe build/release/bamboo-ninja
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_secrets  # noqa: E402
import gen_levels  # noqa: E402
import replay_route  # noqa: E402

CONTENT = os.path.join(gen_levels.ROOT, "content")
OUT = os.path.join(gen_levels.ROOT, "docs", "screenshots")
FRAME_WIDTH = 640  # pixels of a frame in the strip
# chapter -> frames: ("start" | "sky", level) or ("route", level, chunk title prefix, steps into it, frames after)
STRIPS = {
    "truc": [("start", "truc4"), ("route", "truc6", "set piece", 2, 10), ("route", "truc11", "TrapBayGau pair", 0, 28),
             ("sky", "truc14")],
    "rung": [("route", "rung3", "set piece", 2, 10), ("route", "rung7", "pillar gap", 1, 10),
             ("route", "rung12", "set piece", 3, 10), ("sky", "rung14")],
    "nui": [("start", "nui2"), ("route", "nui8", "set piece", 3, 10), ("route", "nui11", "gap", 0, 20),
            ("route", "nui15", "set piece", 3, 10)],
    "tuyet": [("start", "Tuyet1"), ("route", "Tuyet1", "set piece", 3, 10), ("route", "Tuyet1", "raft", 9, 30),
              ("sky", "Tuyet1")],
}


def driver(exe, data):
    drv = replay_route.Driver(exe, CONTENT, data, 7)
    drv.finished = lambda: True  # the runs stop mid-level: no finish board to wait for
    return drv


def frame(exe, planned, shot, path):
    data = tempfile.mkdtemp(prefix="bn-strip-")
    drv = driver(exe, data)
    try:
        kind, level = shot[0], shot[1]
        if kind in ("start", "sky"):
            title = f"secret: {kind} cache"
            section = next(s for s in planned[level] if s["title"] == title)
            play = check_secrets.start_cache if kind == "start" else check_secrets.sky_cache
            play(drv, level, section)
            drv.must(cmd="release", control="left")
            drv.must(cmd="release", control="right")
            drv.step(5)
        else:
            _, _, prefix, steps, frames = shot
            route = replay_route.load_route(level, CONTENT)["steps"]
            # The chunk asked for, or the level's set piece when a re-plan has dropped that chunk.
            first = next((i for i, s in enumerate(route) if s.get("segment", "").startswith(prefix)), None)
            if first is None:
                first = next(i for i, s in enumerate(route) if s.get("segment", "").startswith("set piece"))
            replay_route.run_route(drv, level, {"steps": route[:first + 1 + steps]})
            drv.step(frames)
        drv.must(cmd="screenshot", path=path)
    finally:
        drv.close()
        shutil.rmtree(data, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    args = ap.parse_args()
    planned = gen_levels.chapter_levels()
    work = tempfile.mkdtemp(prefix="bn-strips-")
    try:
        for chapter, shots in STRIPS.items():
            frames = []
            for k, shot in enumerate(shots):
                path = os.path.join(work, f"{chapter}_{k}.png")
                frame(args.exe, planned, shot, path)
                frames.append(path)
            out = os.path.join(OUT, f"levels_{chapter}_strip.png")
            subprocess.run(["convert", *frames, "-resize", f"{FRAME_WIDTH}x", "+append", "-alpha", "off", out],
                           check=True)
            print(out)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
