#!/usr/bin/env python3
"""Plays each generated level's two secret caches through the automation driver and reports
whether the ninja reaches them:

  - the start cache: from the start the ninja runs back left, jumps at the cliff's face, leaps off
    it to the hanging rock and off that onto the cliff's top, and walks to the prize;
  - the sky cache: the level's reference route up to the cache's wall, then from the wall's far
    edge a double jump, easing off the run in the air, onto the shelf beyond it.

Run: python3 tools/check_secrets.py --exe build/release/bamboo-ninja [--chapter truc] [levels...]
     (exit code 0 when every cache was reached; one line per level and cache)
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_levels  # noqa: E402
import level_library as lib  # noqa: E402
import replay_route  # noqa: E402

START_WAIT = 90          # frames of the fade-in
STEP_LIMIT = 240         # frames any one move may take
CLIFF_TAKE_OFF = 1.6     # tiles right of the start cache's cliff face where the ninja jumps at it
SKY_EASE_OFF = 25        # frames into the double jump off the wall when the ninja lets go of the run
PRIZE_REACH = 1.0        # tiles from the prize that count as having reached it
CLIFF_TOP_Y = 9.0        # world y of the start cache's cliff top (rows 3..9 over the ground at y 2)


def wait_for(drv, cond, what):
    for _ in range(STEP_LIMIT):
        if drv.ninja("NinjaMovementScript", "isDieing"):
            raise replay_route.Stuck(f"died on the way to {what} at {drv.pos()[:2]}")
        if cond():
            return
        drv.step()
    raise replay_route.Stuck(f"{what}: not after {STEP_LIMIT} frames, ninja at {drv.pos()[:2]}")


def grounded(drv):
    return drv.ninja("NinjaMovementScript", "IsGrounded")


def start_cache(drv, level, section):
    grid = section["grid"]
    cliff = len(grid[3]) - len(grid[3].lstrip("#"))  # the cliff's columns, from the map's left edge
    prize_x = next(c for c, ch in enumerate(grid[2]) if ch != ".") + 0.5
    drv.must(cmd="load", scene=level)
    drv.step(START_WAIT)
    drv.must(cmd="press", control="left")
    wait_for(drv, lambda: drv.pos()[0] <= cliff + CLIFF_TAKE_OFF, "the cliff's foot")
    for towards, away in (("left", None), ("right", "left")):
        if away:
            drv.must(cmd="release", control=away)
            drv.must(cmd="press", control=towards)
        replay_route.tap(drv, "jump")
        drv.step(5)
        wait_for(drv, lambda: drv.ninja("NinjaMovementScript", "WallTouch"), f"a wall ({towards})")
    drv.must(cmd="release", control="right")
    drv.must(cmd="press", control="left")
    replay_route.tap(drv, "jump")
    wait_for(drv, lambda: grounded(drv) and drv.pos()[1] > CLIFF_TOP_Y - 0.5, "the cliff's top")
    wait_for(drv, lambda: drv.pos()[0] <= prize_x + PRIZE_REACH, "the prize on the cliff")


def sky_cache(drv, level, section):
    grid = section["grid"]
    # The wall's far end: the last column solid over the three rows above the ground.
    wall_end = max(c for c in range(len(grid[0])) if all(grid[r][c] == "#" for r in range(lib.GROUND - 3, lib.GROUND))) + 1
    shelf = min(c for row in grid for c, ch in enumerate(row) if ch == "=")
    route = replay_route.load_route(level, os.path.join(gen_levels.ROOT, "content"))["steps"]
    start = next(i for i, s in enumerate(route) if s.get("segment") == section["title"])
    # The route's own steps onto the wall: run-up, jump, second jump, landing on its top.
    drv.finished = lambda: True  # no finish board: the run stops on the wall
    replay_route.run_route(drv, level, {"steps": route[:start + 6]})
    # The segment's first column: the route's first mark lies 4.5 tiles before the wall.
    base = route[start]["x"] - (lib.wall_start(grid) - 4.5)
    wait_for(drv, lambda: drv.pos()[0] >= base + wall_end - 0.6, "the wall's far edge")
    replay_route.tap(drv, "jump")
    drv.step(15)
    replay_route.tap(drv, "jump")
    drv.step(SKY_EASE_OFF)
    drv.must(cmd="release", control="right")
    wait_for(drv, lambda: grounded(drv), "a landing")
    x, y = drv.pos()[:2]
    if not (base + shelf - SHELF_EDGE <= x <= base + shelf + 3 + SHELF_EDGE and y > SKY_SHELF_Y - 0.5):
        raise replay_route.Stuck(f"came down at {x:.1f}, {y:.1f}, not on the shelf")


SKY_SHELF_Y = 9.0   # world y of the shelf's top over a wall 4 high
SHELF_EDGE = 1.0    # tiles: the ninja stands on a shelf's edge with its foot only
CACHES = [("secret: start cache", start_cache), ("secret: sky cache", sky_cache)]


def check(exe, level, sections):
    faults = []
    for name, play in CACHES:
        section = next(s for s in sections if s["title"] == name)
        data = tempfile.mkdtemp(prefix=f"bn-secret-{level}-")
        drv = replay_route.Driver(exe, os.path.join(gen_levels.ROOT, "content"), data, 7)
        try:
            play(drv, level, section)
        except replay_route.Stuck as e:
            faults.append(f"{level}: {name}: {e}")
        finally:
            drv.close()
            shutil.rmtree(data, ignore_errors=True)
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--chapter", help="the levels of one chapter (its stem, as rung)")
    ap.add_argument("levels", nargs="*")
    args = ap.parse_args()
    levels = args.levels or [n for n in gen_levels.chapter_level_names()
                             if not args.chapter or n.rstrip("0123456789") == args.chapter]
    planned = gen_levels.chapter_levels()
    faults = []
    for level in levels:
        faults += check(args.exe, level, planned[level])
    for f in faults:
        print(f)
    print(f"{len(levels)} levels, {len(levels) * len(CACHES)} caches, {len(faults)} not reached")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
