#!/usr/bin/env python3
"""Writes docs/levels.md: per level of the catalogue its length, opponents, traps, scrolls, coins
on offer, and the reference route's time and take (replayed through the game's automation driver),
with a thumbnail of the whole map (docs/levels/<level>.png), and the running coin totals against
the prices a player saves for.

Run: python3 tools/level_report.py --exe build/release/bamboo-ninja [--jobs 6]
"""
import argparse
import json
import os
import struct
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_levels  # noqa: E402
import gen_levels  # noqa: E402
import level_metrics  # noqa: E402
import replay_route  # noqa: E402

ROOT = check_levels.ROOT
DOC = os.path.join(ROOT, "docs", "levels.md")
THUMBS = os.path.join(ROOT, "docs", "levels")
THUMB_TILE = 3  # pixels per tile in a thumbnail

# Coin values of the level template (MainEventsLog reward ranges): a coin pays 1..4, a big coin
# 20..31; the report counts their means.
COIN_MEAN = {"coin": 2.5, "big_coin": 25.5}
OPPONENTS = {"LinhCamKiem", "LinhDash", "LinhGacKG", "LinhGacKK", "LinhGacSung", "LinhGai", "LinhNemBom",
             "BanTen", "Sniper", "OngDan", "Enemy_FlyA", "Enemy_FlyingA", "EnemyOnGround"}
# Trap object types (the hazards and the moving scenery; jars, barrels and bags pay, they are
# counted apart).
TRAPS = {"Trap1", "Trap2", "Trap3", "Trap6", "Trap7", "TrapBayGau", "TrapLong", "TrapMay", "TrapSet", "DatTut",
         "HamMo", "RotateTornado", "TiaLua", "CotPhunDoc", "CotPhunDocSole", "Twist", "CucMau", "moving_platform"}
# A jar or barrel holding coins pays a small bag (as a coin) or, set to the big bag, a big one (as
# a big coin); a bag lying in the map pays the same. Containers holding anything else pay nothing.
CONTAINERS = {"CaiLo", "ThungGo"}
# Moving scenery that hurts nobody: counted apart from the hazards.
SCENERY = level_metrics.SCENERY
BAGS = {"TuiTien": COIN_MEAN["coin"], "TuiTienTo": COIN_MEAN["big_coin"]}
REVIVE_COINS = 4000
# The share of what a level offers that a player who collects well takes home: every loose coin
# on the way, most of the bags (the jars need a shuriken or a dash), some of what lies off the way.
GOOD_COLLECTOR = 0.75

# Thumbnail colours by tile gid range of the bamboo tileset (0 = empty) and by object type.
SKY = (196, 222, 236)
GROUND = (92, 140, 60)
STONE = (120, 120, 128)
PLATFORM = (196, 160, 96)
DOT = {"coin": (240, 200, 40), "big_coin": (250, 150, 20), "gem": (60, 200, 240), "scroll": (200, 60, 200),
       "Finish": (230, 30, 30), "Checkpoint": (40, 90, 230)}
ENEMY = (180, 20, 20)


def png(path, w, h, px):
    raw = b"".join(b"\0" + bytes(c for p in px[y * w:(y + 1) * w] for c in p) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def thumbnail(doc, path):
    t = THUMB_TILE
    w, h = doc["width"] * t, doc["height"] * t
    px = [SKY] * (w * h)
    ground = next(la for la in doc["layers"] if la["name"] == "Ground")["data"]
    for i, gid in enumerate(ground):
        if not gid:
            continue
        col = STONE if gid in (5, 20) else PLATFORM if gid in (6, 11, 12, 13) else GROUND
        c, r = i % doc["width"], i // doc["width"]
        for y in range(r * t, r * t + t):
            for x in range(c * t, c * t + t):
                px[y * w + x] = col
    for o in objects(doc):
        col = DOT.get(o.get("type")) or (ENEMY if o.get("type") in OPPONENTS else None)
        if not col:
            continue
        cx, cy = int(o["x"] / 64 * t), int(o["y"] / 64 * t) - (t if o.get("type") in OPPONENTS else 0)
        for y in range(cy - 1, cy + 1):
            for x in range(cx - 1, cx + 2):
                if 0 <= x < w and 0 <= y < h:
                    px[y * w + x] = col
    png(path, w, h, px)


def objects(doc):
    return [o for la in doc["layers"] if la["type"] == "objectgroup" for o in la["objects"]]


def map_facts(doc):
    objs = objects(doc)
    count = {}
    for o in objs:
        count[o.get("type", "")] = count.get(o.get("type", ""), 0) + 1
    return {
        "length": doc["width"],
        "opponents": sum(n for k, n in count.items() if k in OPPONENTS),
        "kinds": sorted(k for k in count if k in OPPONENTS),
        "traps": sum(n for k, n in count.items() if k in TRAPS and k not in SCENERY),
        "scenery": sum(n for k, n in count.items() if k in SCENERY),
        "scrolls": count.get("scroll", 0),
        "gems": count.get("gem", 0),
        "checkpoints": count.get("Checkpoint", 0),
        "trap_kinds": sorted(k for k in count if k in TRAPS and k not in SCENERY),
        "jars": sum(n for k, n in count.items() if k in CONTAINERS or k in BAGS),
        "loose": sum(COIN_MEAN[k] * count.get(k, 0) for k in COIN_MEAN),
        "in_jars": sum(container_pay(o) for o in objs),
    }


def container_pay(o):
    """The mean coins a jar, barrel or bag object pays."""
    if o.get("type") in BAGS:
        return BAGS[o["type"]]
    if o.get("type") not in CONTAINERS:
        return 0.0
    props = {p["name"].split(".")[-1]: p["value"] for p in o.get("properties", [])}
    if props.get("loai", "Tien") != "Tien":
        return 0.0
    return COIN_MEAN["big_coin"] if props.get("tienTo") else COIN_MEAN["coin"]


def milestones(p):
    """The prices a player saves up for, cheapest first: (what, coins)."""
    out = []
    trees = p["skill nodes"]  # one price list per tree
    if trees:
        firsts = sorted(t[0] for t in trees)
        out.append(("the cheapest first skill node", firsts[0]))
        out.append(("the first node of every skill tree", sum(firsts)))
        out.append(("the first two nodes of every tree", sum(t[0] + t[1] for t in trees)))
    paid = sorted(d for d in p["disguises"] if d > 0)
    if paid:
        out.append(("the cheapest disguise", paid[0]))
        if trees:
            out.append(("every first node and the cheapest disguise", sum(firsts) + paid[0]))
    out.append(("the revive on the out-of-lives board", REVIVE_COINS))
    return sorted(out, key=lambda m: m[1])


def prices():
    """Coin prices of the menu scene's skill nodes and disguises, when the scene has them."""
    with open(os.path.join(ROOT, "content", "scenes", "Select.json"), encoding="utf-8") as f:
        text = f.read()
    found = {"skill nodes": [], "disguises": []}

    def walk(v):
        if isinstance(v, dict):
            if isinstance(v.get("coinPrice"), list):
                found["skill nodes"].append(v["coinPrice"])
            if v.get("class") == "ItemScript" and isinstance(v.get("price"), int) and not v.get("specChar"):
                found["disguises"].append(v["price"])
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(json.loads(text))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    os.makedirs(THUMBS, exist_ok=True)
    # In play order: truc1, the generated chapters, Boss1 before Tuyet1.
    order = ["truc1"] + gen_levels.chapter_level_names()
    order.insert(order.index("Tuyet1"), "Boss1")
    levels = sorted(check_levels.level_maps(os.path.join(ROOT, "content")),
                    key=lambda lv: order.index(lv[0]) if lv[0] in order else len(order))

    def replay(level):
        try:
            return replay_route.replay(args.exe, level)
        except FileNotFoundError:
            return {"no_route": True}  # truc1 is played by its scripted test; a hand-made map may have none
        except replay_route.Stuck as e:
            return {"failure": str(e)}
    with ThreadPoolExecutor(args.jobs) as pool:
        runs = dict(zip([n for n, _ in levels], pool.map(replay, [n for n, _ in levels])))

    rows, total, route_total, totals = [], 0.0, 0, []
    for name, path in levels:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        facts = map_facts(doc)
        thumbnail(doc, os.path.join(THUMBS, name + ".png"))
        run = runs[name]
        offer = facts["loose"] + facts["in_jars"]
        total += offer
        taken = run.get("coins_end", 0) - run.get("coins_start", 0) if "frames" in run else 0
        route_total += taken
        totals.append((name, total, route_total))
        route = (f"{run['seconds']:.0f} s" if "frames" in run else "scripted test" if name == "truc1"
                 else "no route" if "no_route" in run else "FAILS")
        rows.append(f"| {name} | {facts['length']} | {facts['opponents']} ({', '.join(facts['kinds']) or '-'}) | "
                    f"{facts['traps']} ({', '.join(facts['trap_kinds']) or '-'}) | {facts['scenery']} | {facts['checkpoints']} | "
                    f"{facts['scrolls']} / {run.get('scrolls', '-')} | {facts['gems']} | {facts['jars']} | "
                    f"{facts['loose']:.0f} + {facts['in_jars']:.0f} | {total:.0f} | {route} | {taken if 'frames' in run else '-'} | "
                    f"{route_total} | ![{name}](levels/{name}.png) |")
    p = prices()

    def first_reaching(coins, column):
        return next((name for name, *t in totals if t[column] >= coins), "not reached")
    economy = [f"| {what} | {coins} | {first_reaching(coins, 0)} | {first_reaching(coins / GOOD_COLLECTOR, 0)} | "
               f"{first_reaching(coins, 1)} |" for what, coins in milestones(p)]
    chapter_ends = [f"{n}: {t:.0f} on offer, {t * GOOD_COLLECTOR:.0f} for a good collector, {r} on the route"
                    for n, t, r in totals if n in ("truc15", "rung15", "nui15", "Tuyet1")]
    lines = [
        "# Levels",
        "",
        "Written by `python3 tools/level_report.py --exe <bamboo-ninja>` from the maps and a replay of each",
        "level's reference route (`tools/replay_route.py`, the same replay `ctest -R LevelRoute` runs).",
        "",
        "Columns: length in tiles; opponents (kinds); traps, hazards and moving platforms (kinds); moving",
        "scenery that hurts nobody (pinwheels, spark pipes, blood blobs, tornadoes); checkpoints;",
        "scrolls in the map / taken on the route; gems; jars, barrels and bags (a shuriken or a dash",
        "breaks a jar or barrel for its bag); coins on offer, loose + in bags, at their mean values (a coin",
        f"or small bag {COIN_MEAN['coin']}, a big coin or big bag {COIN_MEAN['big_coin']}; opponents drop gems,",
        "not coins) and their running total; the route's game time; coins the route took (it runs past the",
        "jars) and their running total. Thumbnails: ground green, stone grey, bamboo planks tan, coins",
        "yellow, gems cyan, scrolls purple, opponents dark red, checkpoints blue, the gate red.",
        "",
        "| level | length | opponents | traps | scenery | checkpoints | scrolls | gems | jars | coins | total | route | taken | total taken | map |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|",
        *rows,
        "",
        "## Prices",
        "",
        f"- Revive on the out-of-lives board: {REVIVE_COINS} coins.",
        f"- Skill nodes (coin prices per tree, from the menu scene): {p['skill nodes'] or 'not in the menu scene yet'}",
        f"- Disguises (coin prices, from the menu scene): {sorted(p['disguises']) or 'not in the menu scene yet'}",
        "",
        "## Savings against the prices",
        "",
        f"The first level after which the coins on offer so far, what a good collector has (taking {GOOD_COLLECTOR:.0%}",
        "of the offer), and what the reference route took reach each price (nothing spent in between).",
        "",
        "| price | coins | on offer | good collector | route |",
        "|---|---|---|---|---|",
        *economy,
        "",
        "At the end of each chapter: " + "; ".join(chapter_ends) + ".",
        "",
        *level_metrics.section(),
    ]
    with open(DOC, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    bad = [n for n, r in runs.items() if "failure" in r]
    print(f"{DOC}: {len(levels)} levels; routes failing: {' '.join(bad) or 'none'}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
