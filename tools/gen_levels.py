#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Level maps from ASCII layouts: writes content/levels/<level>.tmj (Tiled JSON).

Each level is a list of sections placed side by side. A section is 12 rows of text (row 0 at
the top, one character per 64 px tile) plus the special objects it holds (lessons, checkpoints,
platforms, zones, the finish gate, enemy places), given by their column in the section.

Characters
  terrain (layer "Ground", collides):  #  ground (grass top / dirt, picked from the neighbours)
                                       S  stone wall       =  bamboo platform   W  wood plank
  decoration (layer "Decor"):          b  bamboo stalk     B  bamboo top        l  lantern
                                       (a stalk grows down through empty cells to the ground)
                                       r  rock             u  bush              f  flowers
                                       g  grass tuft       p  signpost
  pickups (layer "Pickups"):           o  coin   O  big coin   G  gem   K  scroll
                                       H  heart  D  shield

Run: python3 tools/gen_levels.py            (rewrites every level; the output is deterministic)
     python3 tools/gen_levels.py --check    (fails when a written map differs from the layout)
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TILE = 64
TORNADO_PIVOT_Y = 50  # world units: the height of the tornado's turning axis point (as its prefab)

# Tile ids of content/levels/bamboo_tiles.tsj (gid = id + 1).
T = {
    "ground_top_left": 0, "ground_top_mid": 1, "ground_top_right": 2, "dirt_fill": 3,
    "stone_wall": 4, "wood_plank": 5, "grass_edge": 8, "platform_left": 10,
    "platform_mid": 11, "platform_right": 12, "bamboo_stalk": 13, "bamboo_top": 14,
    "lantern": 15, "rock": 16, "bush": 17, "ground_top_single": 18, "stone_wall_top": 19,
    "signpost": 22, "flowers": 23,
}
DECOR = {"b": "bamboo_stalk", "B": "bamboo_top", "l": "lantern", "r": "rock", "u": "bush",
         "f": "flowers", "g": "grass_edge", "p": "signpost"}
PICKUPS = {"o": "coin", "O": "big_coin", "G": "gem", "K": "scroll", "H": "heart", "D": "shield_pickup"}
SOLID = "#SW="


# ---- special objects (column in the section; rows are counted from the top) ----

# The controls a lesson shows (and hides until then), and the pause button it hides meanwhile:
# objects of scenes/level_template.json. The arrows and the jump button are touch sprites in front
# of the camera; the skill buttons are canvas buttons.
CONTROLS = {
    "btn_right": "Main Camera/TouchControls/Arrows",
    "btn_jump": "Main Camera/TouchControls/Jump",
    "btn_shuriken": "PlayCanvas/SafeArea/PlaySkillsCanvas/FiBtn",
    "btn_dash": "PlayCanvas/SafeArea/PlaySkillsCanvas/DashBtn",
    "btn_transform": "PlayCanvas/SafeArea/PlaySkillsCanvas/TransBtn",
}
PAUSE_BUTTON = "PlayCanvas/SafeArea/PauseBtn"
# The input action each taught control stands for: pressing it on a keyboard or gamepad counts as a
# press of the control.
ACTIONS = {"btn_right": "right", "btn_jump": "jump", "btn_shuriken": "shuriken", "btn_dash": "dash",
           "btn_transform": "transform"}


def raised(o, height):
    """`o` standing `height` tiles above the base ground (on a terrace); unchanged when 0."""
    if height:
        o["height"] = height
    return o


def lesson(col, key, icon, text, height=0):
    """A control lesson: a 1 x 4 trigger standing on the ground (or `height` tiles above it), with
    its hint panel."""
    return raised({"kind": "lesson", "col": col, "key": key, "icon": icon, "text": text}, height)


def checkpoint(col, free=False, height=0):
    """A checkpoint on the ground at `col` (or `height` tiles above it); `free`: a lesson's, before a
    gap a new player learns to cross, after which a death costs no life until the next checkpoint."""
    p = {"kind": "point", "col": col, "name": "Checkpoint", "class": "Checkpoint"}
    if free:
        p["props"] = {"Checkpoint.freeRetry": ("bool", True)}
    return raised(p, height)


def killzone(col, width):
    return {"kind": "killzone", "col": col, "width": width}


def moving_platform(col, travel, speed, height):
    """A 3-tile platform whose top is `height` tiles above the ground, centred at `col` + 1.5,
    going `travel` tiles to the right and back."""
    return {"kind": "platform", "col": col, "travel": travel, "speed": speed, "height": height}


def finish(col):
    return {"kind": "point", "col": col, "name": "CongChao", "class": "Finish"}


def start(col, height=0):
    return raised({"kind": "marker", "col": col, "name": "NinjaStartPosition"}, height)


# Soldiers patrol between inner borders and notice the ninja only between outer borders; both are
# point objects of their own beside the soldier, so a designer drags them in Tiled.
# A shooter's eye height and where it aims, in tiles from its feet (its prefab looks right).
SHOOTER_EYE, SHOOTER_AIM = 0.6, 1.5
SOLDIERS = {"LinhCamKiem", "LinhDash", "LinhGacKG", "LinhGacKK", "LinhGacSung", "LinhGai"}


def enemy(col, kind, patrol=(2, 2), watch=(6, 6), props=None, height=0):
    """An opponent standing on the ground (or `height` tiles above it) at `col`. Soldiers get
    their inner borders `patrol` tiles left / right and outer borders `watch` tiles left / right;
    `props` are extra "Class.field" settings (name -> (type, value))."""
    return {"kind": "enemy", "col": col, "class": kind, "patrol": patrol, "watch": watch,
            "props": props or {}, "height": height}


def trap(col, cls, props=None, height=0, dx=0, name=None):
    """A trap or prop (its prefab named by `cls`) standing on the ground, or `height` tiles above
    it, at `col` (+ `dx` tiles); `props` are "Class.field" settings (name -> (type, value))."""
    return {"kind": "trap", "col": col, "class": cls, "props": props or {}, "height": height, "dx": dx,
            "name": name}


# ---- truc1: the first bamboo-forest level, one lesson per control ----

TRUC1 = [
    # The ninja starts on a bank two tiles up and runs down its steps before any jump is taught.
    ("start: run", [
        "............................",
        "............................",
        "....B.............B.........",
        "...........B................",
        ".........................B..",
        ".......l....................",
        "......................l.....",
        "..p..uf...r.................",
        "############.u..ooooo...f...",
        "##########################u.",
        "############################",
        "############################",
    ], [start(3, height=2), lesson(9, "GuideMove", "btn_right", "Hold {right} to run", height=2),
        # Jars on the way: running into them does nothing, a shuriken or a dash breaks them for coins.
        trap(22, "CaiLo", height=1, name="CaiLo_run_1"),
        trap(23, "CaiLo", {"CaiLo.tienTo": ("bool", True)}, height=1, name="CaiLo_run_2")]),
    ("jump onto the rocks", [
        "..............................",
        "..............................",
        "..............................",
        "..........................B...",
        ".................ooo..........",
        "..............................",
        "........ooo......===..........",
        "..................O..........l",
        ".......######..u.....r........",
        "..f....##########...###....u..",
        "##############################",
        "##############################",
    ], [lesson(2, "GuideJump", "btn_jump", "{Press} {jump} to jump")]),
    ("double jump up the wall", [
        "..............................",
        "..............................",
        "............K.................",
        "...........===................",
        "............G.................",
        ".......................B......",
        ".........########.............",
        ".........########.r........l..",
        ".........###########......u...",
        "..u......###########.f...####.",
        "##############################",
        "##############################",
    ], [lesson(2, "GuideDoubleJump", "btn_jump", "{Press} {jump} again in the air"), checkpoint(22)]),
    ("wall jump up the shaft", [
        ".......SS.............",
        ".......SS.............",
        ".......SS.......D...K.",
        ".......SS...##########",
        ".......SS...##########",
        ".......SS...##########",
        "............##########",
        "............##########",
        "............##########",
        "..u.oooooo..##########",
        "######################",
        "######################",
    ], [lesson(2, "GuideWallJump", "btn_jump", "On a wall, {press} {jump} to leap off")]),
    # The cliff's foot, where the ninja comes down: a cracked door (two shurikens, taught just
    # after) closes a nook of gems under the cliff.
    ("secret: door in the cliff's foot", [
        "............",
        "............",
        "............",
        "######......",
        "######......",
        "######......",
        "######......",
        "#...........",
        "#...........",
        "#GGGO..f.###",
        "############",
        "############",
    ], [trap(5, "HamMo", name="HamMo_cliff_foot")]),
    ("shuriken", [
        "........................",
        "........................",
        ".....B.........B........",
        "........................",
        "........................",
        "........l...............",
        "........................",
        "........................",
        "..r...u..oooo...........",
        "#############...u..##.f.",
        "########################",
        "########################",
    ], [lesson(2, "GuideShuriken", "btn_shuriken", "{Press} {shuriken} to throw a shuriken", height=1),
        enemy(7, "LinhCamKiem", patrol=(1, 1), watch=(4, 4), props={"LinhCamKiem.hp": ("int", 1)}, height=1),
        trap(18, "ThungGo", name="ThungGo_shuriken")]),
    ("dash over the gap", [
        "........................................",
        "........................................",
        "........................................",
        "..............................B.........",
        "........................................",
        "...............oooo.....................",
        ".............o......o...................",
        "...............................u........",
        ".............................#####.r....",
        "..u.....f.................############.g",
        "############..........##################",
        "############..........##################",
    ], [checkpoint(4, free=True), trap(2, "TrapBayGau", {"TrapBayGau.timeHold": ("float", 1.5)}, name="TrapBayGau_dash"),
        lesson(7, "GuideDash", "btn_dash", "Jump, then {press} {dash} to dash across"), killzone(12, 10)]),
    ("ride the bamboo raft", [
        "....................................",
        "....................................",
        "....................................",
        ".................................B..",
        "....................................",
        "..............H.....................",
        "....................................",
        "....................................",
        "..............................u.....",
        "..l......................f.#########",
        "######................##############",
        "######................##############",
    ], [checkpoint(3, free=True), moving_platform(6, 13, 3, 1), killzone(6, 16)]),
    ("transform past the guards", [
        "..............................",
        "..............................",
        "..............................",
        "..............................",
        ".......................K......",
        "......................===.....",
        "..............................",
        "..........ooo.................",
        "..f.....u..........##...r..u..",
        "##########.........#########..",
        "##############################",
        "##############################",
    ], [checkpoint(1, height=1),
        lesson(3, "GuideTransform", "btn_transform", "{Press} {transform} to hide in disguise", height=1),
        # The guards watch the way back only: the ninja walks through them in disguise.
        enemy(5, "LinhCamKiem", patrol=(0, 1), watch=(2, 2), props={"LinhCamKiem.hp": ("int", 1)}, height=1),
        enemy(6, "LinhGacKK", patrol=(1, 0), watch=(2, 1), props={"LinhGacKK.hp": ("int", 1)}, height=1)]),
    # The last run passes under two stone blocks: the chimney between them, climbed by wall jumps
    # off its sides (a double jump falls short), leads onto the right block's top and its gems.
    ("secret: ledge over the chimney", [
        "..............",
        "..........GOG.",
        "...SSS...SSSS.",
        "...SSS...SSSS.",
        "...SSS.o.SSSS.",
        "...SSS...SSSS.",
        "...SSS.O.SSSS.",
        "...SSS...SSSS.",
        "..............",
        "..........f...",
        "##############",
        "##############",
    ], []),
    ("the gate", [
        "..............SS",
        "..............SS",
        "......B.......SS",
        "..............SS",
        "..............SS",
        "..............SS",
        "........l.....SS",
        "..............SS",
        "..............SS",
        ".....u...f....SS",
        "################",
        "################",
    ], [finish(2)]),
]

# ---- gallery: one of each opponent on a flat floor, a checkpoint before each ----

def gallery_section(title, kind, **kw):
    grid = ["." * 18] * 8 + ["..p..........." + "...."] + ["......u..........f"] + ["#" * 18] * 2
    grid[9] = "..........f....u.."
    return (title, grid, [checkpoint(2), enemy(11, kind, **kw)])


GALLERY = [
    ("start", ["." * 10] * 9 + [".........."] + ["#" * 10] * 2, [start(3)]),
    gallery_section("sword soldier", "LinhCamKiem"),
    gallery_section("dash soldier", "LinhDash"),
    gallery_section("spear guard", "LinhGacKG"),
    gallery_section("gunner", "LinhGacSung", watch=(8, 8)),
    gallery_section("charging spearman", "LinhGacKK"),
    gallery_section("shield soldier", "LinhGai"),
    gallery_section("grenadier", "LinhNemBom", watch=(9, 9)),
    gallery_section("archer", "BanTen"),
    gallery_section("sniper", "Sniper"),
    gallery_section("bee", "OngDan", height=2),
    gallery_section("flyer", "Enemy_FlyA", height=2),
    gallery_section("stomp-only flyer", "Enemy_FlyingA", height=2),
    gallery_section("ground mover", "EnemyOnGround", patrol=(0, 4)),
    ("the gate", ["." * 20] * 10 + ["#" * 20] * 2, [finish(12)]),
]

# ---- traps: the sandbox's trap gallery, one of each trap and prop, a checkpoint before each ----

def bay(title, objs, grid=None, width=14):
    grid = grid or ["." * width] * 10 + ["#" * width] * 2
    return (title, grid, [checkpoint(1)] + objs)


TRAPS = [
    ("start", ["." * 8] * 10 + ["#" * 8] * 2, [start(3)]),
    bay("jars and barrels", [
        trap(4, "CaiLo", name="Jar_coins"),
        trap(6, "CaiLo", {"CaiLo.tienTo": ("bool", True)}, name="Jar_big_coins"),
        trap(8, "ThungGo", {"ThungGo.loai": ("string", "Bonus")}, name="Barrel_bonus"),
        trap(10, "CaiLo", {"CaiLo.loai": ("string", "Enemy")}, name="Jar_enemy"),
        trap(12, "ThungGo", {"ThungGo.loai": ("string", "Special")}, name="Barrel_special")], width=16),
    bay("bear trap", [trap(7, "TrapBayGau", name="BearTrap")]),
    bay("cage trap", [trap(7, "TrapLong", name="CageTrap")]),
    bay("electric trap", [trap(7, "TrapMay", height=4, name="ElectricTrap")], grid=[
        "..............", "..............", "..............", "..............", "..............",
        "......SSS.....", "..............", "..............", "..............", "..............",
        "##############", "##############"]),
    bay("flame trap", [trap(5, "TrapSet", height=0.5, name="FlameTrap")], grid=[
        "..............", "..............", "..............", "..............", "..............",
        "..............", "..............", "..............", "....S.........", "....S.........",
        "##############", "##############"]),
    bay("poison pillars", [trap(5, "CotPhunDoc", name="PoisonPillar"),
                           trap(10, "CotPhunDoc", name="PoisonPillar_blocked")], grid=[
        "................", "................", "................", "................", "................",
        "..........=.....", "................", "................", "................", "................",
        "################", "################"], width=16),
    bay("poison spray", [trap(7, "CotPhunDocSole", name="PoisonSpray")]),
    bay("collapsing ground", [trap(5, "DatTut", dx=0.5, name="CollapsingGround"), killzone(5, 2)],
        grid=["." * 14] * 10 + ["#####..#######"] * 2),
    bay("breakable door", [trap(8, "HamMo", name="Door")]),
    bay("spikes", [trap(7, "Trap1", name="Spikes")]),
    bay("falling logs", [trap(8, "Trap2", name="FallingLogs")]),
    bay("saw blade", [trap(7, "Trap3", height=0.5, name="SawBlade")]),
    bay("sparking pipe and lava vent", [trap(5, "Trap6", height=2, name="SparkPipe"),
                                        trap(10, "Trap7", name="LavaVent")]),
    bay("blood blob and scenery", [trap(5, "CucMau", height=2.5, name="BloodBlob"),
                                   trap(9, "Twist", height=3, name="Pinwheel"),
                                   trap(13, "RotateTornado", height=2, name="Tornado"),
                                   trap(3, "Weather_leaves", height=5, name="Leaves")], width=16),
    ("the gate", ["." * 14] * 10 + ["#" * 14] * 2, [trap(7, "CongChao", name="CongChao")]),
]

LEVELS = {"truc1": TRUC1, "gallery": GALLERY, "traps": TRAPS}

# ---- the chapter levels: made from the segments of tools/level_library.py ----

import random  # noqa: E402  (the plans below are seeded by level name, so the output is deterministic)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import level_library as lib  # noqa: E402
import progress  # noqa: E402

ROWS = lib.ROWS  # the rows of every section, kept with the segments (other tools read it here too)

# The levels after truc1 in play order ("Boss1" sits between nui15 and Tuyet1; its map is hand-made
# and is not generated here). The theme is the chapter's.
# The chapters come from content/progress.json (truc1, the first level, is hand-laid).
CHAPTERS = [(c["prefix"].lower(), 2 if c["prefix"].lower() + "1" == progress.DATA["firstLevel"] else 1,
             c["levels"], c["theme"]) for c in progress.CHAPTERS] + [("Tuyet", 1, 1, "snow")]
# Opponents the player knows from truc1; the others come in KIND_ORDER.
KNOWN_AT_START = [("enemy", "LinhCamKiem"), ("enemy", "LinhGacKK"), ("ground_trap", "bear_trap")]
# New opponents, traps and platforming in the order a player meets them: a level that brings one
# shows it first on its own after a calm run, and from then on it joins the mix.
KIND_ORDER = [
    ("ground_trap", "spikes"), ("enemy", "LinhGacKG"), ("collapsing", None), ("flyer", "OngDan"),
    ("door", None), ("raft", None), ("enemy", "LinhDash"), ("ground_trap", "saw"), ("shooter", "BanTen"),
    ("wall_shaft", None), ("enemy", "LinhGai"), ("ground_trap", "vent"), ("flyer", "Enemy_FlyA"),
    ("falling_logs", None), ("electric", None), ("enemy", "LinhNemBom"), ("ground_trap", "cage"),
    ("shooter", "Sniper"), ("flame", None), ("enemy", "EnemyOnGround"), ("poison_pillar", None),
    ("enemy", "LinhGacSung"), ("poison_spray", None), ("guarded_ledge", None),
]
CALM_EVERY = 3               # every third level brings nothing new
DASH_SPACING = 140           # columns between two dash gaps: the dash recharges in 16 s of running
BASE_SEGMENTS = 8            # segments of the first generated level
SEGMENTS_PER_LEVELS = 2      # one more segment every this many levels
CHECKPOINT_EVERY = 5         # segments between two checkpoints
CHECKPOINT_REST = 3          # columns of calm ground at a checkpoint, at least (up to three more)
LONG_ONES = {"raft", "wall_shaft"}  # at most one of each in a level


def chapter_level_names():
    return [f"{stem}{i}" for stem, a, b, _ in CHAPTERS for i in range(a, b + 1)]


VARIANTS = os.path.join(ROOT, "content", "levels", "variants.json")


def variants():
    """The plan variant each level uses (tools/verify_levels.py moves a level whose route failed
    to the next variant); 0 when a level is not listed."""
    try:
        with open(VARIANTS, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return {}


def introduced(index):
    """The kinds known by the `index`-th generated level, and the one it brings (or None)."""
    brings = [j % CALM_EVERY != CALM_EVERY - 1 for j in range(index + 1)]
    count = min(sum(brings), len(KIND_ORDER))
    new = KIND_ORDER[count - 1] if brings[-1] and sum(brings) <= len(KIND_ORDER) else None
    return KNOWN_AT_START + KIND_ORDER[:count], new


# The difficulty inside a chapter: the share of the body that threatens (opponents, hazards, pits)
# grows from the chapter's first level to its last; every fourth level is a breather.
THREAT_SHARE = {"truc": (0.55, 0.92), "rung": (0.60, 0.92), "nui": (0.65, 0.95), "Tuyet": (0.92, 0.92)}
BREATHER_EVERY = 4           # levels: the last of every four is calmer
BREATHER_CUT = 0.16          # less threat share in a breather
RAISE_SHARE = 0.85           # segments lifted onto raised ground (1 or 2 tiles)
RAISABLE = {"enemy", "shooter", "flyer", "ground_trap", "door", "electric", "flame", "poison_pillar",
            "poison_spray"}
THREATS = {"enemy", "shooter", "flyer", "ground_trap", "gap", "pillar_gap", "dash_gap", "collapsing", "door",
           "falling_logs", "electric", "flame", "poison_pillar", "poison_spray", "raft", "wall_shaft"}
MOVES = ["rocks", "double_wall", "step"]
PITS = ["gap", "gap", "pillar_gap", "dash_gap"]
# Soldier hit points along the game, and the pit widths a plain gap takes.
SOLDIER_HP = {"truc": (1, 1), "rung": (1, 2), "nui": (2, 2), "Tuyet": (2, 3)}
GAP_WIDTHS = {"truc": (2, 4), "rung": (3, 5), "nui": (4, 6), "Tuyet": (5, 6)}
# Along the game (from truc2 to Tuyet1): how fast a raft rides, how high rocks and walls stand,
# and how long a poison spray keeps spraying and pausing (the pause is the way through).
RAFT_SPEEDS = {"truc": (2, 2.5), "rung": (2.5, 3), "nui": (3, 3.5), "Tuyet": (3.5, 4)}  # tiles/s
ROCK_HEIGHTS = {"truc": (1, 2), "rung": (1, 2, 2), "nui": (1, 2, 3), "Tuyet": (2, 3)}   # tiles
WALL_HEIGHTS = {"truc": (3, 4), "rung": (3, 4), "nui": (3, 4, 5), "Tuyet": (4, 5)}      # tiles
SPRAY_TIME = (2.0, 1.4)      # seconds, the first generated level's and the last one's


def chapter_kinds(index):
    """The kinds the chapter of the `index`-th generated level has brought up to it (its new
    elements), the long ones and the guarded ledge left out: set pieces pair one with an older kind."""
    stem = chapter_place(chapter_level_names()[index])[0]
    first = next(i for i, n in enumerate(chapter_level_names()) if n.startswith(stem))
    out = []
    for i in range(first, index + 1):
        kind = introduced(i)[1]
        if kind and kind[0] not in LONG_ONES and kind[0] != "guarded_ledge":
            out.append(kind)
    return out


def chapter_place(name):
    """(chapter stem, chapter number 0.., place in the chapter 0..1, position in the chapter 0..)"""
    for k, (stem, a, b, _) in enumerate(CHAPTERS):
        if name.startswith(stem) and name[len(stem):].isdigit():
            n = int(name[len(stem):])
            return stem, k, (n - a) / max(1, b - a), n - a
    raise ValueError(name)


def along_game(index):
    """0 at the first generated level, 1 at the last."""
    return index / max(1, len(chapter_level_names()) - 1)


def _pick_segment(what, kind, v, rnd, stem, place, index):
    """A segment of kind `what`, its geometry drawn by the plan's `rnd` (the chunk kinds that
    grow along the game take their range from the chapter or the level's place in the game)."""
    hp_lo, hp_hi = SOLDIER_HP[stem]
    gw_lo, gw_hi = GAP_WIDTHS[stem]
    if what == "enemy":
        hp = hp_lo + (1 if rnd.random() < place else 0) if hp_hi > hp_lo else hp_lo
        return lib.enemy_stretch(kind, v, hp=min(hp, hp_hi), shape=rnd)
    if what == "gap":
        return lib.gap(v, width=rnd.randint(gw_lo, gw_hi), shape=rnd)
    if what == "pillar_gap":
        return lib.pillar_gap(v, left=5, right=rnd.choice((4, 5)), height=rnd.choice((0, 0, 1)), shape=rnd)
    if what == "rocks":
        return lib.rocks(v, height=rnd.choice(ROCK_HEIGHTS[stem]), width=rnd.choice((3, 4, 5, 6, 7, 8)), shape=rnd)
    if what == "double_wall":
        # A double jump carries about 12 tiles: a wall shorter than 8 is overshot.
        return lib.double_wall(v, gem=rnd.random() < 0.3, height=rnd.choice(WALL_HEIGHTS[stem]),
                               width=rnd.choice((8, 9, 10, 11, 12)), shape=rnd)
    if what == "collapsing":
        return lib.collapsing(v, pieces=rnd.choice((2, 3, 4)), shape=rnd)
    if what == "raft":
        lo, hi = RAFT_SPEEDS[stem]
        return lib.raft(v, speed=round(lo + (hi - lo) * place, 2), shape=rnd)
    if what == "step":
        return lib.step(v, width=rnd.choice((3, 4, 5, 6)), height=rnd.choice((1, 1, 2)), shape=rnd)
    if what == "ground_trap":
        return lib.ground_trap(kind, v, pair=index >= 4 and rnd.random() < 0.85, shape=rnd)
    if what == "poison_spray":
        first, last = SPRAY_TIME
        return lib.poison_spray(v, spray=round(first + (last - first) * along_game(index), 2), shape=rnd)
    if kind is not None:
        return lib.SEGMENTS[what](kind, v, shape=rnd)
    return lib.SEGMENTS[what](v, shape=rnd)


# Threats (opponents, hazards, pits) per 100 tiles a level aims at: from the chapter's first level
# to its last, less in a breather. Of a few plans drawn, the level takes the one nearest its aim.
THREAT_RATE = {"truc": (2.1, 2.9), "rung": (2.0, 2.9), "nui": (2.2, 3.2), "Tuyet": (3.2, 3.2)}
BREATHER_RATE_CUT = 0.45
PLANS_DRAWN = 24
COMBOS_FROM = 4              # generated levels from this one (truc6) on have threats together:
COMBO_SHARE = 0.3            # this share of them with another within COMBO_REACH columns
COMBO_REACH = 10
START_RUN = 24               # columns of calm ground after the start, at least
TERRACE_SHARE = 0.4          # segments followed by a terrace with jars in a chapter's first level (none in its last)
HAZARD_CLASSES = {"Trap1", "Trap2", "Trap3", "Trap7", "TrapBayGau", "TrapLong", "TrapMay", "TrapSet", "HamMo",
                  "CotPhunDoc", "CotPhunDocSole"}


def threat_columns(sections):
    """The columns of a planned level's opponents, hazards and pits, off-way secrets left out."""
    cols, base = [], 0
    for s in sections:
        if not s["title"].startswith("secret"):
            cols += [base + o["col"] for o in s["objs"] if o["kind"] in ("enemy", "killzone")
                     or (o["kind"] == "trap" and o["class"] in HAZARD_CLASSES)]
        base += len(s["grid"][0])
    return sorted(cols)


def threat_rate(sections):
    """Opponents, hazards and pits per 100 tiles of a planned level."""
    return 100.0 * len(threat_columns(sections)) / sum(len(s["grid"][0]) for s in sections)


def combined_share(sections):
    """The share of a planned level's threats that have another within COMBO_REACH columns."""
    cols = threat_columns(sections)
    near = sum(1 for i, c in enumerate(cols) if (i and c - cols[i - 1] <= COMBO_REACH)
               or (i + 1 < len(cols) and cols[i + 1] - c <= COMBO_REACH))
    return near / len(cols) if cols else 0.0


def is_breather(pos):
    return pos % BREATHER_EVERY == BREATHER_EVERY - 1


def plan_level(index, name, variant=0):
    """The plan of the `index`-th generated level (0 = truc2) nearest its threat rate, of a few drawn."""
    stem, _, place, pos = chapter_place(name)
    lo, hi = THREAT_RATE[stem]
    aim = lo + (hi - lo) * place - (BREATHER_RATE_CUT if is_breather(pos) else 0)
    plans = [draw_plan(index, name, f"{name}/{variant}/{k}" if variant or k else name) for k in range(PLANS_DRAWN)]
    # From the sixth level of the game on, a plan whose threats come too seldom together loses.
    few = lambda secs: index >= COMBOS_FROM and combined_share(secs) < COMBO_SHARE  # noqa: E731
    return min(plans, key=lambda secs: (few(secs), abs(threat_rate(secs) - aim)))


def draw_plan(index, name, seed):
    """One plan of a level: a start, the body, the gate."""
    rnd = random.Random(seed)
    stem, chapter, place, pos = chapter_place(name)
    known, new_kind = introduced(index)
    enemies = [k for k in known if k[0] in ("enemy", "shooter", "flyer")]
    traps = [k for k in known if k not in enemies] + [(p, None) for p in PITS]
    n = BASE_SEGMENTS + index // SEGMENTS_PER_LEVELS
    lo, hi = THREAT_SHARE[stem]
    share = lo + (hi - lo) * place - (BREATHER_CUT if is_breather(pos) else 0)
    threats = round(n * share)
    body, long_used = [], set()
    for i in range(n):
        if i < threats:
            pick = rnd.choice(enemies) if rnd.random() < 0.5 else rnd.choice(traps)
        else:
            pick = (rnd.choice(MOVES), None)
        if pick[0] in LONG_ONES:
            if pick[0] in long_used:
                pick = (rnd.choice(PITS), None)
            else:
                long_used.add(pick[0])
        body.append(pick)
    rnd.shuffle(body)
    body[0] = ("start_run", None)
    if new_kind:  # the new kind first, on its own after a calm run
        body.insert(1, new_kind)
        body.insert(2, ("step", None))
    if index % 4 == 1:  # the moving scenery on the calm run out of the start
        body.insert(1, ("scenery", None))
    # The set piece: the chapter's newest element right against an older one, on raised ground.
    newest = new_kind or rnd.choice(chapter_kinds(index) or [known[-1]])
    older = rnd.choice([k for k in known if k[0] not in LONG_ONES and k != newest and k not in chapter_kinds(index)]
                       or [k for k in known if k != newest])
    body.insert(len(body) // 2 + 1, ("set_piece", (newest, older)))
    # The three scrolls: one on the running line, one on a wall's top, one in a secret (or off the route).
    third = max(1, len(body) // 3)
    body.insert(third, ("run_scroll", None))
    body.insert(2 * third + 1, ("wall_scroll", None))
    body.insert(len(body) - 1, ("sky_cache", None))
    third_in = index % 3  # where the third scroll lies: the start cache, the sky cache or a high ledge
    sections = [lib.start_cache(index, prize="K" if third_in == 0 else "G", cliff=9 + index % 5)]
    if third_in == 2:
        body.insert(len(body) // 4 + 1, ("ledge_scroll", None))
    last_dash = -DASH_SPACING
    for i, (what, kind) in enumerate(body):
        here = sum(len(s["grid"][0]) for s in sections)
        if what == "dash_gap":
            if here - last_dash < DASH_SPACING:
                what = "gap"
            else:
                last_dash = here
        v = i + index
        rest = None
        if i and i % CHECKPOINT_EVERY == 0:  # a checkpoint's rest, laid before the challenge it guards
            width = CHECKPOINT_REST + rnd.choice((0, 1, 2, 3))
            rest = lib.run(v, width=width, coins=2, checkpoint=True, checkpoint_col=rnd.randrange(width - 1))
        if what == "start_run":  # a calm run out of the start: a held direction runs the ninja a while
            s = lib.run(v, width=START_RUN + index % 7, coins=7)
        elif what == "run_scroll":
            s = lib.raise_seg(lib.run(v, width=8 + index % 5, scroll=True, heart=index % 4 == 3), 1 + index % 2, shape=rnd)
        elif what == "wall_scroll":
            # Long enough that the double jump onto it comes down before the scroll near its far end.
            s = lib.double_wall(v, gem=index % 2 == 0, scroll=True, height=3 + (index // 3) % 2, width=10 + index % 3,
                                shape=rnd)
        elif what == "sky_cache":
            # Wide enough that the double jump onto it comes down a few tiles before its far edge.
            s = lib.sky_cache(v, height=4, prize="K" if third_in == 1 else "H", width=10 + (index // 3) % 3, shape=rnd)
        elif what == "ledge_scroll":
            guarded = ("guarded_ledge", None) in known
            s = (lib.guarded_ledge(v, scroll=True, shape=rnd) if guarded and rnd.random() < 0.5
                 else lib.high_ledge(v, col=3 + (index // 3) % 5, rock=True))
        elif what == "set_piece":
            (a, ka), (b, kb) = kind
            first = _pick_segment(a, ka, v, rnd, stem, place, index)
            second = _pick_segment(b, kb, v + 1, rnd, stem, place, index)
            if b in RAISABLE:
                second = lib.raise_seg(second, 1 + index % 2, shape=rnd)
            s = lib.join(f"set piece: {first['title']} + {second['title']}", first, second)
        else:
            s = _pick_segment(what, kind, v, rnd, stem, place, index)
            if what in RAISABLE and rnd.random() < RAISE_SHARE:
                s = lib.raise_seg(s, rnd.choice((1, 2)), shape=rnd)
        if rest is not None:
            s = dict(lib.join(s["title"], rest, s), raised=s.get("raised"))
        sections.append(s)
        if what not in ("run_scroll", "set_piece") and rnd.random() < TERRACE_SHARE * (1 - place):
            sections.append(lib.step(v, width=rnd.choice((3, 4, 5, 6)), height=rnd.choice((1, 2)),
                                     jars=rnd.choice((1, 2, 2, 3)), shape=rnd))
    sections = connect(sections, rnd)
    dais, at = rnd.choice(GATE_DAIS), GATE_COL + rnd.choice((-2, -1, 0, 1))
    gate = lib.seg("the gate", _gate_grid(GATE_WIDTH - index % 8, dais), [dict(finish(at), height=1)],
                   lib.jump_at(dais - 1.8, dais + 0.5))
    gate["gate_col"] = at
    sections.append(gate)
    check_joints(sections, seed)
    return sections


def check_joints(sections, seed):
    """Every section between the start and the gate begins and ends on flat ground at the ground
    row, so that any two fit side by side and the route runs from one into the next."""
    for s in sections[1:-1]:
        g = s["grid"]
        for c in (0, len(g[0]) - 1):
            if not lib.plain_ground(g, c):
                raise SystemExit(f"plan {seed}: section \"{s['title']}\" does not {'begin' if c == 0 else 'end'} "
                                 f"on flat ground (column {c})")


CONNECT_FLAT = 11           # columns of empty flat ground between two challenges that take a terrace


def connect(sections, rnd):
    """A low terrace (hopped onto, walked off) between two body segments wherever the ground
    between their challenges would run flat and empty for CONNECT_FLAT columns or more."""
    out = [sections[0]]
    for prev, nxt in zip(sections, sections[1:]):
        flat = lib.trailing_flat(prev) + lib.first_feature(nxt)
        # Not out of the start, nor into the gate or a pillar whose shield the ninja must run through.
        calm = prev["title"].startswith(("run", "secret: start")) or nxt["title"] in ("the gate", "poison pillar")
        if flat >= CONNECT_FLAT and not calm:
            out.append(lib.terrace(rnd, min(8, int(flat) - 5)))
        out.append(nxt)
    return out


def _gate_grid(width, dais):
    """The gate's ground: a dais one tile high from column `dais` to the wall at the end."""
    g = lib.Grid(width)
    g.block(dais, width - dais, 1)
    for r in range(lib.GROUND):
        g.text(width - 2, r, "SS")
    g.text(7, lib.GROUND - 7, "O.O.O")
    g.decorate(1, range(2, 12))
    return g


def chapter_levels():
    out = {}
    chosen = variants()
    for i, name in enumerate(chapter_level_names()):
        secs = plan_level(i, name, chosen.get(name, 0))
        out[name] = secs
    return out


def route_of(sections):
    """The reference route of an assembled level: the segments' steps at world x."""
    steps = [{"wait": START_WAIT_FRAMES}, {"press": "right"}]
    base = 0
    for s in sections:
        for k, st in enumerate(s["route"]):
            st = lib.moved(st, base)  # the places and positions a step waits for, at world x
            for key in ("x", "hop", "min", "max"):
                if key in st and (key in ("x", "hop") or "index" in st):
                    st[key] = round(st[key], 2)
            if k == 0:
                st["segment"] = s["title"]
            if "await" in st:  # the object by its world column
                if s["name_col"] is not None:
                    st["await"] = st["await"].replace("{col}", str(base + s["name_col"]))
                # A piece joined of segments names each one's object by its column in the piece.
                st["await"] = re.sub(r"\{col(\d+)\}", lambda m: str(base + int(m.group(1))), st["await"])
            steps.append(st)
        if s["title"] == "the gate":
            steps.append({"x": base + s.get("gate_col", GATE_COL) - 2, "segment": "the gate"})
        base += len(s["grid"][0])
    return {"format": 1, "steps": steps}


GATE_COL = 16          # the gate's column in the last section
GATE_DAIS = (4, 5, 6, 7, 8)  # columns of the last section before the dais the gate stands on
GATE_WIDTH = 30        # columns of the last section at most (the wall at its end stands nearer in some)
START_WAIT_FRAMES = 90  # the fade-in: the controls answer once it is over


# ---- building ----

def assemble(sections):
    rows = [""] * ROWS
    specials = []
    for title, grid, objs in sections:
        if len(grid) != ROWS:
            raise SystemExit(f"section \"{title}\": {len(grid)} rows, expected {ROWS}")
        width = len(grid[0])
        for r, line in enumerate(grid):
            if len(line) != width:
                raise SystemExit(f"section \"{title}\" row {r}: {len(line)} columns, expected {width}")
        base = len(rows[0])
        for r in range(ROWS):
            rows[r] += grid[r]
        for o in objs:
            o = dict(o)
            o["col"] += base
            o["section"] = title
            specials.append(o)
    return rows, specials


def terrain_gid(rows, r, c):
    ch = rows[r][c]
    w = len(rows[0])

    def at(rr, cc):
        return rows[rr][cc] if 0 <= rr < ROWS and 0 <= cc < w else "."

    if ch == "#":
        if at(r - 1, c) in "#S":
            return T["dirt_fill"] + 1
        left, right = at(r, c - 1) == "#", at(r, c + 1) == "#"
        # The map's edges continue the ground.
        left = left or c == 0
        right = right or c == w - 1
        name = ("ground_top_mid" if left and right else "ground_top_left" if right
                else "ground_top_right" if left else "ground_top_single")
        return T[name] + 1
    if ch == "S":
        return (T["stone_wall"] if at(r - 1, c) == "S" or r == 0 else T["stone_wall_top"]) + 1
    if ch == "W":
        return T["wood_plank"] + 1
    if ch == "=":
        left, right = at(r, c - 1) == "=", at(r, c + 1) == "="
        name = "platform_mid" if left == right else "platform_left" if right else "platform_right"
        return T[name] + 1
    return 0


def prop(name, ptype, value):
    return {"name": name, "type": ptype, "value": value}


def build(level, sections):
    rows, specials = assemble(sections)
    width = len(rows[0])
    ground, decor = [], []
    pickups, objects, enemies = [], [], []
    next_id = [1]

    def obj(name, cls, x, y, w=0, h=0, point=False, props=None):
        o = {"id": next_id[0], "name": name, "type": cls, "x": x, "y": y, "width": w, "height": h,
             "rotation": 0, "visible": True}
        if point:
            o["point"] = True
        if props:
            o["properties"] = sorted(props, key=lambda p: p["name"])
        next_id[0] += 1
        return o

    # Bamboo grows down to the ground: a stalk or top continues in empty cells below it.
    rows = [list(line) for line in rows]
    for c in range(width):
        for r in range(1, ROWS):
            if rows[r][c] == "." and rows[r - 1][c] in "bB":
                rows[r][c] = "b"
    rows = ["".join(line) for line in rows]

    counts = {}
    for r in range(ROWS):
        for c in range(width):
            ch = rows[r][c]
            ground.append(terrain_gid(rows, r, c))
            decor.append(T[DECOR[ch]] + 1 if ch in DECOR else 0)
            if ch in PICKUPS:
                prefab = PICKUPS[ch]
                counts[prefab] = counts.get(prefab, 0) + 1
                pickups.append((prefab, c, r))
            elif ch not in SOLID and ch not in DECOR and ch != ".":
                raise SystemExit(f"{level}: unknown character {ch!r} at column {c}, row {r}")
    pickups = [obj(f"{prefab}_{c}_{r}", prefab, c * TILE + TILE // 2, r * TILE + TILE // 2, point=True)
               for prefab, c, r in pickups]

    ground_y = lib.GROUND * TILE
    lessons = 0
    for s in specials:
        c = s["col"]
        kind = s["kind"]
        # Markers, points and lessons stand on the base ground or on a terrace `height` tiles up.
        floor_y = ground_y - s.get("height", 0) * TILE
        if kind == "marker":
            objects.append(obj(s["name"], "", c * TILE + TILE // 2, floor_y, point=True))
        elif kind == "point":
            props = [prop(k, t, v) for k, (t, v) in sorted(s.get("props", {}).items())]
            objects.append(obj(s["name"], s["class"], c * TILE + TILE // 2, floor_y, point=True, props=props))
        elif kind == "lesson":
            lessons += 1
            objects.append(obj(f"Lesson_{s['key']}", "guide_lesson", c * TILE, floor_y - 4 * TILE, TILE, 4 * TILE,
                               props=[prop("GuideTrigger.G", "string", s["key"]),
                                      prop("GuideTrigger.mainBtn", "string", CONTROLS[s["icon"]]),
                                      prop("GuideTrigger.mainAction", "string", ACTIONS[s["icon"]]),
                                      prop("GuideTrigger.pauseButton", "string", PAUSE_BUTTON),
                                      prop("Hint/Icon:SpriteRenderer.sprite", "string", "ui/" + s["icon"]),
                                      prop("Hint/Icon:PromptGlyph.action", "string", ACTIONS[s["icon"]]),
                                      prop("Hint/Text:TextMesh.text", "string", s["text"]),
                                      prop("Hint/Text:LocalizedLabel.key", "string", "lesson_" + s["key"])]))
        elif kind == "killzone":
            # Along the bottom of the pit, half a tile thick, so a fall shows the ninja landing in it.
            objects.append(obj(f"KillZone_{c}", "KillZone", c * TILE, ROWS * TILE - TILE // 2,
                               s["width"] * TILE, TILE // 2))
        elif kind == "platform":
            # The far end is a marker of its own, so the travel can be dragged in the editor.
            y = ground_y - s["height"] * TILE
            x = c * TILE + 3 * TILE // 2
            end = obj(f"Raft_{c}_End", "", x + s["travel"] * TILE, y, point=True)
            objects.append(obj(f"Raft_{c}", "moving_platform", x, y, point=True,
                               props=[prop("MovingPlatform.speed", "float", float(s["speed"])),
                                      {"name": "MovingPlatform.MovePosition", "type": "object", "value": end["id"]}]))
            objects.append(end)
        elif kind == "enemy":
            cls = s["class"]
            x, y = c * TILE + TILE // 2, ground_y - s["height"] * TILE
            name = f"{cls}_{c}"
            props = [prop(k, t, v) for k, (t, v) in sorted(s["props"].items())]
            marks = []
            if cls in SOLDIERS:
                (il, ir), (ol, orr) = s["patrol"], s["watch"]
                for field, dx in (("boderInL", -il), ("boderInR", ir), ("boderOutL", -ol), ("boderOutR", orr)):
                    m = obj(f"{name}_{field[5:]}", "", x + dx * TILE, y, point=True)
                    marks.append(m)
                    props.append({"name": f"{cls}.{field}", "type": "object", "value": m["id"]})
            elif cls == "LinhNemBom":
                m = obj(f"{name}_Limit", "", x - s["watch"][0] * TILE, y, point=True)
                marks.append(m)
                props.append({"name": "LinhNemBom.outL", "type": "object", "value": m["id"]})
            elif s.get("aim"):
                # A shooter looks from its eye toward this marker: on the ninja's side, the way in.
                m = obj(f"{name}_Aim", "", x - SHOOTER_AIM * TILE, y - SHOOTER_EYE * TILE, point=True)
                marks.append(m)
                # The prefab already faces left (its root is mirrored, the eye and the gun head with
                # it): flipping the sprite as well would turn its back to the way in.
                props.append({"name": f"{cls}.endPoint", "type": "object", "value": m["id"]})
            elif cls == "EnemyOnGround":
                m = obj(f"{name}_End", "", x + s["patrol"][1] * TILE, y, point=True)
                marks.append(m)
                props.append({"name": "EnemyOnGround.MovePosition", "type": "object", "value": m["id"]})
            enemies.append(obj(name, cls, x, y, point=True, props=props))
            enemies.extend(marks)
        elif kind == "trap":
            x = round(c * TILE + TILE // 2 + s["dx"] * TILE)
            y = round(ground_y - s["height"] * TILE)
            name = s["name"] or f"{s['class']}_{c}"
            props = [prop(k, t, v) for k, (t, v) in sorted(s["props"].items())]
            if s["class"] == "RotateTornado" and "RotateTornado.pivot" not in s["props"]:
                # The tornado turns about a world point: its own column, at the prefab's pivot height.
                props.append(dict(prop("RotateTornado.pivot", "class",
                                       {"x": x / TILE, "y": TORNADO_PIVOT_Y, "z": 0}), propertytype="Vec3"))
            objects.append(obj(name, s["class"], x, y, point=True, props=props))
        else:
            raise SystemExit(f"unknown special object kind {kind}")

    def tile_layer(lid, name, data):
        return {"id": lid, "name": name, "type": "tilelayer", "width": width, "height": ROWS, "x": 0, "y": 0,
                "opacity": 1, "visible": True, "data": data}

    def object_layer(lid, name, objs, props=None):
        layer = {"id": lid, "name": name, "type": "objectgroup", "x": 0, "y": 0, "opacity": 1, "visible": True,
                 "draworder": "topdown", "objects": objs}
        if props:
            layer["properties"] = props
        return layer

    doc = {
        "type": "map", "version": "1.10", "tiledversion": "1.10.2", "orientation": "orthogonal",
        "renderorder": "right-down", "width": width, "height": ROWS, "tilewidth": TILE, "tileheight": TILE,
        "infinite": False, "nextlayerid": 6, "nextobjectid": next_id[0],
        "tilesets": [{"firstgid": 1, "source": theme_of(level) + "_tiles.tsj"}],
        "layers": [
            tile_layer(1, "Ground", ground),
            tile_layer(2, "Decor", decor),
            object_layer(3, "Pickups", pickups),
            object_layer(4, "Objects", objects),
            # The opponents (prefabs named by their type) and their border markers.
            object_layer(5, "Enemies", enemies),
        ],
    }
    return doc, {"width": width, "lessons": lessons, **counts}


def write(doc):
    # One row of tiles per line keeps diffs of the layout readable.
    doc = json.loads(json.dumps(doc))
    rows = {}
    for layer in doc["layers"]:
        if layer["type"] == "tilelayer":
            data, w = layer["data"], layer["width"]
            key = f"@@{layer['name']}@@"
            rows[key] = ",\n  ".join(",".join(str(g) for g in data[i:i + w]) for i in range(0, len(data), w))
            layer["data"] = key
    text = json.dumps(doc, indent=1)
    for key, body in rows.items():
        text = text.replace(f'"{key}"', "[\n  " + body + "\n  ]")
    json.loads(text)  # still valid JSON
    return text + "\n"


# Hand-laid levels with a look of their own (the boss's map is tools/gen_boss.py's).
OWN_THEMES = {"boss1": "fortress"}


def theme_of(level):
    """The theme of a level: its chapter's (bamboo for the other hand-laid levels). Every theme's
    tileset has the same tile ids, so the theme only picks the tileset and the scene's "theme" (the
    parallax layers and the weather)."""
    if level in OWN_THEMES:
        return OWN_THEMES[level]
    for stem, _, _, theme in CHAPTERS:
        if level.startswith(stem) and level[len(stem):].isdigit():
            return theme
    return "bamboo"


def scene_text(level):
    scene = {"format": 1, "include": ["scenes/level_template.json"], "map": f"levels/{level}.tmj"}
    if theme_of(level) != "bamboo":
        scene["theme"] = theme_of(level)
    return json.dumps(scene) + "\n"


def outputs():
    """Every file the generator writes: path -> text."""
    files = {}
    for level, sections in LEVELS.items():
        doc, _ = build(level, sections)
        files[os.path.join("content", "levels", level + ".tmj")] = write(doc)
    names = []
    for level, sections in chapter_levels().items():
        doc, _ = build(level, [(s["title"], s["grid"], s["objs"]) for s in sections])
        files[os.path.join("content", "levels", level + ".tmj")] = write(doc)
        files[os.path.join("content", "levels", level + ".route.json")] = json.dumps(route_of(sections), indent=1) + "\n"
        files[os.path.join("content", "scenes", level + ".json")] = scene_text(level)
        names.append(level)
    # The build list: what is there stays in its place; the generated levels follow in play order.
    with open(os.path.join(ROOT, "content", "build.json"), encoding="utf-8") as f:
        scenes = json.load(f)["scenes"]
    # A list that has every generated level already stays as it is (other scenes, e.g. "Boss1",
    # may have been added after them).
    if not set(names) <= set(scenes):
        scenes = [s for s in scenes if s not in names] + names
    files[os.path.join("content", "build.json")] = json.dumps({"scenes": scenes}) + "\n"
    return files


def main():
    check = "--check" in sys.argv
    bad = False
    files = outputs()
    for rel, text in files.items():
        path = os.path.join(ROOT, rel)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except FileNotFoundError:
                same = False
            if not same:
                print(f"{path} differs from its layout")
                bad = True
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if not check:
        print(f"wrote {len(files)} files")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
