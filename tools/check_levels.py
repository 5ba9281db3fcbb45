#!/usr/bin/env python3
"""Lints the level maps of the catalogue (content/levels/<level>.tmj of every level scene):

  - a start (the "NinjaStartPosition" marker) and a finish gate (an object of type "Finish");
  - three scrolls (a boss level, one with a "BossArena", ends at its boss: no gate, no scrolls);
  - no object outside the map;
  - every custom property "Class.field" (or "child/path:Class.field") names a registered component
    class and one of its fields (fields of base classes count);
  - no opponent's border marker behind a wall: the row the opponent walks on is free of solid
    tiles between it and each of its borders.

Run: python3 tools/check_levels.py [--content DIR] [maps...]   (exit code 1 with one line per fault)
     python3 tools/check_levels.py --self-test                 (breaks a copy of truc1 each way)
"""
import argparse
import copy
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import progress  # noqa: E402

LEVELS = set(progress.catalogue())  # the scenes of the catalogue levels
SCROLLS = 3
BOSS_ARENA = "BossArena"


def registry(src=os.path.join(ROOT, "src")):
    """Component class -> its fields, from the BN_REGISTER blocks, with base classes folded in."""
    fields, bases = {}, {}
    for path in glob.glob(os.path.join(src, "**", "*.*"), recursive=True):
        if not path.endswith((".cpp", ".h")):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in re.finditer(r"\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:[\w:]+::)?(\w+)", text):
            bases[m.group(1)] = m.group(2)
        parts = re.split(r"BN_REGISTER\((\w+)\)", text)
        for name, body in zip(parts[1::2], parts[2::2]):
            fields.setdefault(name, set()).update(re.findall(r"\.field\(\s*\"(\w+)\"", body))
    out = {}
    for name in fields:
        seen, cls, acc = set(), name, set()
        while cls and cls not in seen:
            seen.add(cls)
            acc |= fields.get(cls, set())
            cls = bases.get(cls)
        out[name] = acc
    return out


def solid_at(ground, width, col, row):
    return 0 <= col < width and ground[row * width + col] != 0


def check_map(name, doc, known):
    faults = []
    width, height, tw, th = doc["width"], doc["height"], doc["tilewidth"], doc["tileheight"]
    layers = {la["name"]: la for la in doc["layers"]}
    ground = layers.get("Ground", {}).get("data", [0] * width * height)
    objs = [o for la in doc["layers"] if la["type"] == "objectgroup" for o in la["objects"]]
    by_id = {o["id"]: o for o in objs}
    if not any(o.get("name") == "NinjaStartPosition" for o in objs):
        faults.append("no start (NinjaStartPosition)")
    # A boss level ends when its boss falls in the arena: it has no gate and no scrolls.
    boss = any(o.get("type") == BOSS_ARENA for o in objs)
    if not boss and not any(o.get("type") == "Finish" for o in objs):
        faults.append("no finish gate (an object of type Finish)")
    scrolls = sum(1 for o in objs if o.get("type") == "scroll")
    if not boss and scrolls != SCROLLS:
        faults.append(f"{scrolls} scrolls, expected {SCROLLS}")
    for o in objs:
        label = f"object {o.get('name') or o['id']}"
        if not (0 <= o["x"] <= width * tw and 0 <= o["y"] <= height * th
                and o["x"] + o.get("width", 0) <= width * tw and o["y"] + o.get("height", 0) <= height * th):
            faults.append(f"{label} at ({o['x']}, {o['y']}) is outside the map")
        for p in o.get("properties", []):
            key = p["name"].split(":")[-1]
            cls, _, field = key.rpartition(".")
            if cls not in known:
                faults.append(f"{label}: property {p['name']}: no component class {cls!r}")
            elif field not in known[cls]:
                faults.append(f"{label}: property {p['name']}: {cls} has no field {field!r}")
            elif p.get("type") == "object" and o.get("type") and str(field).startswith(("boder", "outL", "Move")):
                border = by_id.get(p["value"])
                if border is None:
                    faults.append(f"{label}: property {p['name']}: no object with id {p['value']}")
                    continue
                row = int(o["y"] // th) - 1  # the row the opponent stands in
                a, b = sorted((int(o["x"] // tw), int(border["x"] // tw)))
                wall = [c for c in range(a, b + 1) if 0 <= row < height and solid_at(ground, width, c, row)]
                if wall:
                    faults.append(f"{label}: border {p['name']} crosses a wall at column {wall[0]}")
    return [f"{name}: {f}" for f in faults]


def level_maps(content):
    out = []
    with open(os.path.join(content, "build.json"), encoding="utf-8") as f:
        scenes = json.load(f)["scenes"]
    for s in scenes:
        if s not in LEVELS:
            continue
        with open(os.path.join(content, "scenes", s + ".json"), encoding="utf-8") as f:
            scene = json.load(f)
        if "map" in scene:
            out.append((s, os.path.join(content, scene["map"])))
    return out


def self_test(known):
    with open(os.path.join(ROOT, "content", "levels", "truc1.tmj"), encoding="utf-8") as f:
        good = json.load(f)
    assert check_map("truc1", good, known) == [], check_map("truc1", good, known)

    def objects(doc):
        return [o for la in doc["layers"] if la["type"] == "objectgroup" for o in la["objects"]]

    def drop(pred):
        def f(doc):
            for la in doc["layers"]:
                if la["type"] == "objectgroup":
                    la["objects"] = [o for o in la["objects"] if not pred(o)]
        return f

    def outside(doc):
        objects(doc)[0]["x"] = -64

    def bad_prop(doc):
        next(o for o in objects(doc) if o.get("properties"))["properties"][0]["name"] = "LinhCamKiem.speeed"

    def bad_class(doc):
        next(o for o in objects(doc) if o.get("properties"))["properties"][0]["name"] = "Nobody.hp"

    def walled(doc):
        la = next(la for la in doc["layers"] if la["name"] == "Ground")
        soldier = next(o for o in objects(doc) if o.get("type") == "LinhCamKiem")
        col, row = int(soldier["x"] // 64) + 1, int(soldier["y"] // 64) - 1
        la["data"][row * doc["width"] + col] = 5

    cases = [
        (drop(lambda o: o.get("name") == "NinjaStartPosition"), "no start"),
        (drop(lambda o: o.get("type") == "Finish"), "no finish gate"),
        (drop(lambda o: o.get("type") == "scroll" and o["x"] > 1000), "scrolls, expected 3"),
        (outside, "is outside the map"),
        (bad_prop, "has no field 'speeed'"),
        (bad_class, "no component class 'Nobody'"),
        (walled, "crosses a wall"),
    ]
    bad = 0
    for mutate, expected in cases:
        doc = copy.deepcopy(good)
        mutate(doc)
        faults = check_map("truc1", doc, known)
        if not any(expected in f for f in faults):
            print(f"self-test: expected a fault with {expected!r}, got {faults}")
            bad += 1
    print("self-test: every fault is reported" if not bad else f"self-test: {bad} faults missed")
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--self-test", action="store_true")
    ap.add_argument("maps", nargs="*")
    args = ap.parse_args()
    known = registry()
    if args.self_test:
        return self_test(known)
    maps = [(os.path.splitext(os.path.basename(m))[0], m) for m in args.maps] or level_maps(args.content)
    faults = []
    for name, path in maps:
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, json.JSONDecodeError) as e:
            faults.append(f"{name}: cannot read {path}: {e}")
            continue
        faults += check_map(name, doc, known)
    for f in faults:
        print(f)
    print(f"{len(maps)} maps checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
