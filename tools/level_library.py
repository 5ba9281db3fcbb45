"""Segments the chapter levels are built from, each with the inputs that take the ninja across it.

A segment is a section of tools/gen_levels.py (12 rows of ASCII, special objects by column) plus
its route: steps of tools/replay_route.py whose "x" is a column of the segment (the assembler moves
it to the level's world x). The runner holds "right" all the way, so a segment's route only says
where to jump, dash or throw. Every segment starts and ends on flat ground at the ground row, so
any two fit side by side.

New kinds of ground (traps, collapsing floors) are new functions here returning the same shape;
tools/gen_levels.py picks segments by name from CHAPTER_PLANS, so a kind is added in one place.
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


def seg(title, grid, objs=(), route=()):
    return {"title": title, "grid": grid.lines(), "objs": list(objs), "route": list(route)}


def jump_at(col, past):
    """Jump once the ninja is at `col`, again after any landing short of `past`."""
    return [{"x": col}, {"hop": past}]


# ---- the segments (v: decoration variant; extras: pickups given by the level plan) ----

def jar(col, big=False):
    """A jar standing on the ground: the ninja runs through it; a shuriken or a dash breaks it for
    a bag of coins (a big bag when `big`)."""
    props = {"CaiLo.tienTo": ("bool", True)} if big else {}
    return {"kind": "trap", "col": col, "class": "CaiLo", "props": props, "height": 0, "dx": 0, "name": None}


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
    objs += [jar(width - 1 - i, big=(v + i) % 3 == 0) for i in range(jars)]
    return seg("run", g, objs)


def rocks(v=0, height=2, width=6):
    """A block to jump onto and walk off, coins in an arc over it."""
    g = Grid(4 + width + 4)
    g.block(4, width, height)
    g.text(4, GROUND - height - 2, "o" * width)
    g.decorate(v, list(range(4)) + list(range(4 + width, g.w)))
    return seg("rocks", g, route=jump_at(1.5, 4.5))


def gap(v=0, width=3):
    """A pit to jump over; falling in kills."""
    g = Grid(4 + width + 5)
    g.pit(4, width)
    g.text(4, GROUND - 3, "o" * width)
    g.decorate(v, list(range(3)) + list(range(4 + width + 1, g.w)))
    return seg("gap", g, [{"kind": "killzone", "col": 4, "width": width}], jump_at(3.0, 4 + width + 0.5))


def double_wall(v=0, gem=True, scroll=False):
    """A wall four tiles high: one jump and a second in the air bring the ninja onto it."""
    g = Grid(6 + 8 + 5)
    g.block(6, 8, 4)
    if gem:
        g.put(10, GROUND - 5, "G")
    if scroll:
        g.put(12, GROUND - 5, "K")
    g.text(7, GROUND - 5, "oo")
    g.decorate(v, list(range(5)) + list(range(15, g.w)))
    route = [{"x": 1.5}, {"grounded": True}, {"tap": "jump"}, {"wait": 15}, {"tap": "jump"}]
    return seg("double-jump wall", g, route=route)


DASH_GAP = 10  # tiles: a run and a jump alone fall short, the dash carries over

def dash_gap(v=0):
    """A pit too wide to jump: jump at the edge and dash at the top of the jump."""
    g = Grid(4 + DASH_GAP + 6)
    g.pit(4, DASH_GAP)
    g.text(7, GROUND - 5, "oooo")
    g.decorate(v, list(range(3)) + list(range(5 + DASH_GAP, g.w)))
    route = [{"x": 3.5}, {"tap": "jump"}, {"wait": 34}, {"tap": "dash"}, {"grounded": True}]
    return seg("dash gap", g, [{"kind": "killzone", "col": 4, "width": DASH_GAP}], route)


def high_ledge(v=0, scroll=True):
    """A bamboo ledge over the way, reached only by a double jump (off the route)."""
    g = Grid(14)
    g.text(5, GROUND - 6, "====")
    if scroll:
        g.put(6, GROUND - 7, "K")
    g.text(5, GROUND - 7, "o")
    g.text(8, GROUND - 7, "o")
    g.decorate(v, range(14))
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


def enemy_stretch(kind, v=0):
    """One opponent on a flat stretch; the ninja takes it down with shurikens before it is close."""
    p = ENEMY_PASS[kind]
    g = Grid(18)
    col = 12
    g.text(2, GROUND - 1, "ooo")
    g.text(14, GROUND - 1, "oo")
    g.decorate(v, list(range(0, 2)) + list(range(16, 18)))
    props = {HP_FIELD[kind]: ("int", p["throws"])} if kind in HP_FIELD else {}
    e = {"kind": "enemy", "col": col, "class": kind, "patrol": (1, 1), "watch": (4, 4), "props": props, "height": 0}
    route = [{"x": col - p["reach"]}]
    for i in range(p["throws"]):
        if i:
            route.append({"wait": 24})
        route.append({"tap": "shuriken"})
    return seg(f"{kind} stretch", g, [e], route)


SEGMENTS = {"run": run, "rocks": rocks, "gap": gap, "double_wall": double_wall, "dash_gap": dash_gap,
            "high_ledge": high_ledge, "enemy": enemy_stretch}
