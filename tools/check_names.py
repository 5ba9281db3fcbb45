#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Resolves every name the content passes to code, before the game runs, against the class registry
(the BN_REGISTER blocks of src/: classes, fields, operations, base classes folded in):

  - scenes and prefabs: each component's "class" is a registered class;
  - each UI call ("onClick", "onPress", "onRelease", "onValueChanged", "onCancel": "Target/Path.Method(arg)")
    names an operation some class registers, and, when its target is an object of the same file,
    an operation of one of that object's components (a prefab instance's from its prefab);
  - every prefab instance names a prefab file;
  - animators: each event's "function" is an operation some class registers, and each Animator's
    "controller" names an animator file;
  - maps: each object type names a prefab, and each "Class.field" property a registered class.

Every name that resolves to nothing is printed with its file and object path; exit code 1 then.
A name reached only at run time (a message a component sends by code) is the code's to keep right.

Run: python3 tools/check_names.py [--content DIR] [--src DIR]
     python3 tools/check_names.py --self-test     (renames a handler, an event and a call target)
"""
import argparse
import copy
import glob
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CALL_FIELDS = ("onClick", "onPress", "onRelease", "onValueChanged", "onCancel")
CALL = re.compile(r"^\s*(?P<target>[^()]+)\.(?P<method>\w+)\s*(?:\(.*\))?\s*$")


def registry(src):
    """Class name -> {"fields": set, "methods": set}, each with its base classes' names folded in."""
    own, bases = {}, {}
    for path in glob.glob(os.path.join(src, "**", "*.*"), recursive=True):
        if not path.endswith((".cpp", ".h")):
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in re.finditer(r"BN_COMPONENT\(\s*(\w+)\s*,\s*(?:[\w:]+::)?(\w+)\s*\)", text):
            bases[m.group(1)] = m.group(2)
        parts = re.split(r"BN_REGISTER\((\w+)\)", text)
        for name, body in zip(parts[1::2], parts[2::2]):
            entry = own.setdefault(name, {"fields": set(), "methods": set()})
            entry["fields"].update(re.findall(r"\.field\(\s*\"(\w+)\"", body))
            entry["methods"].update(re.findall(r"\.method\(\s*\"(\w+)\"", body))
    out = {}
    for name in own:
        seen, cls, acc = set(), name, {"fields": set(), "methods": set()}
        while cls and cls not in seen:
            seen.add(cls)
            for k in acc:
                acc[k] |= own.get(cls, {}).get(k, set())
            cls = bases.get(cls)
        out[name] = acc
    return out


def all_methods(reg):
    return set().union(*(c["methods"] for c in reg.values())) if reg else set()


def animator_events(doc):
    """(state, function) of every event of an animator controller."""
    for state, body in (doc.get("states") or {}).items():
        for e in body.get("events", []) or []:
            if isinstance(e, dict) and isinstance(e.get("function"), str):
                yield state, e["function"]


def walk(obj, path):
    """(object path, object) of an object and every child below it."""
    yield path, obj
    for child in obj.get("children", []) or []:
        yield from walk(child, f"{path}/{child.get('name', '?')}")


def roots_of(doc):
    """The top objects of a scene ("objects") or the prefab itself."""
    if "objects" in doc:
        return [(o.get("name", "?"), o) for o in doc["objects"]]
    return [(doc.get("name", "?"), doc)]


PREFABS = {}  # content path -> prefab document, for the objects that are prefab instances


def object_methods(obj, reg, seen=()):
    """The operations of an object's components, a prefab instance's from its prefab too."""
    out = set().union(*(reg.get(c.get("class"), {}).get("methods", set()) for c in obj.get("components", []) or []))
    prefab = PREFABS.get(obj.get("prefab")) if isinstance(obj.get("prefab"), str) else None
    if prefab is not None and obj["prefab"] not in seen:
        out |= object_methods(prefab, reg, seen + (obj["prefab"],))
    return out


def check_tree(label, doc, reg, animators):
    """Faults of one scene or prefab file."""
    faults, every = [], all_methods(reg)
    objects = {}
    for root_path, root in roots_of(doc):
        for path, obj in walk(root, root_path):
            objects[path] = obj
    for path, obj in objects.items():
        if isinstance(obj.get("prefab"), str) and obj["prefab"] not in PREFABS:
            faults.append(f"{label}: {path}: prefab {obj['prefab']!r} is no prefab file")
        for comp in obj.get("components", []) or []:
            cls = comp.get("class")
            if cls not in reg:
                faults.append(f"{label}: {path}: no registered component class {cls!r}")
                continue
            for fld in CALL_FIELDS:
                for call in comp.get(fld, []) or []:
                    faults += check_call(label, path, cls, fld, call, every, objects, reg)
            if cls == "Animator" and isinstance(comp.get("controller"), str):
                if controller_path(comp["controller"]) not in animators:
                    faults.append(f"{label}: {path}: Animator controller {comp['controller']!r} is no animator file")
    return faults


def controller_path(name):
    """The animator file a controller name loads (as the Animator does): a bare name is animators/<name>.json."""
    return name if name.endswith(".json") else f"animators/{name}.json"


def check_call(label, path, cls, fld, call, every, objects, reg):
    m = CALL.match(call) if isinstance(call, str) else None
    if not m:
        return [f"{label}: {path}: {cls}.{fld} call {call!r} is not Target.Method(arg)"]
    target, method = m.group("target").strip(), m.group("method")
    if method not in every:
        return [f"{label}: {path}: {cls}.{fld} call {call!r}: no class registers an operation {method!r}"]
    obj = objects.get(target)
    if obj is not None and method not in object_methods(obj, reg):
        return [f"{label}: {path}: {cls}.{fld} call {call!r}: no component of {target} has {method!r}"]
    return []


def check_map(label, doc, reg, prefabs):
    faults = []
    for layer in doc.get("layers", []):
        for o in layer.get("objects", []) or []:
            name = o.get("name") or o.get("id")
            if o.get("type") and o["type"] not in prefabs:
                faults.append(f"{label}: object {name}: type {o['type']!r} names no prefab")
            for p in o.get("properties", []) or []:
                cls = p["name"].split(":")[-1].rpartition(".")[0]
                if cls and cls not in reg:
                    faults.append(f"{label}: object {name}: property {p['name']}: no registered class {cls!r}")
    return faults


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def read_content(content):
    """{"animators": {path: doc}, "trees": {path: doc}, "maps": {path: doc}}, paths relative to content."""
    out = {"animators": {}, "trees": {}, "maps": {}}
    for kind, pattern in (("animators", "animators/*.json"), ("trees", "scenes/*.json"), ("trees", "prefabs/*.json"),
                          ("maps", "levels/*.tmj")):
        for path in sorted(glob.glob(os.path.join(content, pattern))):
            out[kind][os.path.relpath(path, content)] = load(path)
    return out


def check(files, reg):
    faults, every = [], all_methods(reg)
    PREFABS.clear()
    PREFABS.update({p: d for p, d in files["trees"].items() if p.startswith("prefabs/")})
    animators = {}
    for label, doc in files["animators"].items():
        animators[label] = list(animator_events(doc))
        for state, fn in animators[label]:
            if fn not in every:
                faults.append(f"{label}: state {state}: event {fn!r}: no class registers an operation of that name")
    for label, doc in files["trees"].items():
        faults += check_tree(label, doc, reg, animators)
    prefabs = {os.path.splitext(os.path.basename(p))[0] for p in files["trees"] if p.startswith("prefabs")}
    for label, doc in files["maps"].items():
        faults += check_map(label, doc, reg, prefabs)
    return faults


def self_test(files, reg):
    """Each rename of a handler, an event or a call target is reported, naming its file and object."""
    assert check(files, reg) == [], check(files, reg)

    def renamed_handler(f, r):
        for c in r.values():
            if "Chem" in c["methods"]:
                c["methods"].discard("Chem")
                c["methods"].add("ChemManh")

    def renamed_event(f, r):
        f["animators"]["animators/linh_kiem.json"]["states"]["Strike"]["events"][0]["function"] = "Chemm"

    def renamed_controller(f, r):
        f["trees"]["prefabs/LinhCamKiem.json"]["children"][0]["components"][1]["controller"] = "animators/linh_kiemm.json"

    def renamed_call(f, r):
        button = next(c for rp, root in roots_of(f["trees"]["scenes/Select.json"]) for _, o in walk(root, rp)
                      for c in o.get("components", []) if "CanvasMain.PlayContinue" in c.get("onClick", []))
        button["onClick"][0] = button["onClick"][0].replace("PlayContinue", "PlayContinu")

    def unknown_class(f, r):
        f["trees"]["prefabs/LinhCamKiem.json"]["components"][2]["class"] = "LinhCamKiemm"

    cases = [
        (renamed_handler, "animators/linh_kiem.json: state Strike: event 'Chem'"),
        (renamed_event, "animators/linh_kiem.json: state Strike: event 'Chemm'"),
        (renamed_controller, "prefabs/LinhCamKiem.json: LinhCamKiem/Visual: Animator controller"),
        (renamed_call, "'CanvasMain.PlayContinu': no class registers an operation 'PlayContinu'"),
        (unknown_class, "prefabs/LinhCamKiem.json: LinhCamKiem: no registered component class 'LinhCamKiemm'"),
    ]
    bad = 0
    for mutate, expected in cases:
        f, r = copy.deepcopy(files), copy.deepcopy(reg)
        mutate(f, r)
        faults = check(f, r)
        if not any(expected in x for x in faults):
            print(f"self-test: expected a fault with {expected!r}, got {faults}")
            bad += 1
    print("self-test: every rename is reported" if not bad else f"self-test: {bad} renames missed")
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--src", default=os.path.join(ROOT, "src"))
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    reg = registry(args.src)
    try:
        files = read_content(args.content)
    except (OSError, json.JSONDecodeError) as e:
        print(f"check_names: cannot read the content: {e}")
        return 2
    if args.self_test:
        return self_test(files, reg)
    faults = check(files, reg)
    for f in faults:
        print(f)
    counts = ", ".join(f"{len(v)} {k}" for k, v in files.items())
    print(f"names checked in {counts}: {len(faults)} unresolved")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
