#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Saves under fire: runs the game headless, changes and saves both preference stores in a loop,
and kills it with SIGKILL at random moments. After every kill both files must hold the last
acknowledged save or the one in flight (never torn, never lost, nothing moved aside as corrupt).

  tools/saves_under_fire.py --exe build/release/bamboo-ninja --kills 300
  tools/saves_under_fire.py --exe ... --kills 20 --full-disk     (also the tiny-filesystem run)

--full-disk mounts a tiny tmpfs as the data folder (root only; otherwise a small loop of writes
onto a full filesystem image is not possible and the run says it skipped). Saves that do not fit
must fail with a logged error while the previous files stay whole.
Exit status 0 when every check held; 1 with a description of the first broken one.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

BLOB_UNIT = "0123456789abcdef"
SCENE = "sandbox"


def blob_for(gen, size):
    """A value whose every part names its generation, so a torn mix of two saves shows."""
    unit = f"<{gen}:{BLOB_UNIT}>"
    return (unit * (size // len(unit) + 1))[:size]


class Game:
    """One automation process; answers are read on a thread so the killer never waits on a pipe."""

    def __init__(self, exe, data_dir, seed):
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=0"))
        self.proc = subprocess.Popen(
            [exe, "--headless", "--automation", "--scene", SCENE, "--seed", str(seed), "--data-dir", data_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1, env=env)
        self.answers = {}
        self.stderr = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_err, daemon=True).start()
        self.next_id = 0

    def _read(self):
        for line in self.proc.stdout:
            try:
                a = json.loads(line)
            except ValueError:
                continue
            with self.cond:
                self.answers[a.get("id")] = a
                self.cond.notify_all()

    def _read_err(self):
        for line in self.proc.stderr:
            self.stderr.append(line.rstrip("\n"))

    def send(self, cmd):
        self.next_id += 1
        cmd = dict(cmd, id=self.next_id)
        try:
            self.proc.stdin.write(json.dumps(cmd) + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            return None
        return self.next_id

    def wait(self, ident, timeout=60):
        deadline = time.time() + timeout
        with self.cond:
            while ident not in self.answers:
                left = deadline - time.time()
                if left <= 0 or self.proc.poll() is not None and ident not in self.answers:
                    return None
                self.cond.wait(min(left, 0.2))
            return self.answers[ident]

    def kill(self):
        try:
            self.proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()


def saved_generations(exe, data_dir):
    """Reads both stores back through the save tool: (engine gen, engine blob, framework gen, blob)."""
    def tool(*words):
        r = subprocess.run([exe, "prefs", *words, "--data-dir", data_dir], capture_output=True, text=True,
                           env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        return r.returncode, r.stdout.strip(), r.stderr.strip()
    out = []
    for framework in (False, True):
        extra = ["--framework"] if framework else []
        vals = []
        for key in ("gen", "blob"):
            code, text, err = tool("get", key, *extra)
            vals.append(text.split("\t", 1)[1] if code == 0 and "\t" in text else None)
        out.extend(vals)
    return out


def check_files(exe, data_dir, acked, in_flight, where):
    """acked: per store the last acknowledged generation (-1: none yet). Returns the generations on
    disk per store, or an error text."""
    names = os.listdir(data_dir)
    bad = [n for n in names if ".corrupt-" in n]
    if bad:
        return f"{where}: a store was moved aside as unreadable: {bad}"
    eg, eb, fg, fb = saved_generations(exe, data_dir)
    found = {}
    for label, gen, blob in (("engine", eg, eb), ("framework", fg, fb)):
        if gen is None:
            if acked[label] < 0:
                found[label] = -1
                continue
            return f"{where}: the {label} store lost generation {acked[label]} (no value)"
        g = int(gen)
        if g not in (acked[label], in_flight):
            return f"{where}: the {label} store holds generation {g}, expected {acked[label]} or {in_flight}"
        if not blob or blob != blob_for(g, len(blob)):
            return f"{where}: the {label} store is torn (generation {g} beside a blob of another save)"
        found[label] = g
    return found


def fire(exe, data_dir, kills, seed, log):
    rnd = random.Random(seed)
    acked = {"engine": -1, "framework": -1}
    gen = 0
    for k in range(kills):
        game = Game(exe, data_dir, seed + k)
        first = game.send({"cmd": "step", "frames": 1})
        if game.wait(first, timeout=120) is None:
            game.kill()
            return f"kill {k}: the game did not start: {game.stderr[-5:]}"
        # Kill somewhere within the next few saves, at a random moment.
        kill_at = time.time() + rnd.uniform(0.0, 0.25)
        while True:
            gen += 1
            size = rnd.choice((100, 5000, 60000))
            ids = [game.send({"cmd": "prefs.set", "key": "gen", "value": gen}),
                   game.send({"cmd": "prefs.set", "key": "blob", "value": blob_for(gen, size)}),
                   game.send({"cmd": "kesto.set", "key": "gen", "value": gen}),
                   game.send({"cmd": "kesto.set", "key": "blob", "value": blob_for(gen, size)}),
                   game.send({"cmd": "step", "frames": rnd.randint(0, 3)}),
                   game.send({"cmd": "prefs.save"}),
                   game.send({"cmd": "kesto.flush"})]
            if time.time() >= kill_at:
                break
            answers = [game.wait(i) for i in ids]
            if any(a is None for a in answers):
                game.kill()
                return f"kill {k}: the game stopped answering at generation {gen}: {game.stderr[-5:]}"
            if not all(a.get("ok") for a in answers):
                game.kill()
                return f"kill {k}: a save failed: {[a for a in answers if not a.get('ok')]}"
            acked = {"engine": gen, "framework": gen}
        game.kill()
        found = check_files(exe, data_dir, acked, gen, f"kill {k + 1}")
        if isinstance(found, str):
            return found
        acked = found  # what is on disk now is the baseline of the next round
        log(f"kill {k + 1}/{kills}: engine store at generation {found['engine']}, framework file at {found['framework']}")
    return None


def full_disk(exe, work, log):
    """Saves onto a tiny filesystem: the ones that do not fit fail, are logged, and keep the old files."""
    mnt = os.path.join(work, "tiny")
    os.makedirs(mnt)
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=96k", "tmpfs", mnt], capture_output=True, text=True)
    if r.returncode != 0:
        log(f"full disk: skipped (cannot mount a tmpfs: {r.stderr.strip()})")
        return None
    try:
        game = Game(exe, mnt, 7)
        small = [game.send({"cmd": "prefs.set", "key": "gen", "value": 1}),
                 game.send({"cmd": "prefs.set", "key": "blob", "value": blob_for(1, 1000)}),
                 game.send({"cmd": "kesto.set", "key": "gen", "value": 1}),
                 game.send({"cmd": "kesto.set", "key": "blob", "value": blob_for(1, 1000)}),
                 game.send({"cmd": "prefs.save"}), game.send({"cmd": "kesto.flush"})]
        if not all((game.wait(i) or {}).get("ok") for i in small):
            game.kill()
            return f"full disk: the small save failed: {game.stderr[-5:]}"
        # 200 KB values: neither store's temporary fits.
        big = [game.send({"cmd": "prefs.set", "key": "gen", "value": 2}),
               game.send({"cmd": "prefs.set", "key": "blob", "value": blob_for(2, 200000)}),
               game.send({"cmd": "kesto.set", "key": "gen", "value": 2}),
               game.send({"cmd": "kesto.set", "key": "blob", "value": blob_for(2, 200000)})]
        save = game.send({"cmd": "prefs.save"})
        flush = game.send({"cmd": "kesto.flush"})
        quit_ = game.send({"cmd": "quit"})
        answers = [game.wait(i) for i in big + [save, flush, quit_]]
        game.proc.wait(timeout=60)
        if any(a is None for a in answers):
            return f"full disk: the game stopped answering: {game.stderr[-5:]}"
        for name, a in (("prefs.save", answers[4]), ("kesto.flush", answers[5])):
            if a.get("ok"):
                return f"full disk: {name} reported success on a full filesystem"
        logged = [line for line in game.stderr if "prefs.json" in line or "PlayerPrefs" in line or "Flush" in line]
        if len(logged) < 2:
            return f"full disk: the failed saves were not both logged: {game.stderr[-10:]}"
        leftovers = [n for n in os.listdir(mnt) if n.endswith(".tmp") or ".tmp" in n]
        if leftovers:
            return f"full disk: temporaries left behind: {leftovers}"
        found = check_files(exe, mnt, {"engine": 1, "framework": 1}, 1, "full disk")
        if isinstance(found, str):
            return found
        log(f"full disk: both saves failed and were logged ({len(logged)} lines); the old files are intact")
        return None
    finally:
        subprocess.run(["umount", "-l", mnt], capture_output=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", required=True)
    ap.add_argument("--kills", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--full-disk", action="store_true")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()
    log = (lambda m: None) if a.quiet else (lambda m: print(m, flush=True))
    work = tempfile.mkdtemp(prefix="bn-fire-")
    try:
        data = os.path.join(work, "data")
        os.makedirs(data)
        err = fire(a.exe, data, a.kills, a.seed, log)
        if not err and a.full_disk:
            err = full_disk(a.exe, work, log)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if err:
        print("FAILED: " + err, file=sys.stderr)
        return 1
    print(f"ok: {a.kills} kills, both stores always held a whole save")
    return 0


if __name__ == "__main__":
    sys.exit(main())
