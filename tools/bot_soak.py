#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Headless bot soak: a bot plays the levels through the automation driver (random held controls,
touches, saves, level reloads) for a given length of game time, then quits. Run it on the asan
build and LeakSanitizer reports anything the run leaked when the process exits.

  tools/bot_soak.py --exe build/asan/bamboo-ninja --minutes 10
Exit status: 0 when the run finished and quit cleanly (no leak, no sanitizer report), else 1.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

CONTROLS = ["left", "right", "jump", "shuriken", "dash", "transform", "check"]
LEVELS = ["sandbox", "truc1"]
FRAMES_PER_MINUTE = 60 * 60


def bot_commands(minutes, seed):
    rnd = random.Random(seed)
    total = int(minutes * FRAMES_PER_MINUTE)
    frames = 0
    held = set()
    yield {"cmd": "load", "scene": rnd.choice(LEVELS)}
    while frames < total:
        r = rnd.random()
        if r < 0.02:
            held.clear()
            yield {"cmd": "load", "scene": rnd.choice(LEVELS)}
        elif r < 0.05:
            yield {"cmd": "prefs.set", "key": "soak", "value": frames}
            yield {"cmd": "prefs.save"}
            yield {"cmd": "kesto.set", "key": "soak", "value": frames}
            yield {"cmd": "kesto.flush"}
        elif r < 0.10:
            x, y = rnd.uniform(0, 1280), rnd.uniform(0, 720)
            yield {"cmd": "touch", "phase": "began", "index": 0, "x": x, "y": y}
            yield {"cmd": "step", "frames": rnd.randint(1, 20)}
            yield {"cmd": "touch", "phase": "ended", "index": 0, "x": x, "y": y}
        else:
            c = rnd.choice(CONTROLS)
            if c in held:
                held.discard(c)
                yield {"cmd": "release", "control": c}
            else:
                held.add(c)
                yield {"cmd": "press", "control": c}
        n = rnd.randint(1, 40)
        frames += n
        yield {"cmd": "step", "frames": n}
    yield {"cmd": "quit", "code": 0}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True)
    ap.add_argument("--minutes", type=float, default=10, help="game time the bot plays")
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="bn-soak-") as data:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=23")
        script = "".join(json.dumps(c) + "\n" for c in bot_commands(a.minutes, a.seed))
        r = subprocess.run([a.exe, "--headless", "--automation", "--seed", str(a.seed), "--data-dir", data],
                           input=script, capture_output=True, text=True, env=env)
    answers = [json.loads(line) for line in r.stdout.splitlines() if line.strip()]
    failed = [x for x in answers if not x.get("ok")]
    reports = [line for line in r.stderr.splitlines() if "Sanitizer" in line or "SUMMARY" in line]
    if r.returncode != 0 or reports:
        print(f"FAILED: exit {r.returncode}", file=sys.stderr)
        print("\n".join(r.stderr.splitlines()[-40:]), file=sys.stderr)
        return 1
    print(f"ok: {a.minutes} game minutes, {len(answers)} commands ({len(failed)} refused), no leak reported")
    return 0


if __name__ == "__main__":
    sys.exit(main())
