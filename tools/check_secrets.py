#!/usr/bin/env python3
"""Plays each generated level's two secret caches through the automation driver and reports
whether the ninja reaches them:

  - the start cache: from the start the ninja runs back left, jumps at the cliff's face, leaps off
    it to the hanging rock and off that onto the cliff's top, and walks to the prize;
  - the sky cache: the level's reference route up to the cache's wall, then from the wall's far
    edge a double jump, easing off the run in the air, onto the shelf beyond it.

And truc1's two hand-laid secrets, each played from its section's first column (the ninja put down
there with every lesson done; the scripted playthrough, tests/game/truc1_playthrough_test.cpp,
covers the way to it):

  - the door in the cliff's foot: down from the cliff, a step on, turn round, two shurikens crack
    and open the door, and the ninja walks into the nook;
  - the ledge over the chimney: under the chimney between the two stone blocks, a double jump up
    onto the right block's face, a wall jump off it over the block's top, and onto it.

A cache counts as reached when every gem it holds is taken.

Run: python3 tools/check_secrets.py --exe build/release/bamboo-ninja [--chapter truc] [levels...]
     [--shots DIR]  (DIR/truc1_secret_door.png, DIR/truc1_secret_chimney.png: the game's picture
                     on the way to each of truc1's prizes)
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


# ---- truc1's hand-laid secrets ----

FIRST_LEVEL = "truc1"
CLIFF_CLEAR = 1.3        # tiles past the cliff's last column where the ninja stops running and drops
DOOR_STAND_OFF = 2.4     # tiles right of the door where the ninja throws at it
SHURIKEN_GAP = 30        # frames between the two throws at the door
CHIMNEY_JUMP_GAP = 12    # frames between the two jumps up the chimney
TOP_CLEAR = 0.2          # tiles over a block's top the wall jump must carry the ninja


def solid(ch):
    return ch in gen_levels.SOLID


def top_y(grid, c):
    """World y of the top of column `c`'s ground stack (the topmost solid cell with solid below)."""
    r = lib.ROWS - 1
    while r > 0 and solid(grid[r - 1][c]):
        r -= 1
    return lib.ROWS - r


def gems(grid, base):
    """The pickup paths of the gems in a section whose first column is `base`."""
    return [f"Map/Pickups/gem_{base + c}_{r}" for r, row in enumerate(grid) for c, ch in enumerate(row) if ch == "G"]


def run_until(drv, control, cond, what):
    drv.must(cmd="press", control=control)
    wait_for(drv, cond, what)
    drv.must(cmd="release", control=control)


def door_nook(drv, base, section, shoot):
    grid = section["grid"]
    door = base + next(o["col"] for o in section["objs"] if o.get("class") == "HamMo")
    # Off the cliff (the door stands under its last column), down to the door's foot, a step on.
    run_until(drv, "right", lambda: drv.pos()[0] >= door + CLIFF_CLEAR, "the cliff's edge")
    wait_for(drv, lambda: grounded(drv), "the ground before the door")
    run_until(drv, "right", lambda: drv.pos()[0] >= door + DOOR_STAND_OFF, "a throw's length from the door")
    replay_route.tap(drv, "left")  # face the door
    drv.step(5)
    for throw in range(2):
        replay_route.tap(drv, "shuriken")
        drv.step(SHURIKEN_GAP)
        if throw == 0:
            shoot()  # the cracked door, the gems behind it
    first = base + min(c for row in grid for c, ch in enumerate(row) if ch == "G") + 0.5
    run_until(drv, "left", lambda: drv.pos()[0] <= first + PRIZE_REACH / 2, "the nook's back")


def chimney_ledge(drv, base, section, shoot):
    grid = section["grid"]
    # The blocks' lowest row: the chimney is the gap between its two runs of stone.
    row = max(r for r, line in enumerate(grid) if "S" in line)
    stone = [c for c, ch in enumerate(grid[row]) if ch == "S"]
    gap = [c for c in range(stone[0], stone[-1]) if grid[row][c] != "S"]
    middle = base + (gap[0] + gap[-1] + 1) / 2
    right = gap[-1] + 1
    top = lib.ROWS - min(r for r in range(row + 1) if grid[r][right] == "S")
    run_until(drv, "right", lambda: drv.pos()[0] >= middle - 0.3, "under the chimney")
    drv.step(8)
    drv.must(cmd="press", control="right")
    replay_route.tap(drv, "jump")
    drv.step(CHIMNEY_JUMP_GAP)
    replay_route.tap(drv, "jump")
    wait_for(drv, lambda: drv.ninja("NinjaMovementScript", "WallTouch"), "the right block's face")
    shoot()  # on the chimney's wall, the gems over it
    drv.must(cmd="release", control="right")
    drv.must(cmd="press", control="left")
    replay_route.tap(drv, "jump")
    wait_for(drv, lambda: drv.pos()[1] >= top + TOP_CLEAR, "over the block's top")
    drv.must(cmd="release", control="left")
    last = base + max(c for r, line in enumerate(grid) for c, ch in enumerate(line) if ch == "G") + 0.5
    run_until(drv, "right", lambda: grounded(drv) and drv.pos()[1] > top - 0.5 and drv.pos()[0] >= last,
              "the block's top, over its gems")


# title, play, the name of its picture (docs/screenshots keeps them)
FIRST_LEVEL_CACHES = [("secret: door in the cliff's foot", door_nook, "truc1_secret_door.png"),
                      ("secret: ledge over the chimney", chimney_ledge, "truc1_secret_chimney.png")]


def first_level_sections():
    """truc1's sections as the generated levels' ones: title, grid, objects and first column."""
    out, base = [], 0
    for title, grid, objs in gen_levels.TRUC1:
        out.append({"title": title, "grid": grid, "objs": objs, "base": base})
        base += len(grid[0])
    return out


def first_level_cache(name, play, shot=None):
    """A truc1 cache's play: every lesson done, the ninja put down at the section's first column,
    then `play`; fails when a gem of the cache is still there. `shot`: a picture of the way to the
    prize (the play says when)."""
    def run(drv, level, section):
        base, grid = section["base"], section["grid"]
        if not gems(grid, base):
            raise replay_route.Stuck("the cache holds no gem")
        for o in (o for s in gen_levels.TRUC1 for o in s[2] if o["kind"] == "lesson"):
            drv.must(cmd="prefs.set", key=o["key"], value=1)
        drv.must(cmd="load", scene=level)
        drv.step(START_WAIT)
        drv.pos()  # finds the ninja's path
        drv.must(cmd="set", object=drv.path, component="Transform", field="position",
                 value=[base + 0.5, top_y(grid, 0) + 0.5, 0])
        drv.step(20)
        play(drv, base, section, lambda: shot and drv.must(cmd="screenshot", path=shot))
        drv.step(10)
        left = [g for g in gems(grid, base) if drv.ask(cmd="get", object=g, component="Transform", field="position").get("ok")]
        if left:
            raise replay_route.Stuck(f"came to {drv.pos()[:2]}, gems not taken: {', '.join(left)}")
    return name, run


def check(exe, level, sections, shots=None):
    faults = []
    caches = CACHES
    if level == FIRST_LEVEL:
        caches = [first_level_cache(n, p, shots and os.path.join(shots, picture)) for n, p, picture in FIRST_LEVEL_CACHES]
    for name, play in caches:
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
    ap.add_argument("--shots", help="a folder for the pictures of truc1's prizes")
    ap.add_argument("levels", nargs="*")
    args = ap.parse_args()
    levels = args.levels or [n for n in [FIRST_LEVEL] + gen_levels.chapter_level_names()
                             if not args.chapter or n.rstrip("0123456789") == args.chapter]
    planned = gen_levels.chapter_levels()
    planned[FIRST_LEVEL] = first_level_sections()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    faults = []
    for level in levels:
        faults += check(args.exe, level, planned[level], args.shots)
    for f in faults:
        print(f)
    print(f"{len(levels)} levels, {len(levels) * len(CACHES)} caches, {len(faults)} not reached")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
