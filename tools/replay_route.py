#!/usr/bin/env python3
"""Replays a level's reference route through the automation driver and reports how it went.

A route (content/levels/<level>.route.json, written by tools/gen_levels.py) is a list of steps the
player takes from the level's start to its gate. The runner holds "right" from the first step on
and reads the ninja's position through the driver, so a step can wait for a place:

  {"wait": N}                 step N frames (1/60 s each)
  {"x": X}                    step until the ninja is at or right of x = X (world units)
  {"grounded": true}          step until the ninja stands on something
  {"hop": X}                  jump whenever the ninja stands, until it is right of x = X
                              (a jump pressed in the air is lost; this one takes off at the next landing)
  {"grounded": true, "above": Y}   ... standing on something higher than y = Y
  {"walled": true}            step until the ninja grips a wall
  {"tap": CONTROL}            press CONTROL for two frames (a press spanning no physics step is lost)
  {"press": CONTROL} / {"release": CONTROL}
  {"await": NAME, ...}        step until the level object named NAME (the first match of its name;
                              "Name/Child" for a child of it) is in a state:
                                "active": B                   the object is (not) active
                                "component": C, "field": F,   a field of one of its components
                                "index": I (of a vector),     equals V, or lies at or above /
                                "equals": V | "min": A | "max": B   at or below a number
  {"fight": CLASS}            fight the boss of that component class to its death (tools/boss_fight.py:
                              it reads the fight and answers with the controls only)

A step may name the "segment" of the level it begins, for the messages of a stuck run.

After the last step the runner waits for the finish board, or, when the route names an "end"
(a component class, as the end story's "CotTruyenEnd"), for a scene that has it. Every wait has a frame limit: a route
that gets stuck fails with the step, the frame and the ninja's place. A death fails the route too.

Run: python3 tools/replay_route.py --exe build/asan/bamboo-ninja truc2 [more levels...]
     (exit code 0 when every route reached its finish board; one JSON line per level on stdout)
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boss_fight  # noqa: E402
TAP_FRAMES = 2
WAIT_LIMIT = 1200        # frames one positional step may take (20 s of game time)
FINISH_POLL = 10         # frames between two looks for the board
FINISH_LIMIT = 900       # frames from the last step to the finish board
RUN_SPAN = 0.25          # world units the ninja may cover in a frame (it runs about 0.14)
MAX_BATCH = 12           # frames stepped at once on the way to a mark
HOP_LIMIT = 8            # jumps a "hop" step may take
NINJA_PATHS = ("NinjaPlayer", "NINJA_PlatformRoot/NinjaPlayer")


class Stuck(Exception):
    pass


class Driver:
    def __init__(self, exe, content, data_dir, seed):
        cmd = [exe, "--headless", "--automation", "--seed", str(seed), "--data-dir", data_dir]
        if content:
            cmd += ["--content", content]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, env=env, bufsize=1)
        self.frame = 0
        self.time = 0.0  # game time after the last step
        self.path = NINJA_PATHS[0]
        self.paths = {}  # level object name -> its path, found once

    def ask(self, **cmd):
        self.proc.stdin.write(json.dumps(cmd) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise Stuck(f"the driver stopped answering at {cmd}")
        return json.loads(line)

    def must(self, **cmd):
        a = self.ask(**cmd)
        if not a.get("ok"):
            raise Stuck(f"{cmd} -> {a.get('error')}")
        return a

    def step(self, n=1):
        a = self.must(cmd="step", frames=n)
        self.frame, self.time = a["frame"], a["time"]

    def ninja(self, component, field):
        for p in (self.path,) + NINJA_PATHS:
            a = self.ask(cmd="get", object=p, component=component, field=field)
            if a.get("ok"):
                self.path = p
                return a["value"]
        raise Stuck("no ninja in the scene")

    def pos(self):
        return self.ninja("Transform", "position")

    def object_path(self, name):
        """The path of the level object `name` ("Name/Child": a child of the object named Name)."""
        if name not in self.paths:
            head, _, rest = name.partition("/")
            found = self.must(cmd="find", name=head)["paths"]
            if not found:
                raise Stuck(f"no object named {head!r} in the level")
            self.paths[name] = found[0] + ("/" + rest if rest else "")
        return self.paths[name]

    def state_holds(self, s):
        """Whether the object of an "await" step is in the state the step asks for."""
        path = self.object_path(s["await"])
        if "active" in s:
            parent = path.rpartition("/")[0]
            objs = self.must(cmd="objects", **({"under": parent} if parent else {}))["objects"]
            return any(o["path"] == path and o.get("active", False) == s["active"] for o in objs)
        value = self.must(cmd="get", object=path, component=s["component"], field=s["field"])["value"]
        if "index" in s:
            value = value[s["index"]]
        if "equals" in s:
            return value == s["equals"]
        return s.get("min", value) <= value <= s.get("max", value)

    def finished(self):
        canvas = self.must(cmd="get", object="MainEventLog", component="MainEventsLog", field="FinishCavas")["value"]
        if not isinstance(canvas, str):
            return False
        objs = self.must(cmd="objects", under=canvas)["objects"]
        return bool(objs) and objs[0].get("active", False)

    def close(self):
        try:
            self.ask(cmd="quit")
        except (Stuck, BrokenPipeError, OSError):
            pass
        self.proc.wait(timeout=30)


def run_to(drv, x, what, until):
    """Steps until the ninja is at x: many frames at a time while it is far (inputs do not change
    meanwhile, so this is the same run as frame by frame), one at a time near the mark."""
    start = drv.frame
    while drv.frame - start < WAIT_LIMIT:
        gap = x - drv.pos()[0]
        if gap <= RUN_SPAN * 2:
            break
        if drv.ninja("NinjaMovementScript", "isDieing"):
            break  # until() below reports it
        drv.step(max(1, min(MAX_BATCH, int(gap / RUN_SPAN))))
    until(lambda: drv.pos()[0] >= x, what)


def tap(drv, control):
    drv.must(cmd="press", control=control)
    drv.step(TAP_FRAMES)
    drv.must(cmd="release", control=control)


def run_route(drv, level, route):
    """Plays `route` in `level`; returns the facts of the run (raises Stuck when it fails)."""
    drv.must(cmd="load", scene=level)
    facts = {"level": level, "coins_start": drv.must(cmd="get", object="MainEventLog", component="MainEventsLog",
                                                      field="coin")["value"]}

    def until(cond, what, limit=WAIT_LIMIT):
        for _ in range(limit):
            if drv.ninja("NinjaMovementScript", "isDieing"):
                x, y = drv.pos()[:2]
                raise Stuck(f"the ninja died while waiting for {what} (frame {drv.frame}, at {x:.1f}, {y:.1f})")
            if cond():
                return
            drv.step()
        x, y = drv.pos()[:2]
        raise Stuck(f"{what}: not after {limit} frames (frame {drv.frame}, ninja at {x:.1f}, {y:.1f})")

    segment = "the start"
    for i, s in enumerate(route["steps"]):
        segment = s.get("segment", segment)
        i = f"{i} ({segment})"
        if "wait" in s:
            drv.step(int(s["wait"]))
        elif "x" in s:
            run_to(drv, s["x"], f"step {i}: reach x {s['x']}", until)
        elif "grounded" in s:
            above = s.get("above", -1e9)
            until(lambda: drv.ninja("NinjaMovementScript", "IsGrounded") and drv.pos()[1] > above, f"step {i}: land")
        elif "walled" in s:
            until(lambda: drv.ninja("NinjaMovementScript", "WallTouch"), f"step {i}: grip the wall")
        elif "await" in s:
            until(lambda: drv.state_holds(s), f"step {i}: {s['await']} {dict((k, v) for k, v in s.items() if k not in ('await', 'segment'))}")
        elif "hop" in s:
            hops = 0
            while drv.pos()[0] < s["hop"]:
                if hops > HOP_LIMIT:
                    raise Stuck(f"step {i}: {hops} jumps did not pass x {s['hop']} (frame {drv.frame})")
                if drv.ninja("NinjaMovementScript", "IsGrounded"):
                    tap(drv, "jump")
                    hops += 1
                until(lambda: True, f"step {i}: hop")  # fails on a death
                drv.step()
        elif "tap" in s:
            tap(drv, s["tap"])
        elif "press" in s:
            drv.must(cmd="press", control=s["press"])
        elif "release" in s:
            drv.must(cmd="release", control=s["release"])
        elif "fight" in s:
            try:
                facts["fight"] = boss_fight.BossFight(drv, s["fight"]).run()
            except boss_fight.Lost as e:
                raise Stuck(f"step {i}: {e}")
        else:
            raise Stuck(f"step {i}: unknown step {s}")
    end = route.get("end")
    done = (lambda: bool(drv.must(cmd="find", component=end)["paths"])) if end else drv.finished
    what = f"a scene with {end}" if end else "the finish board"
    for _ in range(0, FINISH_LIMIT, FINISH_POLL):  # the board comes up after a fade: look now and then
        if done():
            break
        drv.step(FINISH_POLL)
    if end:
        if not done():
            raise Stuck(f"{what}: not after {FINISH_LIMIT} frames (frame {drv.frame})")
        facts.update(frames=drv.frame, seconds=round(drv.frame / 60, 1), ended=end)
        return facts
    until(drv.finished, what, FINISH_POLL)
    log = drv.must(cmd="get", object="MainEventLog", component="MainEventsLog", field="coin")["value"]
    scrolls = drv.must(cmd="get", object="MainEventLog", component="MainEventsLog", field="newScroll")["value"]
    facts.update(frames=drv.frame, seconds=round(drv.frame / 60, 1), coins_end=log, scrolls=scrolls)
    return facts


def load_route(level, content):
    path = os.path.join(content, "levels", level + ".route.json")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def replay(exe, level, content=None, seed=7):
    content_dir = content or os.path.join(ROOT, "content")
    route = load_route(level, content_dir)
    data = tempfile.mkdtemp(prefix=f"bn-route-{level}-")
    drv = Driver(exe, content_dir, data, seed)
    try:
        return run_route(drv, level, route)
    except Stuck:
        shots = os.environ.get("BN_ROUTE_SHOTS")  # a picture of where a failing route got stuck
        if shots:
            drv.ask(cmd="screenshot", path=os.path.join(os.path.abspath(shots), level + "_stuck.png"))
        raise
    finally:
        drv.close()
        shutil.rmtree(data, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--content")
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("levels", nargs="+")
    args = ap.parse_args()
    bad = 0
    for level in args.levels:
        try:
            print(json.dumps(replay(args.exe, level, args.content, args.seed)), flush=True)
        except Stuck as e:
            print(json.dumps({"level": level, "failure": str(e)}), flush=True)
            bad += 1
        except FileNotFoundError as e:
            print(json.dumps({"level": level, "failure": f"no route: {e}"}), flush=True)
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
