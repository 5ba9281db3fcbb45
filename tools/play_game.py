#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The whole game on one save: every level's reference route in catalogue order, leaving each
level the way a player does, and at the end the map with all 47 levels open.

After each level's finish board the runner presses "Next" and checks what comes: the next level,
or (where a chapter begins, after the boss's end story, and after the last level) the menu scene,
where it opens the map, finds the next level's tile open on its page and taps it twice to play.
Each level is played in a fresh process on the save the previous one left, seeded as its own
replay (tools/replay_route.py) is, so a level here plays as in its own test: what this run adds is
the chain (the unlock keys, the chapters' scroll requirements, the boards and the map).

The first level has no route: its scripted playthrough (tests/game/truc1_playthrough_test.cpp,
with BN_WHOLE_GAME_SAVE set) plays it on a fresh save, presses "Next" and leaves the save in that
folder; this runner goes on from there (ctest runs the two in order).

Run: python3 tools/play_game.py --exe build/asan/bamboo-ninja --save DIR [--from truc2]
"""
import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import progress  # noqa: E402
import replay_route as R  # noqa: E402

SETTLE = 30           # frames for a scene load and its first frames
MAP_WAIT = 90         # frames for the map page to slide in
NEXT = "FinishCavas/SafeArea/Panel/Next"
END_STORY_MENU = "Canvas/Menu"
MENU_MAP = "CanvasMain/MainPanel/Map"
LEVELS = len(progress.catalogue())


def catalogue():
    return progress.catalogue()


def page_of(level):
    return "LevelMap/" + progress.page_of(level)


def tile_of(level):
    return f"{page_of(level)}/Strip/{level[0].upper()}{level[1:]}"


def click(drv, path):
    a = drv.must(cmd="call", object=path, message="Click")
    if a.get("receivers", 0) < 1:
        raise R.Stuck(f"nothing answers a click on {path}")
    drv.step(SETTLE)


def level_loaded(drv):
    """The level now playing (its catalogue name), or None outside a level."""
    if not drv.must(cmd="find", component="MainEventsLog")["paths"]:
        return None
    return drv.must(cmd="get", object="MainEventLog", component="MainEventsLog", field="currentLevel")["value"]


def active(drv, path):
    objs = drv.must(cmd="objects", under=path)["objects"]
    return bool(objs) and objs[0].get("active", False)


def tile_open(drv, level):
    path = tile_of(level)
    can = drv.must(cmd="get", object=path, component="LevelButton", field="canPlay")["value"]
    lock = drv.must(cmd="objects", under=path + "/Lock")["objects"]
    return can and not (lock and lock[0].get("active"))


def to_map(drv):
    """In the menu scene: the map, opened from the main menu unless a level left it open."""
    if not active(drv, "LevelMap"):
        click(drv, MENU_MAP)
    drv.step(MAP_WAIT)
    if not active(drv, "LevelMap"):
        raise R.Stuck("the map does not open from the menu")


def play_from_map(drv, level):
    to_map(drv)
    if not active(drv, page_of(level)):
        raise R.Stuck(f"the map opens on another page than {level}'s")
    if not tile_open(drv, level):
        raise R.Stuck(f"{level} is locked on the map")
    click(drv, tile_of(level))  # the first tap selects it, the second plays it
    click(drv, tile_of(level))


def leave(drv, level, following):
    """From the end of `level` to the start of `following` (None after the last level), the way a
    player goes; raises Stuck when the game takes another turn."""
    if level == "Boss1":
        click(drv, END_STORY_MENU)
    else:
        click(drv, NEXT)
    expect = following[0].upper() + following[1:] if following else None
    if level_loaded(drv) == expect and expect:
        return
    if level_loaded(drv) is not None:
        raise R.Stuck(f"after {level} the game loads {level_loaded(drv)}, not {following}")
    if following:
        play_from_map(drv, following)
        if level_loaded(drv) != expect:
            raise R.Stuck(f"the map's {following} tile loads {level_loaded(drv)}")


def check_map(drv):
    """Every level's tile on every page, open."""
    to_map(drv)
    shut = []
    for page in range(4):
        drv.must(cmd="call", object="LevelMap", message="ShowPage", arg=page)
        drv.step(SETTLE)
        for level in catalogue():
            if active(drv, page_of(level)) and not tile_open(drv, level):
                shut.append(level)
    if shut:
        raise R.Stuck(f"locked on the map at the end: {', '.join(shut)}")


def play(exe, save, first, seed, content):
    levels = catalogue()
    start = levels.index(first)
    results = []
    for i in range(start, len(levels)):
        level, following = levels[i], levels[i + 1] if i + 1 < len(levels) else None
        drv = R.Driver(exe, content, save, seed)
        try:
            t0 = time.monotonic()
            facts = R.run_route(drv, level, R.load_route(level, content))
            leave(drv, level, following)
            facts["wall_seconds"] = round(time.monotonic() - t0, 1)
            results.append(facts)
            print(json.dumps(facts), flush=True)
        except R.Stuck as e:
            raise R.Stuck(f"{level}: {e}")
        finally:
            drv.close()
    drv = R.Driver(exe, content, save, seed)
    try:
        drv.must(cmd="load", scene="Select")
        drv.step(SETTLE)
        check_map(drv)
        keys = [drv.must(cmd="prefs.get", key=lv[0].upper() + lv[1:])["value"] for lv in levels]
        if keys != [1] * LEVELS:
            raise R.Stuck(f"unlock keys at the end: {keys}")
    finally:
        drv.close()
    return results


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--save", required=True, help="the save folder the first level's playthrough left")
    ap.add_argument("--from", dest="first", default="truc2")
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--content", default=os.path.join(R.ROOT, "content"))
    args = ap.parse_args()
    t0 = time.monotonic()
    try:
        results = play(args.exe, args.save, args.first, args.seed, args.content)
    except R.Stuck as e:
        print(json.dumps({"failure": str(e)}), flush=True)
        return 1
    print(json.dumps({"levels": len(results) + 1, "map": "all 47 open",
                      "game_seconds": round(sum(r["seconds"] for r in results), 1),
                      "wall_seconds": round(time.monotonic() - t0, 1)}), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
