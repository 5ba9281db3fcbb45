#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The boss level "Boss1": its sprite sheet (Orochi, the stone golem, the spirit, the health dragon,
the arena gate and the intro comic panels), animators, prefabs, the Tiled map and the scene.

  content/sprites/boss.png + boss.json
  content/animators/orochi.json, golem.json, boss_intro.json, cong_boss.json, soul.json
  content/prefabs/BossArena.json, Enemy_FlyBoss.json, FlyMinion.json, HPFlyDrogon.json, hp_dragon_trigger.json
  content/levels/boss1.tmj     (terrain and objects through tools/gen_levels.py's builder)
  content/levels/Boss1.route.json  (the reference route: the approach, then the fight played by
                               tools/boss_fight.py, to the end story)
  content/scenes/Boss1.json    (the level template, the map, the boss health bar and the intro panel)

The arena is one prefab (boss, spirit, golem skill, effects, sounds, arena trigger and gate, laid out
from the arena's left edge on its floor); its four borders are map points a designer drags in Tiled.

Run: python3 tools/gen_boss.py          (deterministic; --no-art skips the sprite sheet)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import raster as R            # noqa: E402
import gen_ninja as N         # noqa: E402
import gen_enemies as E       # noqa: E402
import gen_levels as L        # noqa: E402
from atlas import Sheet       # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
ENEMY_LAYER = 9
# Trigger zones sit on "Ignore Raycast": shurikens and the opponents' sight rays pass through them.
ZONE_LAYER = 2
OUT = N.OUT

# ---- art ----

E.UNITS['orochi'] = ('#2e2346', '#17112a', '#564379', '#c9302c', '#1c1c22')
E.STRIKE['orochi'] = [((30, 40), -2.4), ((60, 60), 0.25), ((54, 70), 0.8)]
BOSS_PIVOT = E.PIVOT
_weapon = E.weapon


def _boss_weapon(cv, p, unit, ang):
    # Orochi carries the sword soldiers' blade.
    _weapon(cv, p, 'sword' if unit == 'orochi' else unit, ang)


E.weapon = _boss_weapon


def orochi_frames(sh):
    saved = (N.SUIT, N.SUIT_D, N.SUIT_L, N.RED, N.RED_D)
    E.build_soldier(sh, 'orochi', 'orochi')
    # The leap: a crouch, then the body tucked in the air with the blade high.
    crouch = E.P(hip_y=78, lean=0.35, feet=((20, 88.5), (44, 88.5)), hands=((24, 70), (50, 56)), eyes='fierce')
    air = E.P(hip_y=66, lean=0.15, feet=((26, 80), (42, 78)), hands=((30, 40), (48, 36)), eyes='fierce')
    sh.clip('orochi_jump', [sh.add('orochi_jump_0', E.soldier('orochi', crouch, -0.4), BOSS_PIVOT),
                            sh.add('orochi_jump_1', E.soldier('orochi', air, -2.6), BOSS_PIVOT)], fps=6, loop=False)
    # The summon: both hands raised, a dark glow between them.
    summ = []
    for i in range(2):
        p = E.P(hip_y=72, lean=-0.05, feet=((24, 88.5), (40, 88.5)), hands=((26, 34 - i * 3), (44, 32 - i * 3)), eyes='fierce')
        cv = E.soldier('orochi', p, -1.6)
        R.circle(cv, 36, 22 - i * 3, 6 + 3 * i, (150, 60, 220, 0.55))
        summ.append(sh.add('orochi_summon_%d' % i, cv, BOSS_PIVOT))
    sh.clip('orochi_summon', summ, fps=3, loop=False)
    N.SUIT, N.SUIT_D, N.SUIT_L, N.RED, N.RED_D = saved


STONE = R.hexc('#7d7f86')
STONE_D = R.hexc('#4a4c53')
STONE_L = R.hexc('#aeb1b8')
LAVA = R.hexc('#ff7b2e')


def rock(cv, x0, y0, x1, y1, rad=10):
    R.rrect(cv, x0 - 2, y0 - 2, x1 + 2, y1 + 2, rad + 2, OUT)
    R.rrect(cv, x0, y0, x1, y1, rad, R.Linear(x0, y0, x1, y1, [(0, STONE_L), (0.5, STONE), (1, STONE_D)]))


def limb(cv, ax, ay, bx, by, r):
    R.capsule(cv, ax, ay, bx, by, r + 2, OUT)
    R.capsule(cv, ax, ay, bx, by, r, R.Linear(ax, ay, bx, by, [(0, STONE), (1, STONE_D)]))


def golem(arm_l, arm_r, crouch=0.0, roar=False):
    """A stone golem 192 x 288 px (3 x 4.5 units), feet at the bottom; arm angles in radians
    from straight down (positive: forward, to the right)."""
    cv = R.Canvas(192, 288)
    dy = crouch * 16
    limb(cv, 72, 200 + dy, 64, 282, 17)
    limb(cv, 120, 200 + dy, 130, 282, 17)
    sx, sy = 96, 120 + dy
    for ang, side, r in ((arm_l, -1, 18), (arm_r, 1, 20)):
        shx = sx + side * 56
        ex, ey = shx + math.sin(ang) * 58, sy + math.cos(ang) * 58
        hx, hy = ex + math.sin(ang * 1.2) * 50, ey + math.cos(ang * 1.2) * 50
        limb(cv, shx, sy, ex, ey, r)
        limb(cv, ex, ey, hx, hy, r - 3)
        R.circle(cv, hx, hy, r + 3, OUT)
        R.circle(cv, hx, hy, r + 1, STONE_D)
    rock(cv, 40, 96 + dy, 152, 214 + dy, 28)
    for (x, y, w) in ((70, 130, 28), (104, 160, 22), (66, 182, 18)):
        R.polyline(cv, [(x, y + dy), (x + w * 0.5, y + 8 + dy), (x + w, y + dy)], 2.4, LAVA)
    rock(cv, 66, 46 + dy, 126, 104 + dy, 16)
    eye = (255, 220, 80) if not roar else (255, 90, 40)
    for ex in (84, 108):
        R.circle(cv, ex, 70 + dy, 6, eye)
    if roar:
        R.rrect(cv, 84, 84 + dy, 110, 98 + dy, 5, (40, 10, 10))
    return cv


def golem_frames(sh):
    clips = {
        'golem_walk': [golem(-0.2, 0.2), golem(0.2, -0.2, 0.3)],
        'golem_attack': [golem(-0.6, -2.8, 0.2), golem(-0.4, -3.0, 0.4), golem(-0.2, 0.9, 0.8)],
        'golem_intimidate1': [golem(-2.4, 2.4, 0.0, True), golem(-2.6, 2.6, 0.1, True)],
        'golem_intimidate2': [golem(-1.2, 1.2, 0.3, True), golem(-0.6, 0.6, 0.6)],
    }
    for name, frames in clips.items():
        sh.clip(name, [sh.add('%s_%d' % (name, i), cv, (0.5, 0.0)) for i, cv in enumerate(frames)],
                fps=4, loop=name == 'golem_walk')


def soul(i):
    cv = R.Canvas(64, 72)
    flick = [0, 3, -2][i % 3]
    R.polygon(cv, [(32 + flick, 4), (54, 40), (48, 62), (32, 68), (16, 62), (10, 40)], (120, 60, 200, 0.45))
    R.polygon(cv, [(32 - flick, 16), (46, 42), (42, 58), (32, 62), (22, 58), (18, 42)], (190, 120, 255, 0.85))
    R.circle(cv, 32, 46, 11, (240, 220, 255))
    for ex in (27, 37):
        R.circle(cv, ex, 45, 2.6, (150, 20, 60))
    return cv


def dragon(i):
    cv = R.Canvas(224, 96)
    wave = [0, 1, 0, -1][i % 4]
    pts = [(28 + k * 16, 48 + 12 * math.sin(k * 0.8 + wave)) for k in range(12)]
    R.polyline(cv, pts, 15, OUT)
    R.polyline(cv, pts, 12.5, R.Linear(0, 30, 0, 66, [(0, R.hexc('#4fbf6a')), (1, R.hexc('#1f7a3a'))]))
    for k in range(1, 11, 2):
        x, y = pts[k]
        R.polygon(cv, [(x - 6, y - 10), (x, y - 22), (x + 6, y - 10)], R.hexc('#f2c14e'))
    hx, hy = pts[0]
    R.ellipse(cv, hx - 4, hy, 22, 15, OUT)
    R.ellipse(cv, hx - 4, hy, 20, 13, R.hexc('#4fbf6a'))
    R.polygon(cv, [(hx - 24, hy + 2), (hx - 34, hy + 6), (hx - 22, hy + 9)], R.hexc('#f2c14e'))
    R.circle(cv, hx - 10, hy - 5, 3.5, (255, 255, 255))
    R.circle(cv, hx - 11, hy - 5, 1.8, OUT)
    R.polyline(cv, [(hx + 4, hy - 10), (hx + 16, hy - 26)], 2, R.hexc('#f2c14e'))
    return R.outline(cv, 1.0, OUT)


def bundle():
    cv = R.Canvas(48, 48)
    R.circle(cv, 24, 28, 17, OUT)
    R.circle(cv, 24, 28, 15, R.Radial(18, 22, 20, [(0, R.hexc('#ff9aa8')), (1, R.hexc('#c8283c'))]))
    R.polyline(cv, [(14, 12), (24, 18), (34, 12)], 3, R.hexc('#f2c14e'))
    return cv


def gate_door():
    cv = R.Canvas(48, 256)
    R.rrect(cv, 2, 0, 46, 256, 4, OUT)
    R.rrect(cv, 5, 0, 43, 254, 3, R.Linear(0, 0, 48, 0, [(0, R.hexc('#5a3a22')), (1, R.hexc('#3a2414'))]))
    for y in range(16, 256, 48):
        R.rrect(cv, 0, y, 48, y + 10, 2, R.hexc('#2b2b30'))
        for x in (12, 36):
            R.circle(cv, x, y + 5, 3, R.hexc('#9aa0b0'))
    for x in (16, 32):
        R.polygon(cv, [(x - 6, 256), (x, 240), (x + 6, 256)], R.hexc('#9aa0b0'))
    return cv


def comic_panel(i):
    """The intro's comic frames, 400 x 300, inked like the story scenes."""
    cv = R.Canvas(400, 300, (250, 240, 220))
    sky = [R.Linear(0, 0, 0, 300, [(0, R.hexc('#2a1838')), (1, R.hexc('#7a2a3a'))]),
           R.Linear(0, 0, 0, 300, [(0, R.hexc('#f2c14e')), (1, R.hexc('#d96a5a'))]),
           R.Linear(0, 0, 400, 300, [(0, R.hexc('#1c1c2a')), (1, R.hexc('#5b3c8a'))])][i]
    R.rrect(cv, 8, 8, 392, 292, 6, sky)
    if i == 0:
        # The fortress on the crag, a red moon behind it.
        R.circle(cv, 300, 80, 46, R.hexc('#e04a3a'))
        R.polygon(cv, [(20, 292), (120, 150), (170, 170), (260, 120), (380, 292)], R.hexc('#151018'))
        for x, h in ((150, 70), (200, 100), (250, 60)):
            R.rrect(cv, x, 160 - h, x + 36, 190, 2, R.hexc('#251a30'))
            R.polygon(cv, [(x - 8, 160 - h), (x + 18, 140 - h), (x + 44, 160 - h)], R.hexc('#3a2648'))
            R.rrect(cv, x + 14, 170 - h, x + 22, 180 - h, 1, R.hexc('#ffcc55'))
    boss = E.soldier('orochi', E.P(hip_y=72, feet=((22, 88.5), (42, 88.5)), hands=((20, 64), (56, 58)), eyes='fierce'), 0.3)
    ninja = N.draw_ninja(N.pose(eyes='fierce', hands=((26, 62), (44, 58))))
    if i == 1:
        big = R.transform(ninja, 0, 2.6, 2.6, 32, 48, 400, 300, 168, 92)
        cv.blit(big, 0, 0)
    if i == 2:
        big = R.transform(boss, 0, -2.6, 2.6, 48, 48, 400, 300, 232, 92)
        cv.blit(big, 0, 0)
        for k in range(9):
            a = k * 2 * math.pi / 9
            R.polyline(cv, [(120, 150), (120 + 70 * math.cos(a), 150 + 70 * math.sin(a))], 3, (255, 230, 120))
        R.circle(cv, 120, 150, 20, (255, 250, 220))
    R.rrect(cv, 0, 0, 400, 8, 0, OUT)
    R.rrect(cv, 0, 292, 400, 300, 0, OUT)
    R.rrect(cv, 0, 0, 8, 300, 0, OUT)
    R.rrect(cv, 392, 0, 400, 300, 0, OUT)
    return cv


def build_art(out_dir):
    sh = Sheet('boss', max_w=2048)
    orochi_frames(sh)
    golem_frames(sh)
    sh.clip('soul_fly', [sh.add('soul_%d' % i, soul(i), (0.5, 0.5)) for i in range(3)], fps=10)
    sh.clip('dragon_fly', [sh.add('dragon_%d' % i, dragon(i), (0.5, 0.5)) for i in range(4)], fps=8)
    sh.add('dragon_bundle', bundle(), (0.5, 0.5))
    sh.add('gate_door', gate_door(), (0.5, 0.0))
    for i in range(3):
        sh.add('intro_%d' % (i + 1), comic_panel(i), (0.5, 0.5))
    sh.save(out_dir)


# ---- animators ----

def orochi_animator():
    back = [{"to": "Chase", "conditions": [{"param": "Follow"}], "exitTime": 1},
            {"to": "Walk", "conditions": [{"param": "Follow", "op": "ifNot"}], "exitTime": 1}]
    return {
        "parameters": {"Follow": {"type": "bool"}, "AttackStyle": {"type": "int"}, "Attack": {"type": "trigger"},
                       "Summon": {"type": "trigger"}, "Active": {"type": "bool"}, "Die": {"type": "trigger"}},
        "defaultState": "Idle",
        "states": {
            "Idle": {"clip": "boss/orochi_idle",
                     "transitions": [{"to": "Walk", "conditions": [{"param": "Active"}]}]},
            "Walk": {"clip": "boss/orochi_walk",
                     "transitions": [{"to": "Chase", "conditions": [{"param": "Follow"}]}]},
            "Chase": {"clip": "boss/orochi_chase",
                      "transitions": [{"to": "Walk", "conditions": [{"param": "Follow", "op": "ifNot"}]}]},
            # The strike: the slash effect on the wind-up, the blade's hit on the middle frame.
            "Strike": {"clip": "boss/orochi_strike", "fps": 6,
                       "events": [{"frame": 0, "function": "ChemFx"}, {"frame": 1, "function": "Xien"}],
                       "transitions": back},
            "Jump": {"clip": "boss/orochi_jump", "fps": 1.4, "events": [{"time": 1.4, "function": "Roi"}],
                     "length": 1.45, "transitions": back},
            "Teleport": {"clip": "boss/orochi_idle", "fps": 4, "transitions": back},
            "Summon": {"clip": "boss/orochi_summon", "events": [{"frame": 1, "function": "GoiQuai"}],
                       "transitions": back},
            "Die": {"clip": "boss/orochi_die", "loop": False},
        },
        "anyState": [
            {"to": "Die", "conditions": [{"param": "Die"}]},
            {"to": "Summon", "conditions": [{"param": "Summon"}]},
            {"to": "Strike", "conditions": [{"param": "Attack"}, {"param": "AttackStyle", "op": "equals", "value": 0}]},
            {"to": "Jump", "conditions": [{"param": "Attack"}, {"param": "AttackStyle", "op": "equals", "value": 1}]},
        ],
    }


def golem_animator():
    states = {}
    for state, clip in (("Armature|Walk_Cycle_1", "golem_walk"), ("Armature|Attack_2", "golem_attack"),
                        ("Armature|Intimidate_1", "golem_intimidate1"), ("Armature|Intimidate_2", "golem_intimidate2")):
        states[state] = {"clip": "boss/" + clip}
    return {"parameters": {}, "defaultState": "Armature|Walk_Cycle_1", "states": states}


INTRO_TIME = 7.0


def intro_animator():
    return {
        "parameters": {"Action": {"type": "trigger"}},
        "defaultState": "Hidden",
        "states": {
            "Hidden": {"length": 0.1, "tracks": [{"property": "alpha", "keys": [[0, 0], [0.1, 0]]}],
                       "transitions": [{"to": "Show", "conditions": [{"param": "Action"}]}]},
            # Fades in, holds the three frames, fades out and starts the fight.
            "Show": {"length": INTRO_TIME, "loop": False,
                     "tracks": [{"property": "alpha", "keys": [[0, 0], [0.5, 1], [INTRO_TIME - 0.5, 1], [INTRO_TIME, 0]]}],
                     "events": [{"time": INTRO_TIME - 0.05, "function": "Chien"}],
                     "transitions": [{"to": "Hidden", "exitTime": 1}]},
        },
    }


def gate_animator():
    # The door slides up 4 units to open; the end of the closing slide raises "Closed".
    return {
        "parameters": {"Open": {"type": "trigger"}, "Close": {"type": "trigger"}},
        "defaultState": "Shut",
        "states": {
            "Shut": {"length": 0.1, "tracks": [{"property": "posY", "keys": [[0, 0], [0.1, 0]]}]},
            "Opening": {"length": 0.5, "loop": False, "tracks": [{"property": "posY", "keys": [[0, 0], [0.5, 4]]}],
                        "transitions": [{"to": "Up", "exitTime": 1}]},
            "Up": {"length": 0.1, "tracks": [{"property": "posY", "keys": [[0, 4], [0.1, 4]]}]},
            "Closing": {"length": 0.5, "loop": False, "tracks": [{"property": "posY", "keys": [[0, 4], [0.5, 0]]}],
                        "events": [{"time": 0.45, "function": "Closed"}],
                        "transitions": [{"to": "Shut", "exitTime": 1}]},
        },
        "anyState": [{"to": "Opening", "conditions": [{"param": "Open"}]},
                     {"to": "Closing", "conditions": [{"param": "Close"}]}],
    }


def simple_animator(clip):
    return {"parameters": {}, "defaultState": "Loop", "states": {"Loop": {"clip": clip}}}


# ---- prefabs ----

def particles(name, sprite, color, end=(1, 1, 1, 0), burst=0, rate=0.0, loop=False, size=(0.3, 0.6), speed=(1, 3),
              life=(0.4, 0.8), spread=360, direction=(0, 1), gravity=0.0, play=False, position=(0, 0, 0), order=12):
    return {"name": name, "position": list(position), "components": [{
        "class": "ParticleSystem", "sprite": sprite, "startColor": list(color), "endColor": list(end),
        "burstCount": burst, "rateOverTime": rate, "loop": loop, "startSize": list(size), "startSpeed": list(speed),
        "startLifetime": list(life), "spreadAngle": spread, "direction": list(direction), "gravityModifier": gravity,
        "playOnAwake": play, "duration": 0.5 if not loop else 1.0, "maxParticles": 80, "sortingOrder": order}]}


def audio(name, clip, volume=1.0):
    return {"name": name, "components": [{"class": "AudioSource", "clip": clip, "playOnAwake": False, "volume": volume,
                                          "spatialBlend": 0.3}]}


def marker(name, x, y=0.0):
    return {"name": name, "position": [x, y, 0]}


ARENA = "BossArena"
BOSS_X = 26.0
CANVAS = ARENA + "/BossCanvas"
HP_PARTS = [CANVAS + "/HP/Frame", CANVAS + "/HP/Fill", CANVAS + "/HP/Name"]


def orochi():
    me = "%s/Orochi" % ARENA
    fx = "%s/Fx" % ARENA
    boss = {
        "class": "OrochiBoss", "speed": 2.0, "speedFollow": 4.2, "hp": 24, "watchDistance": 14.0,
        "attackDistance": [3.0, 7.0, 9.0, 11.0], "attackingTime": [1.3, 1.6, 1.0, 8.6],
        "startPoint": me + "/Visual/Eye", "jumpDir": me + "/JumpDir", "force": 11.0, "gocBan": 62.0, "ExplorRadius": 2.6,
        "anim": me + "/Visual", "MySpriteOBJ": me + "/Visual", "timeWait": 7.0,
        "ChemFxObj": fx + "/Slash", "ChemFx1": fx + "/Slash/Right", "ChemFx2": fx + "/Slash/Left",
        "RoiFx": fx + "/Landing", "TeleOut": fx + "/TeleOut", "TeleIn": fx + "/TeleIn",
        "soul": ARENA + "/Soul", "SummonPoint": ARENA + "/SummonPoint",
        "hpOrochiFill": CANVAS + "/HP/Fill", "HpImage": HP_PARTS, "storyAnimationUI": CANVAS + "/Intro",
        "explBlack": fx + "/DarkBurst", "trainBlack": ARENA + "/Lob/Trail", "bl": ARENA + "/Lob",
        "skillEff": ARENA + "/Golem", "golemAnimator": ARENA + "/Golem/Figure",
        "golemCol": ARENA + "/Golem/Body", "rockCol": ARENA + "/Golem/Rocks", "golemEffectsCol": ARENA + "/Golem/Dust",
        "skill1": me + "/Strike", "skill2nhay": me + "/Leap", "skill2td": me + "/Land", "skill3out": me + "/Blink",
        "skill1Clip": ["sfx/enemy_shout_1", "sfx/enemy_shout_2", "sfx/enemy_slash_1"],
        "lobHeight": 4.0, "lobTime": 1.0,
    }
    return {"name": "Orochi", "tag": "Enemy", "layer": ENEMY_LAYER, "position": [BOSS_X, 0, 0], "components": [
        {"class": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 2.0, "mass": 40, "constraints": 4},
        {"class": "BoxCollider2D", "size": [1.1, 2.7], "offset": [0, 1.4], "friction": 0}, boss],
        "children": [
            {"name": "Visual", "scale": [2, 2, 1], "components": [
                {"class": "SpriteRenderer", "sprite": "boss/orochi_idle_0", "sortingOrder": 8},
                {"class": "Animator", "controller": "animators/orochi.json"},
                {"class": "OrochiAnimation", "mainScript": me}],
             # On the mirrored visual (scale 2), so the sight turns with the boss: 0.3, 0.55 from its feet.
             "children": [marker("Eye", 0.15, 0.275)]},
            marker("JumpDir", 0, 1.0),
            audio("Strike", "sfx/enemy_slash_1"), audio("Leap", "sfx/jump_whoosh"),
            audio("Land", "sfx/explosion", 0.8), audio("Blink", "sfx/portal_thunder", 0.7)]}


def golem_skill():
    return {"name": "Golem", "active": False, "children": [
        # Behind the ground tiles: it rises out of the floor and sinks back into it.
        {"name": "Figure", "components": [
            {"class": "SpriteRenderer", "sprite": "boss/golem_walk_0", "sortingOrder": -1},
            {"class": "Animator", "controller": "animators/golem.json"}]},
        # The body hurts from the moment it strikes; the falling rocks cover the ground in front.
        {"name": "Body", "tag": "Trap2", "layer": ENEMY_LAYER, "active": False, "components": [
            {"class": "BoxCollider2D", "isTrigger": True, "size": [2.0, 3.6], "offset": [0, 2.6]}]},
        {"name": "Rocks", "tag": "Trap2", "layer": ENEMY_LAYER, "active": False, "components": [
            {"class": "BoxCollider2D", "isTrigger": True, "size": [6.0, 1.2], "offset": [0, 1.6]}]},
        {"name": "Dust", "active": False, "children": [
            particles("Chips", "fx/stone_chip", (0.7, 0.7, 0.75, 1), burst=24, rate=20, loop=True, speed=(2, 6),
                      gravity=1.0, size=(0.15, 0.35), direction=(0, 1), spread=120, play=True, position=(0, 1.2, 0)),
            particles("Dust", "fx/dust_puff", (0.6, 0.55, 0.5, 0.8), burst=10, rate=8, loop=True, speed=(0.5, 1.5),
                      size=(0.8, 1.6), play=True, position=(0, 1.2, 0))]},
    ]}


def arena_prefab():
    fx = {"name": "Fx", "children": [
        {"name": "Slash", "children": [
            particles("Right", "fx/spark", (1, 0.9, 0.95, 1), burst=16, speed=(6, 10), size=(0.15, 0.35),
                      direction=(1, 0.2), spread=60, position=(1.4, 1.6, 0)),
            particles("Left", "fx/spark", (1, 0.9, 0.95, 1), burst=16, speed=(6, 10), size=(0.15, 0.35),
                      direction=(-1, 0.2), spread=60, position=(-1.4, 1.6, 0))]},
        particles("Landing", "fx/dust_puff", (0.75, 0.65, 0.55, 0.9), burst=26, speed=(2, 6), size=(0.5, 1.1),
                  direction=(0, 1), spread=170),
        particles("TeleOut", "fx/light_flash", (0.6, 0.3, 1, 1), burst=18, speed=(1, 4), size=(0.4, 1.0),
                  direction=(0, 1), spread=360),
        particles("TeleIn", "fx/light_flash", (0.8, 0.5, 1, 1), burst=18, speed=(0.5, 3), size=(0.4, 1.0),
                  direction=(0, 1), spread=360),
        particles("DarkBurst", "fx/smoke", (0.08, 0.02, 0.12, 1), (0.2, 0.05, 0.3, 0), burst=36, speed=(2, 7),
                  size=(0.6, 1.4), spread=360)]}
    gate = {"name": "Gate", "layer": ZONE_LAYER, "position": [1.0, 0, 0], "components": [
        {"class": "BoxCollider2D", "isTrigger": True, "size": [1.6, 4.0], "offset": [-1.4, 2.0]},
        {"class": "CongBoss", "anim": ARENA + "/Gate/Door", "TimeToClose": 2.0}],
        "children": [{"name": "Door", "tag": "Wall", "layer": 10, "components": [
            {"class": "SpriteRenderer", "sprite": "boss/gate_door", "sortingOrder": 6},
            {"class": "Rigidbody2D", "bodyType": "Kinematic"},
            {"class": "BoxCollider2D", "size": [0.6, 4.0], "offset": [0, 2.0]},
            {"class": "Animator", "controller": "animators/cong_boss.json"},
            {"class": "AnimationEventRelay"}]}]}
    trigger = {"name": "Trigger", "layer": ZONE_LAYER, "position": [5.0, 2.5, 0], "components": [
        {"class": "BoxCollider2D", "isTrigger": True, "size": [1, 6]},
        {"class": "TriggerActive", "activeOBJ": [ARENA + "/Orochi", ARENA + "/Gate"]}]}
    soul_obj = {"name": "Soul", "tag": "Enemy", "layer": ENEMY_LAYER, "position": [64.0, 99.0, 0], "components": [
        {"class": "Rigidbody2D", "bodyType": "Kinematic"},
        {"class": "CircleCollider2D", "radius": 0.4, "isTrigger": True},
        {"class": "OrochiSoul", "speed": 2.2, "timeToRespaw": 6.0, "eff": ARENA + "/Soul/Flame", "boss": ARENA + "/Orochi",
         "AwakeDistance": 20.0, "hp": 3}],
        "children": [{"name": "Flame", "active": False, "components": [
            {"class": "SpriteRenderer", "sprite": "boss/soul_0", "sortingOrder": 9},
            {"class": "Animator", "controller": "animators/soul.json"}]}]}
    lob = {"name": "Lob", "children": [particles("Trail", "fx/smoke", (0.1, 0.02, 0.15, 0.9), (0.3, 0.1, 0.4, 0), rate=50,
                                                 loop=True, speed=(0.2, 0.8), size=(0.5, 1.0), life=(0.4, 0.7))]}
    return {"format": 1, "name": ARENA, "components": [], "children": [
        trigger, gate, orochi(), soul_obj, marker("SummonPoint", BOSS_X - 4, 4.0), golem_skill(), lob, fx, boss_canvas()]}


def fly_prefab(name, cls, scale, awake, extra):
    doc = json.load(open(os.path.join(CONTENT, "prefabs", "Enemy_FlyingA.json")))
    doc["name"] = name
    doc["scale"] = [scale, scale, 1]
    comp = next(c for c in doc["components"] if c["class"] == "Enemy_FlyingA")
    comp["class"] = cls
    comp["AwakeDistance"] = awake
    comp.update(extra)

    def rename(v):
        return v.replace("Enemy_FlyingA/", name + "/") if isinstance(v, str) else v
    for k in list(comp):
        comp[k] = rename(comp[k])
    return doc


def dragon_prefab():
    name = "HPFlyDrogon"
    return {"format": 1, "name": name, "tag": "Enemy", "layer": ENEMY_LAYER, "components": [
        {"class": "Rigidbody2D", "bodyType": "Kinematic"},
        {"class": "BoxCollider2D", "isTrigger": True, "size": [3.0, 1.0], "offset": [0, 0]},
        {"class": "HPFlyDrogon", "flySpeed": 3.0, "CucMau": "prefabs/heart.json", "Pos": name + "/Pos", "Chin": name + "/Chin"},
        {"class": "SpriteRenderer", "sprite": "boss/dragon_0", "sortingOrder": 8},
        {"class": "Animator", "controller": "animators/dragon.json"}],
        "children": [{"name": "Chin", "position": [0.4, -0.7, 0], "components": [
            {"class": "SpriteRenderer", "sprite": "boss/dragon_bundle", "sortingOrder": 9}]},
            marker("Pos", 0.4, -0.9)]}


def dragon_trigger_prefab():
    return {"format": 1, "name": "HPDragonTrigger", "layer": ZONE_LAYER, "components": [
        {"class": "BoxCollider2D", "isTrigger": True, "size": [1, 6]}, {"class": "HPFly"}]}


def write_json(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ---- the map ----

APPROACH = [
    ("the approach", [
        "....................................",
        "....................................",
        "....B..........................B....",
        "....b..........................b....",
        "....b.....l...........ooo......b....",
        "....b..........................b....",
        "....b.............====.........b....",
        "....b..........................b..l.",
        "....b............H.............b....",
        "..p.bu..r...f.........u...r....bu...",
        "####################################",
        "####################################",
    ], [L.start(3), L.checkpoint(28),
        L.enemy(20, "LinhCamKiem", patrol=(2, 2), watch=(3, 3), props={"LinhCamKiem.hp": ("int", 1)})]),
]
ARENA_W = 40
# Three shields hang over the arena floor, a jump high (the fight is long for a ninja whose
# every hit is a life).
ARENA_SHIELDS = (8, 20, 32)
ARENA_GRID = ["." * (ARENA_W - 2) + "SS"] * 8 + [
    "".join("D" if c in ARENA_SHIELDS else "." for c in range(ARENA_W - 2)) + "SS"] + ["." * (ARENA_W - 2) + "SS"] + [
    # The arena floor is one tile lower than the approach: its top is y 1.
    "...f.......u..........r.........u.....".ljust(ARENA_W - 2, ".") + "SS",
    "#" * ARENA_W]
BOSS1 = APPROACH + [("the arena", ARENA_GRID, [])]
ARENA_X = len(APPROACH[0][1][0])  # world x of the arena's left edge
ARENA_FLOOR = 1.0
# Where the foreground parallax layer starts (the template's is 1.6 over a floor at y 2).
FOREGROUND_AT = [256.0, 1.6 - (2.0 - ARENA_FLOOR), 0]
# Borders, from the arena's left edge (units).
BORDERS = {"boderOutL": 3.0, "boderInL": 10.0, "boderInR": 35.0, "boderOutR": 37.5}


def build_map():
    doc, info = L.build("boss1", BOSS1)
    next_id = doc["nextobjectid"]
    layers = {layer["name"]: layer for layer in doc["layers"]}

    def obj(name, cls, x, y, point=True, props=None, w=0, h=0):
        nonlocal next_id
        o = {"id": next_id, "name": name, "type": cls, "x": x, "y": y, "width": w, "height": h, "rotation": 0,
             "visible": True}
        if point:
            o["point"] = True
        if props:
            o["properties"] = sorted(props, key=lambda p: p["name"])
        next_id += 1
        return o

    def px(x):
        return round(x * L.TILE, 3)

    def py(y):
        return round((L.ROWS - y) * L.TILE, 3)

    marks = {f: obj("Arena_" + f[5:], "", px(ARENA_X + dx), py(ARENA_FLOOR)) for f, dx in BORDERS.items()}
    props = [{"name": "Orochi:OrochiBoss." + f, "type": "object", "value": m["id"]} for f, m in marks.items()]
    arena = obj(ARENA, ARENA, px(ARENA_X), py(ARENA_FLOOR), props=props)
    # The flying boss hovers over the last stretch of the approach; the dragon waits off screen and
    # comes when the ninja passes its trigger.
    fly = obj("Enemy_FlyBoss", "Enemy_FlyBoss", px(22.5), py(5.0))
    dragon = obj("HPFlyDrogon", "HPFlyDrogon", px(ARENA_X + 8), py(6.5))
    dtrig = obj("HPDragonTrigger", "hp_dragon_trigger", px(16.5), py(5.0),
                props=[{"name": "HPFly.Dragon", "type": "object", "value": dragon["id"]}])
    layers["Enemies"]["objects"] += [arena] + list(marks.values()) + [fly, dragon]
    layers["Objects"]["objects"] += [dtrig]
    doc["nextobjectid"] = next_id
    with open(os.path.join(CONTENT, "levels", "boss1.tmj"), "w", encoding="utf-8") as f:
        f.write(L.write(doc))
    return info


# ---- the reference route ----

ROUTE = {"format": 1, "end": "CotTruyenEnd", "steps": [
    {"wait": 90}, {"press": "right"},
    # The guard: one shuriken from 7 units (the dragon's trigger on the way lets it through).
    {"x": 13, "segment": "the approach"}, {"tap": "shuriken"},
    # Under the flying boss, through the gate and on (the fight walks on to the arena's trigger,
    # which takes the controls for the intro on the first visit).
    {"x": ARENA_X + 2, "segment": "the arena"}, {"release": "right"},
    {"fight": "OrochiBoss", "segment": "the fight"},
]}


# ---- the scene ----

def rect(anchor, pos, size, pivot=(0.5, 0.5), anchor_max=None):
    return {"class": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(t, size, key=None, color=(1, 1, 1, 1)):
    out = [{"class": "Text", "text": t, "fontSize": size, "alignment": "MiddleCenter", "color": list(color)}]
    if key:
        out.append({"class": "LocalizedLabel", "key": key})
    return out


INTRO_LINES = [("boss_intro_1", "Orochi's fortress: the stolen scroll is here."),
               ("boss_intro_2", "\"Give back the scroll, Orochi. Draw!\""),
               ("boss_intro_3", "\"You came all this way to die, little ninja?\"")]


def boss_canvas():
    """The health bar and the intro panel: part of the arena, so that the boss's references to them
    resolve inside the prefab."""
    hp = {"name": "HP", "components": [rect((0.5, 1), (0, -60), (520, 40))], "children": [
        {"name": "Frame", "active": False, "components": [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                                          {"class": "Image", "sprite": "ui/bar_border", "raycastTarget": False}]},
        {"name": "Fill", "active": False, "components": [rect((0, 0), (0, 0), (-16, -14), anchor_max=(1, 1)),
                                                         {"class": "Image", "sprite": "ui/bar_fill", "type": "Filled",
                                                          "fillMethod": "Horizontal", "fillOrigin": 0,
                                                          "color": [0.85, 0.15, 0.2, 1], "raycastTarget": False}]},
        {"name": "Name", "active": False, "components": [rect((0.5, 0), (0, -26), (400, 30))] +
         # bold gold letters in a dark rim: readable over the bright evening sky
         [dict(text("OROCHI", 26, "boss_name", (1, 0.82, 0.3, 1))[0], font="fonts/DejaVuSans-Bold.ttf", outline=3)] +
         text("OROCHI", 26, "boss_name")[1:]}]}
    panels = []
    for i, (key, line) in enumerate(INTRO_LINES):
        x = (i - 1) * 410
        panels.append({"name": "Panel%d" % (i + 1), "components": [
            rect((0.5, 0.5), (x, 40), (400, 300)), {"class": "Image", "sprite": "boss/intro_%d" % (i + 1), "raycastTarget": False}],
            "children": [
                {"name": "Caption", "components": [rect((0, 0), (0, -70), (0, 70), (0.5, 0), (1, 0)),
                                                   {"class": "Image", "color": [1, 0.97, 0.86, 0.95], "raycastTarget": False}]},
                {"name": "Text", "components": [rect((0, 0), (0, -70), (-16, 70), (0.5, 0), (1, 0))] +
                 text(line, 15, key, (0.16, 0.1, 0.05, 1))}]})
    intro = {"name": "Intro", "components": [
        rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)), {"class": "CanvasGroup", "alpha": 0, "interactable": False,
                                                          "blocksRaycasts": False},
        {"class": "Animator", "controller": "animators/boss_intro.json"},
        {"class": "ChatStory", "orochi": ARENA + "/Orochi"}],
        "children": [{"name": "Dim", "components": [rect((0, 0), (0, 0), (0, 0), anchor_max=(1, 1)),
                                                    {"class": "Image", "color": [0.05, 0.03, 0.08, 0.85], "raycastTarget": False}]},
                     {"name": "Heading", "components": [rect((0.5, 0.5), (0, 280), (1000, 60))] +
                      text("The Orochi Fortress", 34, "boss_intro_heading", (1, 0.85, 0.5, 1))}] + panels}
    canvas = {"name": "BossCanvas", "components": [
        {"class": "Canvas", "sortingOrder": 8},
        {"class": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5}], "children": [hp, intro]}
    return canvas


def main():
    art = "--no-art" not in sys.argv
    if art:
        build_art(os.path.join(CONTENT, "sprites"))
    anims = {"orochi": orochi_animator(), "golem": golem_animator(), "boss_intro": intro_animator(),
             "cong_boss": gate_animator(), "soul": simple_animator("boss/soul_fly"),
             "dragon": simple_animator("boss/dragon_fly")}
    for name, doc in anims.items():
        write_json(os.path.join(CONTENT, "animators", name + ".json"), doc)
    prefabs = {ARENA: arena_prefab(),
               "Enemy_FlyBoss": fly_prefab("Enemy_FlyBoss", "Enemy_FlyBoss", 1.8, 9.0,
                                           {"EnemyChildrent": "prefabs/FlyMinion.json", "speed": 1.6}),
               "FlyMinion": fly_prefab("FlyMinion", "Enemy_FlyingA", 0.75, 14.0, {"speed": 2.4}),
               "HPFlyDrogon": dragon_prefab(), "hp_dragon_trigger": dragon_trigger_prefab()}
    for name, doc in prefabs.items():
        write_json(os.path.join(CONTENT, "prefabs", name + ".json"), doc)
    info = build_map()
    write_json(os.path.join(CONTENT, "levels", "Boss1.route.json"), ROUTE)
    write_json(os.path.join(CONTENT, "scenes", "Boss1.json"),
               {"format": 1, "include": ["scenes/level_template.json"], "map": "levels/boss1.tmj",
                # a boss level plays with 3 lives whatever the health skill gives; the foreground
                # layer stands on the arena's floor, a tile lower than the chapters' floors
                "overrides": {"MainEventLog": {"MainEventsLog": {"lvBoss": True}},
                              "Background_05": {"Transform": {"localPosition": FOREGROUND_AT}}},
                "theme": L.theme_of("boss1")})
    print("boss1:", info)


if __name__ == "__main__":
    main()
