#!/usr/bin/env python3
"""Design measures of the catalogue's levels, per level and per chapter, written into docs/levels.md
(the section "Design measures"; tools/level_report.py writes it too, after its tables).

Two kinds of measure:
  - blind ones, read from the maps alone (content/levels/<level>.tmj): terrain, pacing, threats,
    repetition of 16-column windows across levels;
  - chunk ones, read from the sections tools/gen_levels.py builds a level from (truc1's hand-laid
    sections and the generated levels' segments): distinct chunk signatures, set pieces, secrets and
    scroll placements.

Definitions (a column is one tile wide):
  base height   the column's ground stack (solid tiles up from the bottom row) ends at the ground
                row and nothing solid stands on it; a pit column has no ground at all
  height change two neighbouring non-pit columns whose ground stacks end at different heights
  challenge     a column holding an opponent, a hazard (a trap that hurts or blocks; scenery and jars
                do not count), a pit, a height change, or the travel of a moving platform
  stretch       the longest run of columns without a challenge, rest areas apart: the run holding the
                start, a checkpoint or the gate is a rest area (the longest rest area is reported too)
  filler        a column at base height that holds no challenge and has none within 3 columns
  threat        an opponent, a hazard or a pit (collapsing ground counts as its pit) on the way: the
                ones inside a secret's chunk (off the way, as the door of a hidden nook) are left out
  combination   a threat with another threat within 10 columns; the share of threats that have one
  raised enemy  an opponent standing (or hovering) a tile or more above the base ground
  repetition    a 16-column window (terrain and objects, decoration and coins left out) that occurs
                verbatim in 10 or more levels; the share of columns inside such a window
  signature     a chunk's terrain and objects, decoration and coins left out
  set piece     a chunk signature found in one level only that pairs the chapter's newest element
                with an older one (the generator names such chunks "set piece: ...")
  secret        a chunk the generator names "secret: ..." (a cache off the route: a ledge over a wall,
                a nook behind a breakable door, a treasure past a hazard)
  scroll place  a scroll's chunk signature and its cell in the chunk; the levels sharing one

Run: python3 tools/level_metrics.py            (rewrites the section of docs/levels.md)
     python3 tools/level_metrics.py --print    (prints it instead)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_levels  # noqa: E402

ROOT = gen_levels.ROOT
DOC = os.path.join(ROOT, "docs", "levels.md")
HEADING = "## Design measures"
TILE = 64
ROWS = 12
GROUND_ROW = 10
WINDOW = 16            # columns of a repetition window
WINDOW_LEVELS = 10     # a window in this many levels or more is repeated
COMBO_REACH = 10       # columns: threats this close form a combination
FILLER_REACH = 3       # columns around a filler column free of challenges

OPPONENTS = {"LinhCamKiem", "LinhDash", "LinhGacKG", "LinhGacKK", "LinhGacSung", "LinhGai", "LinhNemBom",
             "BanTen", "Sniper", "OngDan", "Enemy_FlyA", "Enemy_FlyingA", "EnemyOnGround"}
HAZARDS = {"Trap1", "Trap2", "Trap3", "Trap7", "TrapBayGau", "TrapLong", "TrapMay", "TrapSet", "HamMo",
           "CotPhunDoc", "CotPhunDocSole", "TiaLua"}
SCENERY = {"Twist", "Trap6", "CucMau", "RotateTornado"}
SOLDIER_HP = {"LinhCamKiem", "LinhDash", "LinhGacKG", "LinhGacKK", "LinhGacSung", "LinhGai", "LinhNemBom"}
REST_TYPES = {"Checkpoint", "Finish"}
# Section characters left out of a signature: decoration and coins.
NOT_SIGNATURE = set("bBlrufgpoO")

# Goals the section checks each figure against.
GOALS = {
    "signatures_per_level": 12, "signature_levels": 10, "repetition": 0.50, "stretch": 25, "filler": 0.15,
    "base": 0.65, "height_changes": 4.0, "raised": 0.25, "rank": 0.7, "combos": 0.30, "secrets": 2,
    "scroll_levels": 5, "variants": 3,
}


# ---- the maps ----

def load_map(level):
    with open(os.path.join(ROOT, "content", "levels", level + ".tmj"), encoding="utf-8") as f:
        return json.load(f)


def objects(doc):
    return [o for la in doc["layers"] if la["type"] == "objectgroup" for o in la["objects"]]


def column_of(o):
    return int(o["x"] // TILE)


def ground_height(ground, width, c):
    """Tiles of the column's ground stack above the base ground (0 = base), or None for a pit."""
    r = ROWS - 1
    if not ground[r * width + c]:
        return None
    while r > 0 and ground[(r - 1) * width + c]:
        r -= 1
    return GROUND_ROW - r


def blind_facts(level, doc, off_way=frozenset()):
    """Per-column facts of one map (`off_way`: the columns of its secrets' chunks)."""
    width = doc["width"]
    ground = next(la for la in doc["layers"] if la["name"] == "Ground")["data"]
    heights = [ground_height(ground, width, c) for c in range(width)]
    challenge = [False] * width
    code = [[] for _ in range(width)]
    for c in range(width):
        code[c].append("".join("x" if ground[r * width + c] else "." for r in range(ROWS)))
    threats, opponents, rests, hp = [], [], [], []
    pits = []
    for o in objects(doc):
        t = o.get("type", "")
        if not t or t in ("coin", "big_coin"):
            continue
        c = min(width - 1, max(0, column_of(o)))
        code[c].append(t)
        if t in OPPONENTS:
            challenge[c] = True
            threats.append(c)
            base_y = GROUND_ROW * TILE - (heights[c] or 0) * TILE
            opponents.append(GROUND_ROW * TILE - o["y"] >= TILE - 1 or base_y < GROUND_ROW * TILE)
            props = {p["name"]: p["value"] for p in o.get("properties", [])}
            if t in SOLDIER_HP:
                hp.append(props.get(f"{t}.hp", 1))
        elif t in HAZARDS:
            challenge[c] = True
            if c not in off_way:
                threats.append(c)
        elif t == "KillZone":
            a, b = int(o["x"] // TILE), int((o["x"] + o["width"]) // TILE)
            for cc in range(a, min(b, width)):
                challenge[cc] = True
            threats.append(a)
            pits.append(b - a)
        elif t == "moving_platform":
            travel = next((p["value"] for p in o.get("properties", []) if p["name"] == "MovingPlatform.MovePosition"), None)
            end = next((e for e in objects(doc) if e["id"] == travel), None)
            a, b = int(o["x"] // TILE) - 1, int(end["x"] // TILE) + 1 if end else column_of(o) + 1
            for cc in range(max(0, a), min(b + 1, width)):
                challenge[cc] = True
        elif t in REST_TYPES or o.get("name") == "NinjaStartPosition":
            rests.append(c)
    for o in objects(doc):
        if o.get("name") == "NinjaStartPosition":
            rests.append(column_of(o))
    height_changes = 0
    for c in range(1, width):
        if heights[c] is None:
            challenge[c] = True
        elif heights[c - 1] is not None and heights[c] != heights[c - 1]:
            challenge[c] = True
            height_changes += 1
    # Stretches without a challenge; the ones holding a rest point are rest areas.
    longest, longest_rest, run_start = 0, 0, None
    for c in range(width + 1):
        if c < width and not challenge[c]:
            run_start = c if run_start is None else run_start
            continue
        if run_start is not None:
            n = c - run_start
            if any(run_start <= r < c for r in rests):
                longest_rest = max(longest_rest, n)
            else:
                longest = max(longest, n)
            run_start = None
    filler = 0
    for c in range(width):
        near = challenge[max(0, c - FILLER_REACH):c + FILLER_REACH + 1]
        objs = [t for t in code[c][1:] if t not in ("CaiLo", "ThungGo")]
        if heights[c] == 0 and not any(near) and not objs:
            filler += 1
    threats.sort()
    combos = sum(1 for i, c in enumerate(threats)
                 if (i > 0 and c - threats[i - 1] <= COMBO_REACH) or (i + 1 < len(threats) and threats[i + 1] - c <= COMBO_REACH))
    return {
        "level": level, "width": width, "codes": ["|".join(sorted(x[1:]) + [x[0]]) for x in code],
        "base": sum(1 for h in heights if h == 0) / width,
        "height_changes": 100.0 * height_changes / width,
        "stretch": longest, "rest": longest_rest, "filler": filler / width,
        "threats": len(threats), "threat_rate": 100.0 * len(threats) / width,
        "combos": combos / len(threats) if threats else 0.0,
        "opponents": len(opponents), "raised": sum(opponents) / len(opponents) if opponents else 0.0,
        "max_hp": max(hp) if hp else 0, "pits": sorted(set(pits)),
        "top_row": min((int(o["y"] // TILE) for o in objects(doc) if o.get("type") in ("scroll", "gem", "heart")),
                       default=ROWS),
    }


def repetition(facts):
    """Each level's share of columns inside a 16-column window found in 10 or more levels."""
    where = {}
    for f in facts:
        codes = f["codes"]
        for c in range(len(codes) - WINDOW + 1):
            where.setdefault(tuple(codes[c:c + WINDOW]), set()).add(f["level"])
    out = {}
    for f in facts:
        codes = f["codes"]
        covered = [False] * len(codes)
        for c in range(len(codes) - WINDOW + 1):
            if len(where[tuple(codes[c:c + WINDOW])]) >= WINDOW_LEVELS:
                for k in range(c, c + WINDOW):
                    covered[k] = True
        out[f["level"]] = sum(covered) / len(codes)
    return out


# ---- the chunks ----

def level_sections():
    """level -> [(title, grid, objs)] of truc1 and the generated levels."""
    out = {"truc1": [(t, g, o) for t, g, o in gen_levels.TRUC1]}
    for name, secs in gen_levels.chapter_levels().items():
        out[name] = [(s["title"], s["grid"], s["objs"]) for s in secs]
    return out


def secret_columns(secs):
    """The map columns of a level's secret chunks."""
    out, base = set(), 0
    for title, grid, _ in secs:
        if title.startswith("secret"):
            out.update(range(base, base + len(grid[0])))
        base += len(grid[0])
    return frozenset(out)


def signature(grid, objs):
    rows = tuple("".join("." if ch in NOT_SIGNATURE else ch for ch in row) for row in grid)
    things = []
    for o in objs:
        o = {k: v for k, v in o.items() if k not in ("section", "name")}
        things.append(json.dumps(o, sort_keys=True, default=str))
    return rows, tuple(sorted(things))


def chunk_facts(sections):
    sig_levels, title_sigs, per_level, scroll_places = {}, {}, {}, {}
    secrets, set_pieces, placed = {}, {}, {}
    for level, secs in sections.items():
        sigs = set()
        generated = level != "truc1"
        secrets[level] = sum(1 for t, _, _ in secs if t.startswith("secret"))
        for title, grid, objs in secs:
            sig = signature(grid, objs)
            sigs.add(sig)
            sig_levels.setdefault(sig, set()).add(level)
            if generated:  # the variants of the generator's chunk kinds, and how often each is placed
                kind = title.split(":")[0] if title.startswith(("secret", "set piece")) else title
                title_sigs.setdefault(kind, set()).add(sig)
                placed[kind] = placed.get(kind, 0) + 1
            for r, row in enumerate(grid):
                for c, ch in enumerate(row):
                    if ch == "K":
                        scroll_places.setdefault((sig, r, c), set()).add(level)
        per_level[level] = sigs
        set_pieces[level] = [t for t, g, o in secs if t.startswith("set piece")]
    unique = {lv: sum(1 for s in sigs if len(sig_levels[s]) == 1) for lv, sigs in per_level.items()}
    for lv in set_pieces:  # a set piece counts when its chunk is found in no other level
        set_pieces[lv] = [t for t, g, o in sections[lv] if t.startswith("set piece") and len(sig_levels[signature(g, o)]) == 1]
    scroll_levels = {}
    for place, lvs in scroll_places.items():
        for lv in lvs:
            scroll_levels[lv] = max(scroll_levels.get(lv, 0), len(lvs))
    common = sorted(((len(lvs), sig) for sig, lvs in sig_levels.items()), key=lambda p: -p[0])
    titles_of = {}
    for level, secs in sections.items():
        for title, grid, objs in secs:
            titles_of.setdefault(signature(grid, objs), title)
    return {
        "per_level": {lv: len(s) for lv, s in per_level.items()}, "unique": unique, "secrets": secrets,
        "set_pieces": set_pieces, "scroll_levels": scroll_levels,
        "distinct": len(sig_levels), "placed": sum(len(secs) for secs in sections.values()),
        "widest": [(n, titles_of[sig]) for n, sig in common[:8]],
        # A kind placed fewer times than the variants asked for cannot show them: left out.
        "variants": {t: len(s) for t, s in title_sigs.items() if placed[t] >= GOALS["variants"]},
        "max_scroll_levels": max((len(v) for v in scroll_places.values()), default=0),
    }


# ---- the curve ----

def rank(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    ranks = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            ranks[order[k]] = (i + j) / 2
        i = j + 1
    return ranks


def spearman(xs, ys):
    if len(xs) < 3:
        return float("nan")
    rx, ry = rank(xs), rank(ys)
    mx, my = sum(rx) / len(rx), sum(ry) / len(ry)
    cov = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    sx = sum((a - mx) ** 2 for a in rx) ** 0.5
    sy = sum((b - my) ** 2 for b in ry) ** 0.5
    return cov / (sx * sy) if sx and sy else float("nan")


def chapters(levels):
    out = {}
    for lv in levels:
        stem = lv.rstrip("0123456789")
        out.setdefault(stem, []).append(lv)
    return out


def breathers(rates):
    """Indices of the levels easier (fewer threats per 100 tiles) than the one before."""
    return [i for i in range(1, len(rates)) if rates[i] < rates[i - 1]]


# ---- the section ----

def mark(ok):
    return "yes" if ok else "**no**"


def measure():
    order = ["truc1"] + gen_levels.chapter_level_names()
    sections = level_sections()
    facts = [blind_facts(lv, load_map(lv), secret_columns(sections[lv])) for lv in order]
    rep = repetition(facts)
    chunks = chunk_facts(sections)
    return order, {f["level"]: f for f in facts}, rep, chunks


def section():
    order, facts, rep, chunks = measure()
    g = GOALS
    lines = [HEADING, "",
             "Written by `python3 tools/level_metrics.py` (the definitions are in its header). Goals: at least",
             f"{g['signatures_per_level']} distinct chunk signatures a level; repeated 16-column windows under "
             f"{g['repetition']:.0%}; no stretch over {g['stretch']} tiles",
             f"without a challenge outside the rest areas; filler at most {g['filler']:.0%}; base height at most "
             f"{g['base']:.0%}; at least {g['height_changes']:.0f} height changes per 100",
             f"tiles; at least {g['raised']:.0%} of the opponents raised; combinations at least {g['combos']:.0%} "
             f"from truc6 on; at least {g['secrets']} secrets a level;",
             f"no scroll place in more than {g['scroll_levels']} levels.", "",
             "| level | chunks | distinct | own | set pieces | repeated 16 | stretch / rest | filler | base | "
             "height changes /100 | opponents raised | threats /100 | combos | max hp | pit widths | secrets | "
             "scroll place levels |",
             "|" + "---|" * 17]
    for lv in order:
        f, cnt = facts[lv], chunks
        late = order.index(lv) >= order.index("truc6")
        lines.append(
            f"| {lv} | {cnt['per_level'][lv]} | {mark(cnt['per_level'][lv] >= g['signatures_per_level'])} | "
            f"{cnt['unique'][lv]} | {len(cnt['set_pieces'][lv])} | {rep[lv]:.0%} | {f['stretch']} / {f['rest']} | "
            f"{f['filler']:.0%} | {f['base']:.0%} | {f['height_changes']:.1f} | {f['raised']:.0%} of {f['opponents']} | "
            f"{f['threat_rate']:.2f} | {f['combos']:.0%}{'' if late else ' (-)'} | {f['max_hp']} | "
            f"{','.join(map(str, f['pits'])) or '-'} | {cnt['secrets'][lv]} | {cnt['scroll_levels'].get(lv, 0)} |")
    lines += ["", "Per chapter (means over its levels; rank correlation of threats per 100 tiles with the "
              "level number; breathers: levels easier than the one before).", "",
              "| chapter | levels | repeated 16 | longest stretch | filler | base | height changes /100 | raised | "
              "threats /100 | rank correlation | breathers at | combos | secrets (min) | met |",
              "|" + "---|" * 14]
    for stem, lvs in chapters(order).items():
        fs = [facts[lv] for lv in lvs]

        def mean(key):
            return sum(f[key] for f in fs) / len(fs)
        rates = [f["threat_rate"] for f in fs]
        rho = spearman(list(range(len(lvs))), rates)
        late = [f for f in fs if order.index(f["level"]) >= order.index("truc6")]
        combos = sum(f["combos"] for f in late) / len(late) if late else 0.0
        rmean = sum(rep[lv] for lv in lvs) / len(lvs)
        stretch = max(f["stretch"] for f in fs)
        sec = min(chunks["secrets"][lv] for lv in lvs)
        met = [rmean < g["repetition"], stretch <= g["stretch"], mean("filler") <= g["filler"],
               mean("base") <= g["base"], mean("height_changes") >= g["height_changes"], mean("raised") >= g["raised"],
               len(lvs) < 3 or rho >= g["rank"], combos >= g["combos"] or not late, sec >= g["secrets"]]
        lines.append(
            f"| {stem} | {len(lvs)} | {rmean:.0%} | {stretch} | {mean('filler'):.0%} | {mean('base'):.0%} | "
            f"{mean('height_changes'):.1f} | {mean('raised'):.0%} | {mean('threat_rate'):.2f} | "
            f"{'-' if len(lvs) < 3 else f'{rho:.2f}'} | {', '.join(lvs[i] for i in breathers(rates)) or '-'} | "
            f"{combos:.0%} | {sec} | {sum(met)} of {len(met)} |")
    overall = sum(rep.values()) / len(rep)
    few = sorted(t for t, n in chunks["variants"].items() if n < g["variants"])
    lines += ["",
              f"All levels: {chunks['placed']} chunks placed, {chunks['distinct']} distinct signatures; "
              f"repeated 16-column windows over all columns {overall:.0%}; the most widespread chunks "
              f"(levels: chunk): {'; '.join(f'{n}: {t}' for n, t in chunks['widest'])}. "
              f"A scroll place is shared by at most {chunks['max_scroll_levels']} levels.",
              "",
              "Chunk kinds with fewer than three geometric variants: " + (", ".join(few) or "none") + ".",
              "",
              "Every generated level has two secret caches off the route: the start cache (a cliff behind the",
              "start, climbed by wall jumps off its face and a hanging rock) and the sky cache (a shelf past a",
              "wall, reached by a double jump off the wall's edge). `tools/check_secrets.py` plays both in every",
              "level (ctest `LevelSecrets.*`, one case per chapter). The third scroll lies in one of them or on a",
              "high ledge, by turns; the reference route takes the other two.",
              "",
              "Strips of set pieces and caches (`tools/level_strips.py`):",
              "",
              *[f"![{c}](screenshots/levels_{c}_strip.png)" for c in ("truc", "rung", "nui", "tuyet")],
              "",
              "truc1's two secrets are laid by hand: a cracked door in the foot of the wall-jump cliff (two",
              "shurikens, taught just after, open a nook of gems under the cliff) and a ledge over a chimney",
              "between two stone blocks before the gate (a double jump onto the chimney's side, a wall jump off",
              "it over the block's top). `tools/check_secrets.py` plays both from their sections (ctest",
              "`LevelSecrets.truc`; its `--shots` option takes these pictures):",
              "",
              "![truc1: the door in the cliff's foot](screenshots/truc1_secret_door.png)",
              "![truc1: the ledge over the chimney](screenshots/truc1_secret_chimney.png)",
              ""]
    return lines


def write_section(lines, path=DOC):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    head = text.split(HEADING)[0].rstrip("\n")
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + "\n\n" + "\n".join(lines))


def main():
    lines = section()
    if "--print" in sys.argv:
        print("\n".join(lines))
    else:
        write_section(lines)
        print(f"{DOC}: design measures of {len(lines)} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
