#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The boss fight of a reference route: a player that reads the fight through the automation
driver and answers it with the controls only (left, right, jump, shuriken, dash).

Every few frames it looks at Orochi, its spirit and the golem and makes one move:
  - away from the golem spot while the golem rises, strikes and sinks;
  - away from a leap until it has landed (the landing burns);
  - the spirit shot when it comes level with the shuriken line, outrun or dashed through when it
    comes close otherwise;
  - out of the sword's reach while the next style is the strike: the ninja keeps its distance,
    and with a wall behind it goes over the boss (double jump) or through it (dash);
  - otherwise it faces the boss and throws, and dashes through it when the dash is ready.
The game is seeded and time moves only on the driver's steps, so the same fight comes every time.

Used by tools/replay_route.py for a route step {"fight": "OrochiBoss"}.
"""
from dataclasses import dataclass

# ---- tuning (world units; frames of 1/60 s) ----
TICK = 2                # frames between two decisions (a tap lasts as long)
START_LIMIT = 60 * 20   # frames from the arena's trigger to the fight
FIGHT_LIMIT = 60 * 240  # frames the fight may take
COMEBACK_LIMIT = 60 * 20  # frames from a death back into the arena
CONTROLS_BACK = 100     # frames after the revival until the controls answer again
FLYER = "Enemy_FlyBoss"  # the flying boss over the approach, jumped on the way back
FLYER_JUMP = 3.5        # the double jump over it starts this far before it
WALL_MARGIN = 1.2       # nearest the ninja goes to an outer border
STRIKE_SAFE = 3.6       # nearest the boss may come while its next style is the strike (it strikes at 2)
STRIKE_REACH = 4.8      # the sword's reach from the boss (3 + 1.5 past its eyes)
KEEP = 5.5              # the ninja backs off between two throws when the boss is nearer
THROW_FAR = 9.0         # farthest a throw is worth it
ROOM = 3.5              # less room than this behind the ninja: a dodge goes over the boss
CORNER = 7.0            # less room than this behind the ninja: it goes over or through the boss
OVER_NEAR, OVER_FAR = 4.0, 7.5  # a double jump from this far clears the boss
DASH_NEAR, DASH_FAR = 1.0, 3.2  # a dash from this far passes through it (the dash covers 5)
LEAP_SAFE = 4.0         # distance kept from where a leap comes down (it burns 2.6 around)
LEAP_LENGTH = 5.0       # a leap carries the boss this far toward the ninja
STRIKE_FRAMES = 24      # after this long the strike has cut: the boss recovers
GOLEM_SAFE = 5.0        # distance kept from the golem spot (its rocks reach 3 either side)
SOUL_NEAR = 3.0         # the spirit this near is dealt with before the boss
SOUL_CLOSE = 1.5        # this near, no time for a throw: away from it
SOUL_SHOT_FAR = 8.0     # the spirit is shot from this far when it is level with the shuriken line
SOUL_SHOT_BAND = 0.35   # "level": this near the shuriken line in height
SHURIKEN_HEIGHT = 0.6   # the shuriken line above the ninja's feet
CLINGS = 1.6            # this near the boss the ninja may grip its side like a wall
ON_TOP = 2.0            # the ninja standing this high above the boss's feet stands on it
AWAY = 20.0             # the boss this high is out of the arena: teleport (30 up) or golem (100 up)
GOLEM_AWAY = 60.0
DOUBLE_JUMP_DELAY = 20  # frames between the two presses of a double jump (near the first apex)
TURN_FRAMES = 3         # frames a turn may take (the ninja turns in a physics step)

SHIELDED_NEAR = 3.0     # a shielded ninja throws from this near
SHIELD_ENDING = 1.2     # seconds: a shield this near its end is not counted on
OFF_TOP_FRAMES = 16     # frames to clear the boss's head after jumping off it
SHIELD_FETCH = 12.0     # a shield this near is fetched before the fight goes on
SHIELD_UNDER = 0.4      # under the shield: a jump takes it
PICKUPS = "Map/Pickups"
SHIELD_PREFIX = "shield_pickup"

STRIKE, LEAP, TELEPORT, GOLEM = range(4)


class Lost(Exception):
    pass


@dataclass
class Look:
    """What one decision sees."""
    nx: float
    ny: float
    grounded: bool
    bx: float
    by: float
    attacking: bool
    style: int
    soul: tuple  # (x, y) of the spirit in play, or None

    @property
    def toward(self):
        return 1 if self.bx > self.nx else -1

    @property
    def dist(self):
        return abs(self.bx - self.nx)


class BossFight:
    """One fight on a driver of tools/replay_route.py (its ask/must/step/ninja/pos/time)."""

    def __init__(self, drv, boss_component="OrochiBoss"):
        self.drv = drv
        paths = drv.must(cmd="find", component=boss_component)["paths"]
        if not paths:
            raise Lost(f"no {boss_component} in the scene")
        self.boss, self.cls = paths[0], boss_component
        soul = self.field("soul")
        self.soul = soul.split(":")[0] if isinstance(soul, str) else None
        self.left = self.x_of(self.field("boderOutL")) + WALL_MARGIN
        self.right = self.x_of(self.field("boderOutR")) - WALL_MARGIN
        self.held = 0  # -1 left, 1 right, 0 none
        self.leap_from = None  # where the leap under way comes down
        self.strike_seen = -STRIKE_FRAMES - 1  # frame the strike under way was first seen
        self.struck = False  # the strike under way has cut (the boss is recovering)
        pickups = drv.must(cmd="objects", under=PICKUPS)["objects"] if drv.ask(cmd="find", name="Pickups").get("paths") else []
        self.shields = [o["path"] for o in pickups if o["path"].split("/")[-1].startswith(SHIELD_PREFIX)]
        self.facts = {"throws": 0, "dashes": 0, "shields": 0}

    # ---- reading ----
    def field(self, name, obj=None, comp=None):
        return self.drv.must(cmd="get", object=obj or self.boss, component=comp or self.cls, field=name)["value"]

    def x_of(self, ref):
        return self.field("position", ref.split(":")[0], "Transform")[0]

    def ninja(self, f):
        return self.drv.ninja("NinjaMovementScript", f)

    def look(self):
        nx, ny = self.drv.pos()[:2]
        bx, by = self.field("position", comp="Transform")[:2]
        soul = None
        if self.soul and not self.field("EnemyDead", self.soul, "OrochiSoul"):
            soul = tuple(self.field("position", self.soul, "Transform")[:2])
        return Look(nx, ny, self.ninja("IsGrounded"), bx, by, self.field("attacking"), self.field("attackStyle"), soul)

    def shield_left(self, nx):
        """x of the nearest shield still hanging in the arena, or None."""
        best = None
        for path in list(self.shields):
            a = self.drv.ask(cmd="get", object=path, component="Transform", field="position")
            if not a.get("ok"):
                self.shields.remove(path)  # taken
                self.facts["shields"] += 1
                continue
            x = a["value"][0]
            if self.left <= x <= self.right and (best is None or abs(x - nx) < abs(best - nx)):
                best = x
        return best

    def room(self, nx, d):
        """Room between the ninja and the arena's end in direction d."""
        return self.right - nx if d > 0 else nx - self.left

    # ---- controls ----
    def hold(self, d):
        if d == self.held:
            return
        names = {-1: "left", 1: "right"}
        if self.held:
            self.drv.must(cmd="release", control=names[self.held])
        if d:
            self.drv.must(cmd="press", control=names[d])
        self.held = d

    def tap(self, control):
        self.drv.must(cmd="press", control=control)
        self.drv.step(TICK)
        self.drv.must(cmd="release", control=control)

    def move(self, d):
        self.hold(d)
        self.drv.step(TICK)

    def looks(self):
        return 1 if self.ninja("PlayerLooksRight") else -1

    def face(self, d):
        for _ in range(TURN_FRAMES):
            if self.looks() == d:
                break
            self.hold(d)
            self.drv.step(1)
        self.hold(0)
        return self.looks() == d

    def throw(self, d):
        """One shuriken toward d; False when the throw is not ready."""
        if not self.ninja("canFi"):
            return False
        self.face(d)
        self.tap("shuriken")
        self.facts["throws"] += 1
        return True

    def dash_ready(self):
        return self.ninja("timeToDash") <= self.drv.time and not self.ninja("dashing")

    def dash(self, d):
        self.face(d)
        self.tap("dash")
        self.facts["dashes"] += 1

    def over(self, d):
        """A double jump toward d (over the flying boss on the way back)."""
        self.hold(d)
        self.tap("jump")
        self.drv.step(DOUBLE_JUMP_DELAY - TICK)
        self.tap("jump")

    def away_from(self, x, nx):
        """Runs away from x, or toward it past nothing when the arena ends behind."""
        d = 1 if nx >= x else -1
        if self.room(nx, d) <= 0:
            d = -d
        self.move(d)

    # ---- the fight ----
    def run(self):
        # On to the arena's trigger; then the intro story, or the second visit's second.
        for _ in range(0, START_LIMIT, TICK):
            if not self.field("EnemyDead"):
                break
            self.hold(0 if self.field("story") else 1 if self.field("position", comp="Transform")[0] > self.drv.pos()[0] else -1)
            self.drv.step(TICK)
        else:
            raise Lost(f"the fight did not start within {START_LIMIT} frames")
        start = self.drv.frame
        while self.drv.frame - start < FIGHT_LIMIT:
            if self.ninja("isDieing"):
                self.come_back()
                continue
            if self.field("EnemyDead") and self.field("hp") <= 0:
                self.hold(0)
                self.facts["frames"] = self.drv.frame - start
                return self.facts
            self.decide(self.look())
        raise Lost(f"the boss still stands after {FIGHT_LIMIT} frames (hp {self.field('hp')})")

    def come_back(self):
        """A death costs a life: back from the checkpoint into the arena (the boss keeps its
        wounds). Out of lives the route is lost."""
        x, y = self.drv.pos()[:2]
        self.facts["deaths"] = self.facts.get("deaths", 0) + 1
        lives = self.drv.must(cmd="get", object="MainEventLog", component="MainEventsLog", field="Life")["value"]
        if lives < 1:
            raise Lost(f"the ninja died in the fight with no life left (frame {self.drv.frame}, at {x:.1f}, "
                       f"{y:.1f}, boss hp {self.field('hp')})")
        self.hold(0)
        for _ in range(0, COMEBACK_LIMIT, TICK):
            if not self.ninja("isDieing"):
                break
            self.drv.step(TICK)
        self.drv.step(CONTROLS_BACK)
        flyer = self.drv.must(cmd="find", component=FLYER)["paths"]
        for _ in range(0, COMEBACK_LIMIT, TICK):
            nx = self.drv.pos()[0]
            if nx >= self.left + 1 or self.ninja("isDieing"):
                break
            if self.soul_first(self.look()):  # the spirit follows the ninja back
                continue
            if flyer and self.ninja("IsGrounded"):
                a = self.drv.ask(cmd="get", object=flyer[0], component="Transform", field="position")
                fx = a["value"][0] if a.get("ok") else None
                if fx is not None and 0 < fx - nx < FLYER_JUMP:
                    self.over(1)  # over the flying boss (it stings from the side)
                    continue
            self.move(1)
        self.hold(0)

    def decide(self, s):
        if s.by > AWAY:
            return self.boss_away(s)
        if s.grounded and s.ny > s.by + ON_TOP and s.dist < 1.2:
            # Standing on the boss's head (it carries the ninja and does not see it): a jump off
            # on the roomier side.
            self.hold(1 if self.room(s.nx, 1) > self.room(s.nx, -1) else -1)
            self.tap("jump")
            return self.drv.step(OFF_TOP_FRAMES)
        if self.soul_on_top(s):
            return
        if not s.grounded and s.dist < CLINGS and self.ninja("WallTouch"):
            # Gripping the boss's side (it carries the ninja like a wall) slides down into its
            # sword: a wall jump off it.
            self.hold(-s.toward)
            return self.tap("jump")
        if self.ninja("BVed") and self.ninja("tgbv") - self.drv.time > SHIELD_ENDING:
            return self.shielded(s)
        if not s.attacking and self.fetch_shield(s):
            return
        if s.attacking and s.style == STRIKE and s.dist < STRIKE_REACH and not self.struck:
            return self.dodge_strike(s)
        if s.attacking and s.style == LEAP:
            return self.dodge_leap(s)
        self.leap_from = None
        if not s.attacking:
            self.struck = False
        if self.soul_first(s):
            return
        self.fire(s)

    def shielded(self, s):
        """Nothing but the golem hurts a shielded ninja: close in and throw."""
        if s.dist > SHIELDED_NEAR and s.dist < THROW_FAR and self.ninja("canFi"):
            return self.throw(s.toward)
        if s.dist > SHIELDED_NEAR:
            return self.move(s.toward)
        self.fire(s)

    def fetch_shield(self, s):
        """Under the nearest shield and a jump into it; False when none is left or near enough."""
        x = self.shield_left(s.nx)
        if x is None or abs(x - s.nx) > SHIELD_FETCH:
            return False
        if abs(x - s.nx) > SHIELD_UNDER:
            self.move(1 if x > s.nx else -1)
        elif s.grounded:
            self.hold(0)
            self.tap("jump")
        else:
            self.move(0)
        return True

    def dodge_strike(self, s):
        """The sword cuts at the height of the boss's eyes: a jump straight up clears it, and the
        boss stands still while it recovers."""
        if s.grounded:
            self.hold(-s.toward if s.dist < CLINGS and self.room(s.nx, -s.toward) > 0 else 0)
            self.tap("jump")
        else:
            self.move(0)
        if self.drv.frame - self.strike_seen > STRIKE_FRAMES:
            self.strike_seen = self.drv.frame
        elif self.drv.frame - self.strike_seen >= STRIKE_FRAMES:
            self.struck = True

    def dodge_leap(self, s):
        """Away from where the leap comes down (the landing burns around it)."""
        if self.leap_from is None:
            self.leap_from = s.bx + LEAP_LENGTH * (1 if s.nx > s.bx else -1)
        land = self.leap_from
        if abs(s.nx - land) < LEAP_SAFE:
            return self.away_from(land, s.nx)
        self.fire(s)

    def boss_away(self, s):
        if s.by > GOLEM_AWAY:
            gx = self.field("targetPosition")[0]
            if abs(s.nx - gx) < GOLEM_SAFE:
                return self.away_from(gx, s.nx)
        if not self.soul_first(s):
            self.move(0)

    def fire(self, s):
        if s.dist > THROW_FAR:
            return self.move(s.toward)
        if DASH_NEAR <= s.dist <= DASH_FAR and self.dash_ready() and s.grounded:
            return self.dash(s.toward)
        if not self.throw(s.toward):
            self.move(0)

    def soul_on_top(self, s):
        """A spirit that came in under the shield sits on the ninja (its touch counts once): the
        ninja steps out of it and shoots it before the shield ends."""
        if not s.soul or abs(s.soul[0] - s.nx) > SOUL_CLOSE or abs(s.soul[1] - s.ny) > SOUL_CLOSE:
            return False
        if not self.ninja("BVed"):
            return False
        self.away_from(s.soul[0], s.nx)
        return True

    def soul_near(self, s, r):
        return s.soul is not None and abs(s.soul[0] - s.nx) < r and abs(s.soul[1] - s.ny) < r

    def soul_first(self, s):
        """Deals with the spirit when it matters more than the boss; True when it took the tick."""
        if not s.soul:
            return False
        dx, dy = s.soul[0] - s.nx, s.soul[1] - (s.ny + SHURIKEN_HEIGHT)
        close = abs(dx) < SOUL_CLOSE and abs(dy) < SOUL_CLOSE
        if not close and abs(dy) < SOUL_SHOT_BAND and abs(dx) < SOUL_SHOT_FAR:
            if not self.throw(1 if dx > 0 else -1):
                self.move(0)
            return True
        if not close:
            return False
        if self.dash_ready() and s.grounded:
            self.dash(1 if dx > 0 else -1)
            return True
        self.away_from(s.soul[0], s.nx)
        return True
