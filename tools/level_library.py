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


def run(v=0, width=12, coins=5, scroll=False, checkpoint=False, heart=False, jars=0):
    """Flat ground with a line of coins to run through (and `jars` jars at its end)."""
    g = Grid(width)
    g.decorate(v, range(width))
    start = (width - coins) // 2
    g.text(start, GROUND - 1, "o" * coins)
    if scroll:
        g.put(start + coins // 2, GROUND - 1, "K")
    if heart:
        g.put(start + coins // 2, GROUND - 3, "H")
    objs = [{"kind": "point", "col": 1, "name": "Checkpoint", "class": "Checkpoint"}] if checkpoint else []
    objs += [jar(width - 1 - i, big=(v + i) % 2 == 0, barrel=(v + i) % 3 == 1) for i in range(jars)]
    return seg("run", g, objs)


LANDING = 8  # tiles of flat ground after a block the ninja jumps off: where that jump comes down


def rocks(v=0, height=2, width=6):
    """A block to jump onto and walk off, coins in an arc over it (three high takes a double jump,
    with a longer run-up)."""
    lead = 6 if height >= 3 else 4
    g = Grid(lead + width + LANDING)
    g.block(lead, width, height)
    g.text(lead, GROUND - height - 2, "o" * width)
    g.decorate(v, list(range(lead)) + list(range(lead + width, g.w)))
    # Jumping off the far edge, not walking off it: a ninja sliding over a corner may tip over.
    if height >= 3:
        route = [{"x": 1.5}, {"grounded": True}, {"tap": "jump"}, {"wait": 15}, {"tap": "jump"},
                 {"grounded": True, "above": height + 1}, {"hop": lead + width + 0.8}]
    else:
        route = jump_at(1.5, lead + width + 0.8)
    return seg("rocks", g, route=route)


def gap(v=0, width=3):
    """A pit to jump over; falling in kills."""
    g = Grid(4 + width + 5)
    g.pit(4, width)
    g.text(4, GROUND - 3, "o" * width)
    g.decorate(v, list(range(3)) + list(range(4 + width + 1, g.w)))
    # A running jump carries about 8 tiles: taken a tile before the edge it clears up to 6.
    assert width <= 6, width
    return seg("gap", g, [{"kind": "killzone", "col": 4, "width": width}], jump_at(3.0, 4 + width + 0.5))


def double_wall(v=0, gem=True, scroll=False, height=4, width=8):
    """A wall `height` (3 or 4) tiles high and `width` long: one jump and a second in the air bring
    the ninja onto it (a scroll lies near its far end)."""
    g = Grid(6 + width + LANDING)
    g.block(6, width, height)
    if gem:
        g.put(6 + width // 2, GROUND - height - 1, "G")
    if scroll:
        g.put(6 + width - 2, GROUND - height - 1, "K")
    g.text(7, GROUND - height - 1, "oo")
    g.decorate(v, list(range(5)) + list(range(7 + width, g.w)))
    route = [{"x": 1.5}, {"grounded": True}, {"tap": "jump"}, {"wait": 15}, {"tap": "jump"},
             {"grounded": True, "above": 2 + height - 1}]
    if scroll:  # run along the top through the scroll, hop off at the far end
        route.append({"x": 6 + width - 0.9})
    route.append({"hop": 6 + width + 0.8})
    return seg("double-jump wall", g, route=route)


DASH_GAP = 9  # tiles: a run and a jump alone fall short, the dash carries over

def dash_gap(v=0):
    """A pit too wide to jump: jump at the edge and dash at the top of the jump."""
    g = Grid(4 + DASH_GAP + 6)
    g.pit(4, DASH_GAP)
    g.text(7, GROUND - 5, "oooo")
    g.decorate(v, list(range(3)) + list(range(5 + DASH_GAP, g.w)))
    # Take off at the edge and dash just past the top of the jump: the dash ends with the ninja
    # standing still in the air, so it must carry it over the far edge.
    route = [{"x": 3.8}, {"tap": "jump"}, {"wait": 36}, {"tap": "dash"}, {"grounded": True}]
    return seg("dash gap", g, [{"kind": "killzone", "col": 4, "width": DASH_GAP}], route)


def high_ledge(v=0, scroll=True, col=5):
    """A bamboo ledge over the way at `col`, reached only by a double jump (off the route)."""
    g = Grid(col + 9)
    g.text(col, GROUND - 6, "====")
    if scroll:
        g.put(col + 1, GROUND - 7, "K")
    g.text(col, GROUND - 7, "o")
    g.text(col + 3, GROUND - 7, "o")
    g.decorate(v, range(col + 9))
    return seg("high ledge", g)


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


def enemy_stretch(kind, v=0, hp=1):
    """One opponent on a flat stretch; the ninja takes it down with shurikens before it is close
    (a soldier with `hp` hit points takes as many)."""
    p = dict(ENEMY_PASS[kind])
    if kind in HP_FIELD:
        p["throws"] = max(p["throws"], hp)
    g = Grid(18)
    col = 12
    g.text(2, GROUND - 1, "ooo")
    g.text(14, GROUND - 1, "oo")
    g.decorate(v, list(range(0, 2)) + list(range(16, 18)))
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


def shooter(kind, v=0):
    """An archer or a sniper on the way, facing the ninja: it shoots along the ground as far as
    it sees, so the ninja stops out of its sight and throws from there."""
    g = Grid(SHOOTER_COL + 4)
    col = SHOOTER_COL
    g.text(3, GROUND - 1, "ooo")
    g.text(col + 1, GROUND - 1, "oo")
    g.decorate(v, list(range(0, 3)) + list(range(col + 3, col + 4)))
    e = {"kind": "enemy", "col": col, "class": kind, "patrol": (0, 0), "watch": (0, 0), "props": {}, "height": 0,
         "aim": True}
    # A fallen shooter still bars the way: the ninja jumps over it.
    route = ([{"x": col + 0.5 - SHOOTER_THROW}] + stop_and([{"tap": "shuriken"}, {"wait": SHURIKEN_FLIGHT}])
             + hop_over(col))
    return seg(f"{kind} on the way", g, [e], route)


def flyer(kind, v=0):
    """A bee or a flyer hovering over the way; it wakes when the ninja comes near and homes in,
    so the ninja throws first."""
    g = Grid(20)
    col = 14
    g.text(2, GROUND - 1, "ooo")
    g.text(16, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 2)) + list(range(19, 20)))
    e = {"kind": "enemy", "col": col, "class": kind, "patrol": (0, 0), "watch": (0, 0), "props": {},
         "height": FLYER_HEIGHT}
    route = [{"x": col + 0.5 - FLYER_THROW}] + stop_and([{"tap": "shuriken"}, {"wait": FLYER_FLIGHT}])
    return seg(f"{kind} over the way", g, [e], route)


def guarded_ledge(v=0, scroll=False):
    """A high ledge off the way with a scroll, guarded by a flyer that only a stomp kills: the
    ninja on the way runs under it faster than it follows."""
    s = high_ledge(v, scroll)
    s["title"] = "guarded ledge"
    s["objs"].append({"kind": "enemy", "col": 7, "class": "Enemy_FlyingA", "patrol": (0, 0), "watch": (0, 0),
                      "props": {}, "height": 8})
    return s


# ---- traps ----

def trap_at(col, cls, props=None, height=0, dx=0):
    return {"kind": "trap", "col": col, "class": cls, "props": props or {}, "height": height, "dx": dx, "name": None}


def hop_over(col, width=1):
    """Jump over an obstacle at `col` (`width` tiles): take off two tiles before it."""
    return jump_at(col - 1.8, col + width + 0.5)


def ground_trap(kind, v=0, pair=False):
    """A trap on the ground that the ninja jumps over: spikes, a bear trap, a cage, a saw, a vent
    (`pair`: a second one where the first jump comes down, taken with the next jump)."""
    cls, height, width = GROUND_TRAPS[kind]
    if pair and kind not in ("vent", "saw"):
        g = Grid(16 + PAIR_SPACING)
        col = 8
        g.text(2, GROUND - 1, "oo")
        g.text(col, GROUND - 4, "o" * (PAIR_SPACING + 1))
        g.decorate(v, list(range(0, 2)) + list(range(13 + PAIR_SPACING, 16 + PAIR_SPACING)))
        objs = [trap_at(col, cls, height=height), trap_at(col + PAIR_SPACING, cls, height=height)]
        return seg(f"{cls} pair on the way", g, objs, hop_over(col, width + PAIR_SPACING))
    g = Grid(16)
    col = 8
    g.text(2, GROUND - 1, "oo")
    g.text(col - 1, GROUND - 4, "ooo")
    g.decorate(v, list(range(0, 2)) + list(range(13, 16)))
    # The vent's flame stands taller than a jump clears on the way up: it takes a double jump.
    route = double_jump_at(col - 3.0, col + width + 0.5) if kind == "vent" else hop_over(col, width)
    return seg(f"{cls} on the way", g, [trap_at(col, cls, height=height)], route)


PAIR_SPACING = 3  # columns between a pair of ground traps, cleared by one running jump (about 8 tiles)

# class, height above the ground (tiles), width to clear (tiles)
GROUND_TRAPS = {"spikes": ("Trap1", 0, 1), "bear_trap": ("TrapBayGau", 0, 1), "cage": ("TrapLong", 0, 1),
                "saw": ("Trap3", 0.5, 1), "vent": ("Trap7", 0, 1)}


def collapsing(v=0, pieces=3):
    """A pit bridged by ground that gives way a moment after it is touched: keep running."""
    width = 2 * pieces
    g = Grid(4 + width + 5)
    g.pit(4, width)
    g.text(4, GROUND - 2, "o" * width)
    g.decorate(v, list(range(3)) + list(range(5 + width, g.w)))
    objs = [trap_at(4 + 2 * i, "DatTut", dx=0.5) for i in range(pieces)] + [
        {"kind": "killzone", "col": 4, "width": width}]
    return seg("collapsing ground", g, objs)


def door(v=0):
    """A door across the way that two shurikens break."""
    g = Grid(16)
    col = 10
    g.text(2, GROUND - 1, "ooo")
    g.text(12, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 2)))
    route = [{"x": col + 0.5 - 6}] + stop_and([{"tap": "shuriken"}, {"wait": THROW_GAP}, {"tap": "shuriken"}, {"wait": 40}])
    return seg("door", g, [trap_at(col, "HamMo")], route)


def double_jump_at(col, past):
    """Jump at `col` and again at the top of the jump; land beyond `past`."""
    return [{"x": col}, {"tap": "jump"}, {"wait": 15}, {"tap": "jump"}, {"x": past}, {"grounded": True}]


def falling_logs(v=0):
    """Logs that drop when the ninja comes near and stand on the way as a spiked fence: step in,
    let them fall, back off for a run-up and double-jump the fence."""
    g = Grid(22)
    col = 11  # the logs stand over columns 10.7..12.5; their trigger is two tiles before them
    g.text(col - 1, GROUND - 6, "oooo")
    g.decorate(v, list(range(0, 4)) + list(range(col + 4, 22)))
    route = ([{"x": col - 1.9}] + stop_and([{"wait": 90}, {"press": "left"}, {"wait": 30}, {"release": "left"}])
             + double_jump_at(col - 3.2, col + 2.5))
    return seg("falling logs", g, [trap_at(col, "Trap2")], route)


def await_trap(name, field):
    """Wait for the trap's next dangerous spell to end: the way is safe for a while then."""
    return [{"await": name, **field(True)}, {"await": name, **field(False)}]


def electric(v=0):
    """An electric trap under a stone ledge sparks down at intervals: wait out a spark, then run."""
    g = Grid(18)
    col = 9
    g.text(col - 1, GROUND - 5, "SSS")
    g.text(2, GROUND - 1, "oo")
    g.text(col - 1, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 2)) + list(range(14, 18)))
    danger = lambda on: {"component": "TrapMay", "field": "danger", "equals": on}  # noqa: E731
    route = [{"x": col - 3.2}] + stop_and(await_trap("TrapMay_{col}", danger))
    return seg("electric trap", g, [trap_at(col, "TrapMay", height=4)], route, name_col=col)


def flame(v=0):
    """A flame nozzle in the side of a rock sweeps the ground beyond it: wait out a burst, then
    jump the rock and run through."""
    g = Grid(20)
    col = 6
    g.block(col, 1, 2, "S")
    g.text(2, GROUND - 1, "oo")
    g.text(col + 2, GROUND - 3, "ooo")
    g.decorate(v, list(range(0, 3)) + list(range(13, 20)))
    danger = lambda on: {"component": "TrapSet", "field": "danger", "equals": on}  # noqa: E731
    route = [{"x": col - 3.5}] + stop_and(await_trap("TrapSet_{col}", danger)) + jump_at(col - 1.6, col + 6)
    return seg("flame trap", g, [trap_at(col + 1, "TrapSet", height=0.5)], route, name_col=col + 1)


def poison_pillar(v=0):
    """A pillar with a poison stream rising from it: the shield before it lets the ninja jump
    through the stream."""
    g = Grid(18)
    col = 10
    g.put(4, GROUND - 1, "D")
    g.text(col + 5, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 3)) + list(range(16, 18)))
    return seg("poison pillar", g, [trap_at(col, "CotPhunDoc")], jump_at(col - 1.8, col + 1.5))


def poison_spray(v=0):
    """A pillar that sprays poison by turns: wait for a spray to stop, then jump over."""
    g = Grid(18)
    col = 8
    g.text(2, GROUND - 1, "oo")
    g.text(col + 3, GROUND - 1, "ooo")
    g.decorate(v, list(range(0, 2)) + list(range(15, 18)))
    spraying = lambda on: {"active": on}  # noqa: E731
    route = [{"x": col - 3.5}] + stop_and(await_trap("CotPhunDocSole_{col}/DocSat", spraying)) + jump_at(col - 1.8, col + 1.5)
    return seg("poison spray", g, [trap_at(col, "CotPhunDocSole")], route, name_col=col)


def scenery(v=0):
    """A calm stretch with the moving scenery: a pinwheel, a spark pipe, a blood blob, a tornado."""
    g = Grid(22)
    g.text(4, GROUND - 1, "ooooo")
    g.text(12, GROUND - 1, "ooo")
    g.decorate(v, range(22))
    objs = [trap_at(3, "Twist", height=3.5), trap_at(9, "Trap6", height=3.2), trap_at(14, "CucMau", height=3.5),
            trap_at(19, "RotateTornado", height=2.5), jar(21, big=True)]
    return seg("scenery", g, objs)


# ---- platforming ----

RAFT_COL, RAFT_TRAVEL, RAFT_SPEED = 6, 13, 3  # the raft's column, its travel and speed (tiles, tiles/s)

def raft(v=0, speed=RAFT_SPEED):
    """A raft over a wide pit (`speed` tiles/s): wait at the edge until it comes back, hop on, ride,
    hop off."""
    g = Grid(36)
    g.pit(6, 16)
    g.put(14, GROUND - 5, "H" if v % 5 == 0 else "o")
    g.decorate(v, list(range(0, 5)) + list(range(23, 36)))
    start_x = RAFT_COL + 1.5
    objs = [{"kind": "platform", "col": RAFT_COL, "travel": RAFT_TRAVEL, "speed": speed, "height": 1},
            {"kind": "killzone", "col": 6, "width": 16}]
    name = "Raft_{col}"
    # The ninja is about a second in the air: it takes off as the raft comes back within reach.
    # First the raft at its far end, so the ninja always meets it on a whole way back.
    route = [{"x": 3.5}, {"release": "right"}, {"wait": 30},
             {"await": name, "component": "Transform", "field": "position", "index": 0,
              "min": start_x + RAFT_TRAVEL - 0.5},
             {"await": name, "component": "MovingPlatform", "field": "OnTheMove", "equals": True},
             {"await": name, "component": "Transform", "field": "position", "index": 0, "max": start_x + 8.4},
             {"press": "right"}, {"wait": 8}, {"tap": "jump"}, {"grounded": True, "above": 2.5},
             {"release": "right"},
             {"await": name, "component": "Transform", "field": "position", "index": 0,
              "min": start_x + RAFT_TRAVEL - 0.5},
             {"press": "right"}, {"tap": "jump"}, {"x": 23}, {"grounded": True}]
    return seg("raft", g, objs, route, name_col=RAFT_COL)


def wall_shaft(v=0, scroll=False):
    """A cliff reached by wall jumps: off the cliff face to a hanging rock and back onto the top."""
    rows = [
        ".......SS.........................",
        ".......SS.........................",
        ".......SS.......o.......K.........",
        ".......SS...################......",
        ".......SS...################......",
        ".......SS...################......",
        "............################......",
        "............################......",
        "............################......",
        "....oooo....################......",
        "##################################",
        "##################################",
    ]
    rows = [r + ("#" if r[0] == "#" else ".") * (LANDING - 2) for r in rows]
    g = Grid(len(rows[0]))
    g.rows = [list(r) for r in rows]
    if not scroll:
        g.put(24, 2, "o")
    g.decorate(v, list(range(0, 4)) + list(range(29, g.w)))
    route = [{"x": 10.5}, {"grounded": True}, {"tap": "jump"}, {"walled": True},
             {"release": "right"}, {"press": "left"}, {"tap": "jump"}, {"wait": 5}, {"walled": True},
             {"release": "left"}, {"press": "right"}, {"tap": "jump"}, {"grounded": True, "above": 8.5},
             {"hop": 28.8}]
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


def raise_seg(s, h):
    """The segment `s` on ground `h` tiles higher: a step up before it, a jump off its far edge
    after it. Its objects and the heights its route waits for move up with it."""
    if h <= 0:
        return s
    grid = s["grid"]
    if any(ch != "." for row in grid[:h] for ch in row):
        return s  # the top rows hold something: no room to lift it
    w = len(grid[0])
    rows = [list(r) for r in grid[h:]] + [[grid[-1][c] if grid[-1][c] in "#S" else "." for c in range(w)]
                                          for _ in range(h)]
    lead = Grid(RAISE_LEAD)
    lead.block(0, RAISE_LEAD, h)
    for r in range(GROUND - h - 1, GROUND):  # no decoration inside the step
        for c in range(RAISE_LEAD):
            if lead.rows[r][c] not in "#":
                lead.rows[r][c] = "."
    entry, exit_ = Grid(RAISE_ENTRY), Grid(RAISE_EXIT)
    out = Grid(RAISE_ENTRY + RAISE_LEAD + w + RAISE_EXIT)
    for r in range(ROWS):
        out.rows[r] = entry.rows[r] + lead.rows[r] + rows[r] + exit_.rows[r]
    shift = RAISE_ENTRY + RAISE_LEAD
    objs = []
    for o in s["objs"]:
        o = dict(o)
        o["col"] += shift
        if o["kind"] in ("enemy", "trap", "platform"):
            o["height"] = o.get("height", 0) + h
        objs.append(o)
    route = jump_at(RAISE_ENTRY - 1.2, RAISE_ENTRY + 0.5)
    for st in s["route"]:
        st = dict(st)
        for key in ("x", "hop"):
            if key in st:
                st[key] = st[key] + shift
        if "above" in st:
            st["above"] = st["above"] + h
        if "index" in st:
            for key in ("min", "max"):
                if key in st:
                    st[key] = st[key] + shift
        route.append(st)
    end = shift + w
    route += jump_at(end - 1.0, end + 0.5)
    # Jars where the jump off the far edge has come down (the ninja runs through them).
    objs += [jar(shift + w + RAISE_EXIT - 1 - i, big=i == 0, barrel=i == 1) for i in range(RAISE_EXIT_JARS)]
    out_s = seg(s["title"], out, objs, route, None if s["name_col"] is None else s["name_col"] + shift)
    out_s["raised"] = h
    return out_s


def step(v=0, width=4, height=1, jars=0):
    """A low terrace on the way: hop up, run over, hop down (jars stand after it)."""
    g = Grid(3 + width + 7)
    g.block(3, width, height)
    g.text(3, GROUND - height - 1, "o" * width)
    g.decorate(v, list(range(3)) + list(range(3 + width + 1, g.w)))
    objs = [jar(g.w - 1 - i, big=(v + i) % 2 == 0, barrel=(v + i) % 3 == 1) for i in range(jars)]
    return seg("step", g, objs, route=jump_at(1.2, 3 + width + 0.5))


def pillar_gap(v=0, left=5, right=5, height=0):
    """A pit too wide for one jump with a pillar in it: a running jump from the edge comes down on
    the pillar (about 8 tiles on), the next one across."""
    width = left + PILLAR + right
    g = Grid(4 + width + 6)
    g.pit(4, width)
    for r in range(GROUND - height, ROWS):
        for c in range(4 + left, 4 + left + PILLAR):
            g.put(c, r, "#")
    g.text(4 + left, GROUND - height - 2, "o" * PILLAR)
    g.decorate(v, list(range(3)) + list(range(4 + width + 1, g.w)))
    zones = [{"kind": "killzone", "col": 4, "width": left},
             {"kind": "killzone", "col": 4 + left + PILLAR, "width": right}]
    route = jump_at(3.0, 4 + left + 0.5) + [{"grounded": True}, {"hop": 4 + width + 0.5}]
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


def sky_cache(v=0, height=4, prize="G", scroll=False, width=8):
    """A wall to double-jump onto with a bamboo shelf high over its near end: a second double jump
    from the wall's top reaches the prize on it (off the route, which runs on and hops down)."""
    s = double_wall(v, gem=False, scroll=scroll, height=height, width=width)
    g = Grid(len(s["grid"][0]))
    g.rows = [list(r) for r in s["grid"]]
    # The shelf hangs beyond the wall's far end, its top three tiles over the wall's: the hop off
    # the wall has come down below it by then; a double jump off the wall's edge reaches it.
    shelf, at = GROUND - height - 3, 6 + width + SKY_SHELF_OFF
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
            st = dict(st)
            for key in ("x", "hop"):
                if key in st:
                    st[key] = st[key] + base
            if "index" in st:
                for key in ("min", "max"):
                    if key in st:
                        st[key] = st[key] + base
            if "await" in st and p["name_col"] is not None:
                st["await"] = st["await"].replace("{col}", "{col%d}" % (base + p["name_col"]))
            route.append(st)
        base += len(p["grid"][0])
    return {"title": title, "grid": grid, "objs": objs, "route": route, "name_col": name_col}
