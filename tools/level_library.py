"""Segments the chapter levels are built from, each with the inputs that take the ninja across it.

A segment is a section of tools/gen_levels.py (12 rows of ASCII, special objects by column) plus
its route: steps of tools/replay_route.py whose "x" is a column of the segment (the assembler moves
it to the level's world x). The runner holds "right" all the way, so a segment's route only says
where to jump, dash or throw. Every segment starts and ends on flat ground at the ground row, so
any two fit side by side.

New kinds of ground (traps, collapsing floors) are new functions here returning the same shape;
tools/gen_levels.py picks segments by name from SEGMENTS (in the order of its KIND_ORDER), so a kind
is added in one place.
"""
import math
import re

ROWS = 12
GROUND = 10  # first ground row (its top is world y = 2)

# Decoration for the flat stretches, cycled so neighbouring sections differ.
DECOR_ROWS = ["..u...f..r...g.u..f..", "...f..g....u...r..g..", "..r...u..f...g...u..."]


class Grid:
    def __init__(self, width):
        self.w = width
        self.rows = [["."] * width for _ in range(ROWS)]
        for r in (GROUND, GROUND + 1):
            self.rows[r] = ["#"] * width

    def put(self, col, row, ch):
        assert 0 <= col < self.w and 0 <= row < ROWS, (col, row)
        self.rows[row][col] = ch

    def text(self, col, row, s):
        for i, ch in enumerate(s):
            if ch != " ":
                self.put(col + i, row, ch)

    def block(self, col, width, height, ch="#"):
        """A solid block standing on the ground, `height` tiles tall."""
        for r in range(GROUND - height, GROUND):
            for c in range(col, col + width):
                self.put(c, r, ch)

    def pit(self, col, width):
        for r in (GROUND, GROUND + 1):
            for c in range(col, col + width):
                self.put(c, r, ".")

    def decorate(self, variant, cols):
        """Ground decoration in the free cells of the row above the ground."""
        line = DECOR_ROWS[variant % len(DECOR_ROWS)]
        for c in cols:
            if self.rows[GROUND - 1][c] == "." and self.rows[GROUND][c] == "#":
                ch = line[c % len(line)]
                if ch != ".":
                    self.put(c, GROUND - 1, ch)

    def lines(self):
        return ["".join(r) for r in self.rows]


def seg(title, grid, objs=(), route=(), name_col=None):
    """A segment. An "await" step names its object with "{col}" for the column `name_col` of the
    segment, and a position it waits for ("min" / "max" of an "index") as x in the segment: the
    assembler moves both to the level's columns."""
    return {"title": title, "grid": grid.lines(), "objs": list(objs), "route": list(route), "name_col": name_col}


def pick(shape, default, choices):
    """A segment's geometry: the `default` in the gallery and the tests (no `shape`), one of
    `choices` drawn by the level plan's random `shape` otherwise, so that the same kind of
    challenge is laid out a little differently wherever it comes."""
    return default if shape is None else shape.choice(choices)


def moved(step, dx):
    """A route step `dx` columns further right: the places it waits for ("x", "hop") and the
    positions an "await" of a vector waits between."""
    step = dict(step)
    for key in ("x", "hop"):
        if key in step:
            step[key] = step[key] + dx
    if "index" in step:
        for key in ("min", "max"):
            if key in step:
                step[key] = step[key] + dx
    return step


def jump_at(col, past):
    """Jump once the ninja is at `col`, again after any landing short of `past`."""
    return [{"x": col}, {"hop": past}]


# ---- the segments (v: decoration variant; extras: pickups given by the level plan) ----

def jar(col, big=False, barrel=False):
    """A jar (or a barrel) standing on the ground: the ninja runs through it; a shuriken or a dash
    breaks it for a bag of coins (a big bag when `big`)."""
    cls = "ThungGo" if barrel else "CaiLo"
    props = {f"{cls}.tienTo": ("bool", True)} if big else {}
    return {"kind": "trap", "col": col, "class": cls, "props": props, "height": 0, "dx": 0, "name": None}


def run(v=0, width=12, coins=5, scroll=False, checkpoint=False, heart=False, jars=0, checkpoint_col=1):
    """Flat ground with a line of coins to run through (and `jars` jars at its end); a
    checkpoint at `checkpoint_col`."""
    g = Grid(width)
    g.decorate(v, range(width))
    start = (width - coins) // 2
    g.text(start, GROUND - 1, "o" * coins)
    if scroll:
        g.put(start + coins // 2, GROUND - 1, "K")
    if heart:
        g.put(start + coins // 2, GROUND - 3, "H")
    objs = [{"kind": "point", "col": checkpoint_col, "name": "Checkpoint", "class": "Checkpoint"}] if checkpoint else []
    objs += [jar(width - 1 - i, big=(v + i) % 2 == 0, barrel=(v + i) % 3 == 1) for i in range(jars)]
    return seg("run", g, objs)


LANDING = 8  # tiles of flat ground after a block the ninja jumps off: where that jump comes down
PIT_LEADS = (4, 5)  # tiles of ground before a pit: room for a jump from the segment before to land


def rocks(v=0, height=2, width=6, shape=None):
    """A block to jump onto and walk off, coins in an arc over it (three high takes a double jump,
    with a longer run-up)."""
    lead = (6 if height >= 3 else 4) + pick(shape, 0, (0, 1))
    if shape is None:
        landing = LANDING
    else:  # walked off: it comes down a tile or two on (or on a shelf), or where a jump clean over
        # a short rock does
        shelf = descent(height, shape)
        landing = max(landing_after(height, shelf) - 1,
                      math.ceil((ROCK_DOUBLE_OVER if height >= 3 else ROCK_JUMP_OVER) - width))
        landing += shape.choice((0, 1))
    g = Grid(lead + width + landing)
    g.block(lead, width, height)
    g.text(lead, GROUND - height - 2, "o" * width)
    g.decorate(v, list(range(lead)) + list(range(lead + width, g.w)))
    if height >= 3:  # a double jump: onto a long rock, clean over a short one
        route = [{"x": lead - 4.5}, {"grounded": True}, {"tap": "jump"}, {"wait": 15}, {"tap": "jump"},
                 {"wait": 10}, {"grounded": True}]
    else:
        route = [{"x": lead - 2.5}] + ([{"hop": lead + 0.5}] if shape is not None else [])
    if shape is None:  # hop along the top and off the far edge
        route.append({"hop": lead + width + 0.8})
    else:  # walk off the far edge
        route += [{"x": lead + width + 0.5}, {"grounded": True}] + lay_descent(g, lead + width, shelf)
    return seg("rocks", g, route=route)


# Tiles past a rock's near face where the jump onto it comes down (a rock shorter is jumped clean
# over), with a tile and a half to spare: a running jump's and a double jump's.
ROCK_JUMP_OVER, ROCK_DOUBLE_OVER = 7.3, 9.8


def gap(v=0, width=3, shape=None):
    """A pit to jump over; falling in kills."""
    lead = pick(shape, 4, PIT_LEADS)
    g = Grid(lead + width + pick(shape, 5, (4, 5, 6)))
    g.pit(lead, width)
    g.text(lead, GROUND - 3, "o" * width)
    _far_side(g, lead + width, shape, width <= FAR_SIDE_GAP)
    g.decorate(v, list(range(lead - 1)) + list(range(lead + width + 1, g.w)))
    # A running jump carries about 8 tiles: taken a tile before the edge it clears up to 6.
    assert width <= 6, width
    return seg("gap", g, [{"kind": "killzone", "col": lead, "width": width}], jump_at(lead - 1.0, lead + width + 0.5))


FAR_SIDE_GAP = 5     # tiles: a pit up to this wide may have its far side a tile higher
FAR_SIDE_SHARE = 0.5  # pits whose far side is a tile higher (a ledge the ninja walks off)


def _far_side(g, at, shape, allowed):
    """The ground beyond a pit (from column `at`) a tile higher for a few columns, when the plan
    draws it: the jump comes down on that ledge and the run walks off its end."""
    if shape is None or not allowed or shape.random() >= FAR_SIDE_SHARE:
        return
    g.block(at, max(2, g.w - at - 2), 1)


def double_wall(v=0, gem=True, scroll=False, height=4, width=8, shape=None, stairs=True):
    """A wall `height` (3 to 5) tiles high and `width` long: one jump and a second in the air bring
    the ninja onto it (a scroll lies near its far end)."""
    lead = pick(shape, 6, (6, 7))
    # The ninja walks off the far end (a jump off it would fly 14 tiles from a wall 4 high): it
    # comes down a tile or two further for each tile of the wall's height, or on a shelf.
    shelf = descent(height, shape) if stairs else None
    landing = LANDING if shape is None else landing_after(height, shelf)
    g = Grid(lead + width + pick(shape, landing, (landing, landing + 1)))
    g.block(lead, width, height)
    if gem:
        g.put(lead + width // 2, GROUND - height - 1, "G")
    if scroll:
        g.put(lead + width - 2, GROUND - height - 1, "K")
    g.text(lead + 1, GROUND - height - 1, "oo")
    g.decorate(v, list(range(lead - 1)) + list(range(lead + 1 + width, g.w)))
    route = [{"x": lead - 4.5}, {"grounded": True}, {"tap": "jump"}, {"wait": 15}, {"tap": "jump"},
             {"grounded": True, "above": 2 + height - 1}]
    if shape is None:  # run along the top (through the scroll) and hop off at the far end
        if scroll:
            route.append({"x": lead + width - 0.9})
        route.append({"hop": lead + width + 0.8})
    else:  # run along the top and walk off its far end
        route += [{"x": lead + width + 0.5}, {"grounded": True}] + lay_descent(g, lead + width, shelf)
    return seg("double-jump wall", g, route=route)


WALK_OFF_MARGIN = 3  # tiles of ground beyond a wall's height after it: where a walk off it lands
DESCENT_SHARE = 0.6  # walls and rocks two tiles high or more walked down over a shelf


def descent(height, shape):
    """(width, height) of a shelf that a walk off something `height` tiles high comes down on
    before the ground (about half as high, wide enough for the drop's landing), or None."""
    if shape is None or height < 2 or shape.random() >= DESCENT_SHARE:
        return None
    shelf = height // 2
    return 4 + (height - shelf) // 2 + shape.choice((0, 1)), shelf


def landing_after(height, shelf):
    """Columns after an edge `height` tiles high where a walk off it (over `shelf`) comes down."""
    return shelf[0] + shelf[1] + WALK_OFF_MARGIN if shelf else height + WALK_OFF_MARGIN


def lay_descent(g, at, shelf):
    """The shelf at column `at`, and the route steps that walk off it."""
    if not shelf:
        return []
    for r in range(GROUND - shelf[1] - 1, GROUND):  # no decoration where the shelf stands
        for c in range(at, at + shelf[0]):
            g.put(c, r, ".")
    g.block(at, shelf[0], shelf[1])
    return [{"x": at + shelf[0] + 0.5}, {"grounded": True}]

DASH_GAP = 9  # tiles: a run and a jump alone fall short, the dash carries over

def dash_gap(v=0, shape=None):
    """A pit too wide to jump: jump at the edge and dash at the top of the jump."""
    lead, width = pick(shape, 4, PIT_LEADS), pick(shape, DASH_GAP, (DASH_GAP - 1, DASH_GAP))
    g = Grid(lead + width + pick(shape, 6, (5, 6, 7)))
    g.pit(lead, width)
    g.text(lead + pick(shape, 3, (2, 3, 4)), GROUND - 5, "oooo")
    _far_side(g, lead + width, shape, True)
    g.decorate(v, list(range(lead - 1)) + list(range(lead + 1 + width, g.w)))
    # Take off at the edge and dash just past the top of the jump: the dash ends with the ninja
    # standing still in the air, so it must carry it over the far edge.
    route = [{"x": lead - 0.2}, {"tap": "jump"}, {"wait": 36}, {"tap": "dash"}, {"grounded": True}]
    return seg("dash gap", g, [{"kind": "killzone", "col": lead, "width": width}], route)


def high_ledge(v=0, scroll=True, col=5, rock=False):
    """A bamboo ledge over the way at `col`, reached only by a double jump (off the route); a low
    rock beyond it (`rock`) is hopped on the way."""
    g = Grid(col + 9 + (6 if rock else 0))
    g.text(col, GROUND - 6, "====")
    if scroll:
        g.put(col + 1, GROUND - 7, "K")
    g.text(col, GROUND - 7, "o")
    g.text(col + 3, GROUND - 7, "o")
    g.decorate(v, range(col + 9))
    route = []
    if rock:
        g.block(col + 6, 2, 1)
        route = hop_over(col + 6, 2)
    return seg("high ledge", g, route=route)


# Opponents by kind: the soldier's own tuning for the route, and how the ninja passes it.
# "throws": shurikens thrown from `reach` tiles away (hp is set to match so each throw counts).
ENEMY_PASS = {
    "LinhCamKiem": {"throws": 1, "reach": 5},
    "LinhGacKK": {"throws": 1, "reach": 5},
    "LinhGacKG": {"throws": 1, "reach": 5},
    "LinhDash": {"throws": 1, "reach": 5},
    "LinhGai": {"throws": 1, "reach": 5},
    "LinhGacSung": {"throws": 1, "reach": 6},
    "LinhNemBom": {"throws": 1, "reach": 5},
    "BanTen": {"throws": 1, "reach": 6},
    "Sniper": {"throws": 1, "reach": 6},
    "EnemyOnGround": {"throws": 1, "reach": 5},
}
# Fields a plan sets on an opponent (the soldiers' hit points; the rest keep their prefab values).
HP_FIELD = {k: f"{k}.hp" for k in ("LinhCamKiem", "LinhGacKK", "LinhGacKG", "LinhDash", "LinhGai",
                                    "LinhGacSung", "LinhNemBom")}


THROW_WAIT = 50  # frames a shuriken takes over the few tiles to a soldier
THROW_GAP = 40   # frames between two throws: the shuriken cools down for 0.5 s
SHIELD_REACH = 3.0  # tiles from a shield soldier where the ninja waits for it to lower its shield


def enemy_stretch(kind, v=0, hp=1, shape=None):
    """One opponent on a flat stretch; the ninja takes it down with shurikens before it is close
    (a soldier with `hp` hit points takes as many)."""
    p = dict(ENEMY_PASS[kind])
    if kind in HP_FIELD:
        p["throws"] = max(p["throws"], hp)
    col = pick(shape, 12, (8, 9, 10, 11, 12))
    g = Grid(col + pick(shape, 6, (4, 5, 6, 7)))
    g.text(2, GROUND - 1, "ooo")
    g.text(col + 2, GROUND - 1, "oo")
    g.decorate(v, list(range(0, 2)) + list(range(col + 4, g.w)))
    props = {HP_FIELD[kind]: ("int", p["throws"])} if kind in HP_FIELD else {}
    e = {"kind": "enemy", "col": col, "class": kind, "patrol": (1, 1), "watch": (4, 4), "props": props, "height": 0}
    # A shuriken flies little faster than the ninja runs: the ninja stops to throw, or it would
    # reach the soldier together with its shuriken.
    throws = []
    for i in range(p["throws"]):
        if i:
            throws.append({"wait": THROW_GAP})
        throws.append({"tap": "shuriken"})
    if kind == "LinhGai":
        # Its spiked shield stops shurikens: the ninja steps inside its watch and throws in the
        # second it stands with the shield lowered before it charges.
        route = [{"x": col - SHIELD_REACH}] + stop_and(
            [{"await": f"{kind}_{{col}}", "component": kind, "field": "up", "equals": False}] + throws
            + [{"wait": THROW_WAIT}])
    else:
        route = [{"x": col - p["reach"]}] + stop_and(throws + [{"wait": THROW_WAIT}])
    return seg(f"{kind} stretch", g, [e], route, name_col=col)


# ---- opponents that are not soldiers ----

SHOOTER_THROW = 14.5    # tiles from a shooter where the ninja stops and throws: beyond its sight
                        # (12 tiles from its eye, half a tile ahead of it), within a throw
SHURIKEN_FLIGHT = 100   # frames a shuriken takes to cross that distance, with a margin
SHOOTER_COL = 18        # the shooter's column in its stretch: the ninja throws from column 4
FLYER_THROW = 9.5       # tiles from a bee or flyer where the ninja throws, before it wakes (7 / 8)
FLYER_HEIGHT = 0.65     # tiles above the ground a bee or flyer hovers: at the shuriken's height
FLYER_FLIGHT = 70       # frames a shuriken takes to a bee or flyer, with a margin


def stop_and(steps):
    """Let go of the run for `steps` (the ninja comes to a stand first), then run on."""
    return [{"release": "right"}, {"wait": 20}] + list(steps) + [{"press": "right"}]


HURDLE_OFF = 10  # tiles before a shooter of the low rock in its field of fire, hopped after the throw


def shooter(kind, v=0, shape=None):
    """An archer or a sniper on the way, facing the ninja: it shoots along the ground as far as
    it sees, so the ninja stops out of its sight and throws from there. A low rock lies in its
    field of fire (when the plan shapes it): the ninja hops it once the shooter has fallen."""
    col = pick(shape, SHOOTER_COL, (SHOOTER_COL, SHOOTER_COL + 1, SHOOTER_COL + 2))
    g = Grid(col + pick(shape, 4, (4, 5, 6)))
    g.text(3, GROUND - 1, "ooo")
    g.text(col + 1, GROUND - 1, "oo")
    g.decorate(v, list(range(0, 3)) + list(range(col + 3, g.w)))
    e = {"kind": "enemy", "col": col, "class": kind, "patrol": (0, 0), "watch": (0, 0), "props": {}, "height": 0,
         "aim": True}
    route = [{"x": col + 0.5 - SHOOTER_THROW}] + stop_and([{"tap": "shuriken"}, {"wait": SHURIKEN_FLIGHT}])
    hurdle = pick(shape, 0, (2, 3))  # a lone tile would read as a tuft of grass, not a rock
    if hurdle:
        g.block(col - HURDLE_OFF, hurdle, 1)
        route += hop_over(col - HURDLE_OFF, hurdle)
    # A fallen shooter still bars the way: the ninja jumps over it.
    route += hop_over(col)
    return seg(f"{kind} on the way", g, [e], route)


def flyer(kind, v=0, shape=None):
    """A bee or a flyer hovering over the way; it wakes when the ninja comes near and homes in,
    so the ninja throws first."""
    col = pick(shape, 14, (12, 13, 14, 15))
    g = Grid(col + pick(shape, 6, (5, 6, 7)))
    g.text(2, GROUND - 1, "ooo")
    g.text(col + 2, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 2)) + list(range(col + 5, g.w)))
    e = {"kind": "enemy", "col": col, "class": kind, "patrol": (0, 0), "watch": (0, 0), "props": {},
         "height": FLYER_HEIGHT}
    route = [{"x": col + 0.5 - FLYER_THROW}] + stop_and([{"tap": "shuriken"}, {"wait": FLYER_FLIGHT}])
    return seg(f"{kind} over the way", g, [e], route)


def guarded_ledge(v=0, scroll=False, shape=None):
    """A high ledge off the way with a scroll, guarded by a flyer that only a stomp kills: the
    ninja on the way runs under it faster than it follows."""
    col = pick(shape, 5, (3, 4, 5, 6, 7))
    s = high_ledge(v, scroll, col=col)
    s["title"] = "guarded ledge"
    s["objs"].append({"kind": "enemy", "col": col + 2, "class": "Enemy_FlyingA", "patrol": (0, 0), "watch": (0, 0),
                      "props": {}, "height": 8})
    return s


# ---- traps ----

def trap_at(col, cls, props=None, height=0, dx=0):
    return {"kind": "trap", "col": col, "class": cls, "props": props or {}, "height": height, "dx": dx, "name": None}


def hop_over(col, width=1):
    """Jump over an obstacle at `col` (`width` tiles): take off two tiles before it."""
    return jump_at(col - 1.8, col + width + 0.5)


def ground_trap(kind, v=0, pair=False, shape=None):
    """A trap on the ground that the ninja jumps over: spikes, a bear trap, a cage, a saw, a vent
    (`pair`: a second one where the first jump comes down, taken with the next jump)."""
    cls, height, width = GROUND_TRAPS[kind]
    col = pick(shape, 8, (6, 7, 8, 9))
    tail = pick(shape, 8, (6, 7, 8, 9))
    if pair and kind not in ("vent", "saw"):
        spacing = pick(shape, PAIR_SPACING, (PAIR_SPACING - 1, PAIR_SPACING))
        g = Grid(col + spacing + tail)
        g.text(2, GROUND - 1, "oo")
        g.text(col, GROUND - 4, "o" * (spacing + 1))
        g.decorate(v, list(range(0, 2)) + list(range(col + spacing + 5, g.w)))
        objs = [trap_at(col, cls, height=height), trap_at(col + spacing, cls, height=height)]
        return seg(f"{cls} pair on the way", g, objs, hop_over(col, width + spacing))
    g = Grid(col + tail)
    g.text(2, GROUND - 1, "oo")
    g.text(col - 1, GROUND - 4, "ooo")
    g.decorate(v, list(range(0, 2)) + list(range(col + 5, g.w)))
    # The vent's flame stands taller than a jump clears on the way up: it takes a double jump.
    route = double_jump_at(col - 3.0, col + width + 0.5) if kind == "vent" else hop_over(col, width)
    return seg(f"{cls} on the way", g, [trap_at(col, cls, height=height)], route)


PAIR_SPACING = 3  # columns between a pair of ground traps, cleared by one running jump (about 8 tiles)

# class, height above the ground (tiles), width to clear (tiles)
GROUND_TRAPS = {"spikes": ("Trap1", 0, 1), "bear_trap": ("TrapBayGau", 0, 1), "cage": ("TrapLong", 0, 1),
                "saw": ("Trap3", 0.5, 1), "vent": ("Trap7", 0, 1)}


def collapsing(v=0, pieces=3, shape=None):
    """A pit bridged by ground that gives way a moment after it is touched: keep running."""
    width = 2 * pieces
    lead = pick(shape, 4, PIT_LEADS)
    g = Grid(lead + width + pick(shape, 5, (4, 5, 6)))
    g.pit(lead, width)
    g.text(lead, GROUND - 2, "o" * width)
    g.decorate(v, list(range(lead - 1)) + list(range(lead + 1 + width, g.w)))
    objs = [trap_at(lead + 2 * i, "DatTut", dx=0.5) for i in range(pieces)] + [
        {"kind": "killzone", "col": lead, "width": width}]
    return seg("collapsing ground", g, objs)


def door(v=0, shape=None):
    """A door across the way that two shurikens break."""
    col = pick(shape, 10, (8, 9, 10, 11))
    g = Grid(col + pick(shape, 6, (5, 6, 7)))
    g.text(2, GROUND - 1, "ooo")
    g.text(col + 2, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 2)))
    route = [{"x": col + 0.5 - 6}] + stop_and([{"tap": "shuriken"}, {"wait": THROW_GAP}, {"tap": "shuriken"}, {"wait": 40}])
    return seg("door", g, [trap_at(col, "HamMo")], route)


def double_jump_at(col, past):
    """Jump at `col` and again at the top of the jump; land beyond `past`."""
    return [{"x": col}, {"tap": "jump"}, {"wait": 15}, {"tap": "jump"}, {"x": past}, {"grounded": True}]


def falling_logs(v=0, shape=None):
    """Logs that drop when the ninja comes near and stand on the way as a spiked fence: step in,
    let them fall, back off for a run-up and double-jump the fence."""
    # The logs stand over columns col - 0.3 .. col + 1.5; their trigger is two tiles before them.
    col = pick(shape, 11, (8, 9, 10, 11))
    g = Grid(col + pick(shape, 11, (9, 10, 11)))
    g.text(col - 1, GROUND - 6, "oooo")
    g.decorate(v, list(range(0, 4)) + list(range(col + 4, g.w)))
    route = ([{"x": col - 1.9}] + stop_and([{"wait": 90}, {"press": "left"}, {"wait": 30}, {"release": "left"}])
             + double_jump_at(col - 3.2, col + 2.5))
    return seg("falling logs", g, [trap_at(col, "Trap2")], route)


def await_trap(name, field):
    """Wait for the trap's next dangerous spell to end: the way is safe for a while then."""
    return [{"await": name, **field(True)}, {"await": name, **field(False)}]


def electric(v=0, shape=None):
    """An electric trap under a stone ledge sparks down at intervals: wait out a spark, then run."""
    col = pick(shape, 9, (7, 8, 9, 10))
    g = Grid(col + pick(shape, 9, (7, 8, 9)))
    g.text(col - 1, GROUND - 5, "SSS")
    g.text(2, GROUND - 1, "oo")
    g.text(col - 1, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 2)) + list(range(col + 5, g.w)))
    danger = lambda on: {"component": "TrapMay", "field": "danger", "equals": on}  # noqa: E731
    route = [{"x": col - 3.2}] + stop_and(await_trap("TrapMay_{col}", danger))
    # The plan sets the sparks off at its own moment, so no two electric traps spark in step.
    props = {} if shape is None else {"TrapMay.delay": ("float", shape.choice((0.0, 0.4, 0.8, 1.2)))}
    return seg("electric trap", g, [trap_at(col, "TrapMay", props, height=4)], route, name_col=col)


def flame(v=0, shape=None):
    """A flame nozzle in the side of a rock sweeps the ground beyond it: wait out a burst, then
    jump the rock and run through."""
    col = pick(shape, 6, (5, 6, 7))
    g = Grid(col + pick(shape, 14, (12, 13, 14)))
    g.block(col, 1, 2, "S")
    g.text(2, GROUND - 1, "oo")
    g.text(col + 2, GROUND - 3, "ooo")
    g.decorate(v, list(range(0, 3)) + list(range(col + 7, g.w)))
    danger = lambda on: {"component": "TrapSet", "field": "danger", "equals": on}  # noqa: E731
    route = [{"x": col - 3.5}] + stop_and(await_trap("TrapSet_{col}", danger)) + jump_at(col - 1.6, col + 6)
    return seg("flame trap", g, [trap_at(col + 1, "TrapSet", height=0.5)], route, name_col=col + 1)


def poison_pillar(v=0, shape=None):
    """A pillar with a poison stream rising from it: the shield before it lets the ninja jump
    through the stream."""
    col = pick(shape, 10, (9, 10, 11, 12))
    g = Grid(col + pick(shape, 8, (8, 9)))
    g.put(col - 6, GROUND - 1, "D")
    g.text(col + 5, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 3)) + list(range(col + 6, g.w)))
    return seg("poison pillar", g, [trap_at(col, "CotPhunDoc")], jump_at(col - 1.8, col + 1.5))


def poison_spray(v=0, spray=None, shape=None):
    """A pillar that sprays poison by turns (`spray` seconds on, as long off; the prefab's when
    None): wait for a spray to stop, then jump over."""
    col = pick(shape, 8, (7, 8, 9, 10))
    g = Grid(col + pick(shape, 10, (8, 9, 10)))
    g.text(2, GROUND - 1, "oo")
    g.text(col + 3, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 2)) + list(range(col + 7, g.w)))
    spraying = lambda on: {"active": on}  # noqa: E731
    route = [{"x": col - 3.5}] + stop_and(await_trap("CotPhunDocSole_{col}/DocSat", spraying)) + jump_at(col - 1.8, col + 1.5)
    props = {} if spray is None else {"CotPhunDocSole.phunTime": ("float", spray)}
    return seg("poison spray", g, [trap_at(col, "CotPhunDocSole", props)], route, name_col=col)


def scenery(v=0, shape=None):
    """A calm stretch with the moving scenery: a pinwheel, a spark pipe, a blood blob, a tornado
    (in the plan's order, a few tiles apart)."""
    things = [("Twist", 3.5), ("Trap6", 3.2), ("CucMau", 3.5), ("RotateTornado", 2.5)]
    if shape is not None:
        shape.shuffle(things)
    cols = [3, 9, 14, 19]
    if shape is not None:
        cols = [3]
        for _ in things[1:]:
            cols.append(cols[-1] + shape.choice((4, 5, 6)))
    g = Grid(cols[-1] + 3)
    g.text(4, GROUND - 1, "ooooo")
    g.text(12, GROUND - 1, "ooo")
    g.decorate(v, range(g.w))
    route = []
    if shape is not None:  # a low rock among the scenery, hopped on the way
        at = cols[1] + 2
        for c in range(at, at + 2):
            g.put(c, GROUND - 1, ".")
        g.block(at, 2, 1)
        route = hop_over(at, 2)
    objs = [trap_at(col, cls, height=h) for col, (cls, h) in zip(cols, things)] + [jar(g.w - 1, big=True)]
    return seg("scenery", g, objs, route)


# ---- platforming ----

RAFT_COL, RAFT_TRAVEL, RAFT_SPEED = 6, 13, 3  # the raft's column, its travel and speed (tiles, tiles/s)
RAFT_PIT = 16  # tiles of the pit a raft crosses (its travel less three: the raft's own width)

def raft(v=0, speed=RAFT_SPEED, shape=None):
    """A raft over a wide pit (`speed` tiles/s): wait at the edge until it comes back, hop on, ride,
    hop off."""
    pit = pick(shape, RAFT_PIT, (RAFT_PIT - 3, RAFT_PIT - 2, RAFT_PIT - 1))
    travel = RAFT_TRAVEL - (RAFT_PIT - pit)
    # The hop off the raft at the far end comes down some 7 tiles on.
    g = Grid(36 - (RAFT_PIT - pit) if shape is None else 6 + pit + shape.choice((9, 10, 11)))
    g.pit(6, pit)
    g.put(14, GROUND - 5, "H" if v % 5 == 0 else "o")
    g.decorate(v, list(range(0, 5)) + list(range(6 + pit + 1, g.w)))
    start_x = RAFT_COL + 1.5
    objs = [{"kind": "platform", "col": RAFT_COL, "travel": travel, "speed": speed, "height": 1},
            {"kind": "killzone", "col": 6, "width": pit}]
    name = "Raft_{col}"
    # The ninja is about a second in the air: it takes off as the raft comes back within reach.
    # First the raft at its far end, so the ninja always meets it on a whole way back.
    route = [{"x": 3.5}, {"release": "right"}, {"wait": 30},
             {"await": name, "component": "Transform", "field": "position", "index": 0,
              "min": start_x + travel - 0.5},
             {"await": name, "component": "MovingPlatform", "field": "OnTheMove", "equals": True},
             {"await": name, "component": "Transform", "field": "position", "index": 0, "max": start_x + 8.4},
             {"press": "right"}, {"wait": 8}, {"tap": "jump"}, {"grounded": True, "above": 2.5},
             {"release": "right"},
             {"await": name, "component": "Transform", "field": "position", "index": 0,
              "min": start_x + travel - 0.5},
             {"press": "right"}, {"tap": "jump"}, {"x": 6 + pit + 1}, {"grounded": True}]
    return seg("raft", g, objs, route, name_col=RAFT_COL)


SHAFT_FACE = 12  # the cliff's face in a wall shaft: the hanging rock stands 3 columns before it


def wall_shaft(v=0, scroll=False, shape=None):
    """A cliff reached by wall jumps: off the cliff face to a hanging rock and back onto the top
    (`top` columns long, the scroll near its far end)."""
    top = pick(shape, 16, (12, 14, 16))
    g = Grid(SHAFT_FACE + top + 6 + LANDING - 2)
    for r in range(0, 6):
        g.text(SHAFT_FACE - 5, r, "SS")
    for r in range(3, GROUND):
        g.text(SHAFT_FACE, r, "#" * top)
    g.text(4, GROUND - 1, "oooo")
    g.put(16, 2, "o")
    g.put(SHAFT_FACE + top - 4, 2, "K" if scroll else "o")
    end = SHAFT_FACE + top
    g.decorate(v, list(range(0, 4)) + list(range(end + 1, g.w)))
    route = [{"x": 10.5}, {"grounded": True}, {"tap": "jump"}, {"walled": True},
             {"release": "right"}, {"press": "left"}, {"tap": "jump"}, {"wait": 5}, {"walled": True},
             {"release": "left"}, {"press": "right"}, {"tap": "jump"}, {"grounded": True, "above": 8.5},
             {"hop": end + 0.8}]
    return seg("wall shaft", g, route=route)


SEGMENTS = {"run": run, "rocks": rocks, "gap": gap, "double_wall": double_wall, "dash_gap": dash_gap,
            "high_ledge": high_ledge, "enemy": enemy_stretch, "shooter": shooter, "flyer": flyer,
            "guarded_ledge": guarded_ledge, "ground_trap": ground_trap, "collapsing": collapsing, "door": door,
            "falling_logs": falling_logs, "electric": electric, "flame": flame, "poison_pillar": poison_pillar,
            "poison_spray": poison_spray, "scenery": scenery, "raft": raft, "wall_shaft": wall_shaft}


# ---- variants: the same challenge on raised ground, wider pits, taller walls ----

RAISE_ENTRY = 3     # ground columns before a raised segment's step
RAISE_LEAD = 8      # raised columns where the jump onto the step comes down
RAISE_EXIT = 9      # ground columns where the jump off the far edge comes down
RAISE_EXIT_JARS = 2  # jars standing at the end of those columns
WALK_OFF_EXIT = 5    # ground columns after a raised segment the ninja walks off (at least)
LEAP_LANDING = 9     # tiles a segment's last jump (or its last mark) must lie before its end
                     # for a pit under the jump off its far edge: the ninja runs again by then


RAISED_MARK = 12.5  # tiles from a raised segment's step to the first place its route waits for: the
                    # jump onto the step touches its corner and jumps again, coming down 11 or 12 on


# Cells of a section that may be cut away with its first columns: air, coins and decoration.
CUTTABLE = set(".oO") | set("".join(DECOR_ROWS))


def plain_ground(grid, c):
    """Whether column `c` of a section is flat ground at the ground row with nothing on it but
    coins and decoration."""
    return all(grid[r][c] == "#" for r in (GROUND, GROUND + 1)) and all(grid[r][c] in CUTTABLE for r in range(GROUND))


def first_feature(s):
    """The first column of a segment holding anything but flat ground (or a place its route waits for)."""
    cols = [o["col"] for o in s["objs"]]
    cols += [st[k] for st in s["route"] for k in ("x", "hop") if k in st]
    g = s["grid"]
    cols += [c for c in range(len(g[0])) if not plain_ground(g, c)]
    return min(cols) if cols else len(g[0])


def trailing_flat(s):
    """Columns of flat, empty ground at a segment's end (after its last feature)."""
    g, taken = s["grid"], {o["col"] for o in s["objs"]}
    n = 0
    for c in range(len(g[0]) - 1, -1, -1):
        if c in taken or not plain_ground(g, c):
            break
        n += 1
    return n


def terrace(shape, longest=8):
    """A terrace one tile high (4 to `longest` columns) between two segments: hop up, walk off."""
    width = shape.randint(4, max(4, longest))
    # A terrace the jump onto it comes down on may stand two tiles high.
    s = step(0, width=width, height=2 if width >= 7 and shape.random() < 0.5 else 1, shape=shape)
    s["title"] = "terrace"
    return s


def trim_lead(s, k):
    """The segment without its first `k` columns (flat ground before anything happens)."""
    k = max(0, min(k, int(first_feature(s)) - 1))
    if k == 0:
        return s
    out = dict(s)
    out["grid"] = [r[k:] for r in s["grid"]]
    out["objs"] = [dict(o, col=o["col"] - k) for o in s["objs"]]
    out["route"] = [moved(st, -k) for st in s["route"]]
    if s["name_col"] is not None:
        out["name_col"] = s["name_col"] - k
    return out


def raise_seg(s, h, shape=None):
    """The segment `s` on ground `h` tiles higher: a step up before it, a jump off its far edge
    after it. Its objects and the heights its route waits for move up with it."""
    entry_w = pick(shape, RAISE_ENTRY, (RAISE_ENTRY, RAISE_ENTRY + 1))
    lead_w = pick(shape, RAISE_LEAD, (RAISE_LEAD - 1, RAISE_LEAD, RAISE_LEAD + 1))
    exit_w = pick(shape, RAISE_EXIT, (RAISE_EXIT, RAISE_EXIT + 1))
    if h <= 0:
        return s
    if any(ch != "." for row in s["grid"][:h] for ch in row):
        return s  # the top rows hold something: no room to lift it
    if shape is not None:  # no long empty run on the raised ground before the challenge
        s = trim_lead(s, int(lead_w + first_feature(s) - RAISED_MARK))
    grid = s["grid"]
    w = len(grid[0])
    rows = [list(r) for r in grid[h:]] + [[grid[-1][c] if grid[-1][c] in "#S" else "." for c in range(w)]
                                          for _ in range(h)]
    lead = Grid(lead_w)
    lead.block(0, lead_w, h)
    for r in range(GROUND - h - 1, GROUND):  # no decoration inside the step
        for c in range(lead_w):
            if lead.rows[r][c] not in "#":
                lead.rows[r][c] = "."
    entry, exit_ = Grid(entry_w), Grid(exit_w)
    out = Grid(entry_w + lead_w + w + exit_w)
    for r in range(ROWS):
        out.rows[r] = entry.rows[r] + lead.rows[r] + rows[r] + exit_.rows[r]
    shift = entry_w + lead_w
    objs = []
    for o in s["objs"]:
        o = dict(o)
        o["col"] += shift
        if o["kind"] in ("enemy", "trap", "platform"):
            o["height"] = o.get("height", 0) + h
        objs.append(o)
    route = jump_at(entry_w - 1.2, entry_w + 0.5)
    for st in s["route"]:
        st = moved(st, shift)
        if "above" in st:
            st["above"] = st["above"] + h
        route.append(st)
    end = shift + w
    route += jump_at(end - 1.0, end + 0.5)
    # Jars where the jump off the far edge has come down (the ninja runs through them).
    objs += [jar(shift + w + exit_w - 1 - i, big=i == 0, barrel=i == 1) for i in range(RAISE_EXIT_JARS)]
    out_s = seg(s["title"], out, objs, route, None if s["name_col"] is None else s["name_col"] + shift)
    out_s["raised"] = h
    if shape is not None:
        _shape_exit(out_s, s, end, exit_w, shape)
    return out_s


def _shape_exit(out_s, inner, end, exit_w, shape):
    """The ground a raised segment's jump off its far edge (at column `end`) flies over: a pit
    under the jump where the ninja is sure to run at that edge, else its jars moved about."""
    marks = [st[k] for st in inner["route"] for k in ("x", "hop") if k in st]
    running = not marks or len(inner["grid"][0]) - max(marks) >= LEAP_LANDING
    objs = [o for o in out_s["objs"] if o.get("class") not in ("CaiLo", "ThungGo") or o["col"] < end]
    if running and shape.random() < 0.6:
        at, width = end + shape.choice((1, 2)), shape.choice((2, 3))
        rows = [list(r) for r in out_s["grid"]]
        for r in (GROUND, GROUND + 1):
            for c in range(at, at + width):
                rows[r][c] = "."
        for r in range(GROUND - 1, GROUND):  # no decoration over the pit
            for c in range(at, at + width):
                rows[r][c] = "."
        out_s["grid"] = ["".join(r) for r in rows]
        objs.append({"kind": "killzone", "col": at, "width": width})
        objs.append(jar(end + exit_w - 1, big=True))
    elif running:  # walk off the edge: the ninja comes down a tile or two on, the ground can end sooner
        shelf = descent(out_s["raised"], shape)
        cut = max(0, exit_w - max(WALK_OFF_EXIT, landing_after(out_s["raised"], shelf)) - shape.choice((0, 1)))
        out_s["grid"] = [r[:len(r) - cut] for r in out_s["grid"]]
        assert out_s["route"][-2] == {"x": end - 1.0} and out_s["route"][-1] == {"hop": end + 0.5}
        g = Grid(len(out_s["grid"][0]))
        g.rows = [list(r) for r in out_s["grid"]]
        out_s["route"][-2:] = [{"x": end + 0.5}, {"grounded": True}] + lay_descent(g, end, shelf)
        out_s["grid"] = g.lines()
        objs.append(jar(len(out_s["grid"][0]) - 1, big=True))
    else:
        for i, c in enumerate(sorted(shape.sample(range(end + 4, end + exit_w), shape.choice((1, 2, 3))))):
            objs.append(jar(c, big=i == 0, barrel=i == 1))
    out_s["objs"] = objs


def step(v=0, width=4, height=1, jars=0, shape=None):
    """A low terrace on the way: hop up, run over, hop down (jars stand after it)."""
    if shape is None:
        g = Grid(3 + width + 7)
        route = jump_at(1.2, 3 + width + 0.5)
        lead = 3
    else:
        # Hop up and walk off the far end: the ninja comes down a tile or two beyond it, or, off
        # a terrace shorter than a jump, where the jump onto it comes down.
        lead = shape.choice((2, 3, 4))
        # A ninja that walked off an edge may land leaning: a jump taken at once goes off aslant,
        # so the ground runs on a while before whatever comes next.
        g = Grid(lead + width + max(5, 9 - width) + shape.choice((0, 1, 2)))
        route = [{"x": lead - 1.8}, {"hop": lead + 0.5}, {"x": lead + width + 0.5}, {"grounded": True}]
    g.block(lead, width, height)
    g.text(lead, GROUND - height - 1, "o" * width)
    g.decorate(v, list(range(lead)) + list(range(lead + width + 1, g.w)))
    tail = range(lead + width + 1, g.w)
    cols = ([g.w - 1 - i for i in range(jars)] if shape is None
            else sorted(shape.sample(tail, min(jars, len(tail))), reverse=True))
    objs = [jar(c, big=(v + i) % 2 == 0, barrel=(v + i) % 3 == 1) for i, c in enumerate(cols)]
    return seg("step", g, objs, route=route)


def pillar_gap(v=0, left=5, right=5, height=0, shape=None):
    """A pit too wide for one jump with a pillar in it: a running jump from the edge comes down on
    the pillar (about 8 tiles on), the next one across."""
    width = left + PILLAR + right
    lead = pick(shape, 4, PIT_LEADS)
    g = Grid(lead + width + pick(shape, 6, (5, 6, 7)))
    g.pit(lead, width)
    for r in range(GROUND - height, ROWS):
        for c in range(lead + left, lead + left + PILLAR):
            g.put(c, r, "#")
    g.text(lead + left, GROUND - height - 2, "o" * PILLAR)
    g.decorate(v, list(range(lead - 1)) + list(range(lead + width + 1, g.w)))
    zones = [{"kind": "killzone", "col": lead, "width": left},
             {"kind": "killzone", "col": lead + left + PILLAR, "width": right}]
    route = jump_at(lead - 1.0, lead + left + 0.5) + [{"grounded": True}, {"hop": lead + width + 0.5}]
    return seg("pillar gap", g, zones, route)


PILLAR = 4  # columns of the pillar in a pillar gap: room for an early or late take-off


def start_cache(v=0, prize="G", cliff=11):
    """The start with a secret behind it: left of the start a cliff (`cliff` columns) whose top is
    reached only by wall jumps (off its face to a hanging rock and back), with a prize on it."""
    rock, width = cliff + 3, cliff + 13  # the hanging rock 3 columns off the cliff's face
    g = Grid(width)
    for r in range(0, 6):
        g.text(rock, r, "SS")
    for r in range(3, GROUND):
        g.text(0, r, "#" * cliff)
    g.text(cliff // 2 - 2, 2, prize + "oO")
    g.put(width - 5, GROUND - 1, "p")
    return seg("secret: start cache", g, [{"kind": "marker", "col": width - 4, "name": "NinjaStartPosition"}])


SKY_SHELF_OFF = 5  # columns from a sky cache's wall end to its shelf


def wall_start(grid):
    """The first column of a section's wall: solid over the three rows above the ground."""
    return min(c for c in range(len(grid[0])) if all(grid[r][c] == "#" for r in range(GROUND - 3, GROUND)))


def sky_cache(v=0, height=4, prize="G", scroll=False, width=8, shape=None):
    """A wall to double-jump onto with a bamboo shelf high over its near end: a second double jump
    from the wall's top reaches the prize on it (off the route, which runs on and hops down)."""
    s = double_wall(v, gem=False, scroll=scroll, height=height, width=width, shape=shape, stairs=False)
    lead = wall_start(s["grid"])
    end = lead + width + SKY_SHELF_OFF + 3 + 1  # room for the shelf beyond the wall
    g = Grid(max(len(s["grid"][0]), end))
    for r in range(ROWS):
        g.rows[r][:len(s["grid"][r])] = list(s["grid"][r])
    # The shelf hangs beyond the wall's far end, its top three tiles over the wall's: the hop off
    # the wall has come down below it by then; a double jump off the wall's edge reaches it.
    shelf, at = GROUND - height - 3, lead + width + SKY_SHELF_OFF
    g.text(at, shelf, "===")
    g.text(at, shelf - 1, prize + "O")
    s["grid"] = g.lines()
    s["title"] = "secret: sky cache"
    return s


SEGMENTS.update({"step": step, "pillar_gap": pillar_gap})


def join(title, *parts):
    """Segments side by side as one piece (a set piece: no calm run between them)."""
    grid = ["".join(p["grid"][r] for p in parts) for r in range(ROWS)]
    objs, route, base, name_col = [], [], 0, None
    for p in parts:
        for o in p["objs"]:
            o = dict(o)
            o["col"] += base
            objs.append(o)
        for st in p["route"]:
            st = moved(st, base)
            if "await" in st:
                # A piece joined before names its objects by their columns in it: move those too.
                st["await"] = re.sub(r"\{col(\d+)\}", lambda m: "{col%d}" % (base + int(m.group(1))), st["await"])
                if p["name_col"] is not None:
                    st["await"] = st["await"].replace("{col}", "{col%d}" % (base + p["name_col"]))
            route.append(st)
        base += len(p["grid"][0])
    return {"title": title, "grid": grid, "objs": objs, "route": route, "name_col": name_col}
