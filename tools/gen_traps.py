# SPDX-License-Identifier: MIT
"""Traps sheet: the jar and the barrel with their coin bags, the bear trap and the cage (with its
plate), the electric emitter and its arc, the flame nozzle and its flame, the poison pillars with
their stream, spill and spray, the collapsing ground, the breakable door, spikes, falling logs, the
saw blade, the sparking pipe and lava vent, the blood blob, the pinwheel and the leaf swirl, and
the weather layers (rain, snow, leaves). Same drawing style as the items: dark outline, gradients."""
import math
import random

import raster as R
from atlas import Sheet
from gen_ninja import OUT

BOTTOM = (0.5, 0.0)
CENTRE = (0.5, 0.5)
TOP = (0.5, 1.0)
LEFT = (0.0, 0.5)
IRON = [(0, R.hexc('#c9d3df')), (0.5, R.hexc('#8a93a3')), (1, R.hexc('#4b5263'))]
WOOD = [(0, R.hexc('#c98a4b')), (0.5, R.hexc('#9a5f2b')), (1, R.hexc('#6b3e1a'))]


def jar():
    cv = R.Canvas(52, 60)
    R.ellipse(cv, 26, 36, 21, 21, R.Radial(19, 29, 30, [(0, R.hexc('#e8a36a')), (0.6, R.hexc('#b8612e')), (1, R.hexc('#7a3a18'))]))
    R.rrect(cv, 16, 8, 36, 18, 3, R.hexc('#a4542a'))
    R.rrect(cv, 13, 4, 39, 10, 3, R.hexc('#c7733d'))
    for k in range(5):  # painted band
        R.circle(cv, 12 + k * 7, 38, 2.4, R.hexc('#2f5d8a'))
    R.capsule(cv, 9, 33, 43, 33, 1.1, R.hexc('#2f5d8a'))
    R.ellipse(cv, 17, 28, 4, 7, (255, 255, 255, 0.35), angle=0.4)
    return R.outline(cv, 1.4, OUT)


def barrel():
    cv = R.Canvas(52, 62)
    R.rrect(cv, 6, 4, 46, 60, 8, R.Linear(6, 0, 46, 0, WOOD))
    for x in (16, 26, 36):
        R.capsule(cv, x, 6, x, 58, 0.8, R.hexc('#5a3416'))
    for y in (12, 52):
        R.rrect(cv, 5, y - 3, 47, y + 3, 2, R.Linear(0, y - 3, 0, y + 3, IRON))
    return R.outline(cv, 1.4, OUT)


def coin_bag(size):
    cv = R.Canvas(size, size + 4)
    c = size / 2
    R.ellipse(cv, c, size * 0.66, size * 0.42, size * 0.36, R.Radial(c - 4, size * 0.55, size * 0.6, [(0, R.hexc('#d9a066')), (1, R.hexc('#8a5a2b'))]))
    R.polygon(cv, [(c - size * 0.18, size * 0.30), (c + size * 0.18, size * 0.30), (c + size * 0.28, size * 0.12), (c - size * 0.28, size * 0.12)], R.hexc('#b07a40'))
    R.rrect(cv, c - size * 0.2, size * 0.28, c + size * 0.2, size * 0.35, 1, R.hexc('#e63946'))
    R.circle(cv, c, size * 0.68, size * 0.16, R.Linear(0, 0, size, size, [(0, R.hexc('#fff3b0')), (1, R.hexc('#d98e04'))]))
    return R.outline(cv, 1.3, OUT)


def bear_trap(state):
    """Open: the two jaws lie flat, teeth up. Shut: the jaws stand up and meet over the plate,
    teeth interlocked. Broken: the jaws hang open askew and the spring has sprung loose."""
    cv = R.Canvas(72, 40)
    R.rrect(cv, 8, 32, 64, 38, 2, R.Linear(0, 32, 0, 38, IRON))
    R.circle(cv, 36, 34, 5, R.hexc('#6b7280'))
    iron = R.Linear(0, 0, 72, 40, IRON)
    if state == 'open':
        for side in (-1, 1):
            pts = [(36 + side * (6 + 24 * i / 12), 34 - 4 * math.sin(i / 12 * math.pi)) for i in range(13)]
            R.polyline(cv, pts, 2.6, iron)
            for i in range(2, 13, 2):
                x, y = pts[i]
                R.polygon(cv, [(x - 2, y), (x + 2, y), (x, y - 5)], R.hexc('#e6ecf5'))
    else:
        cx, cy, r = 36, 20, 14
        tilt = 0.0 if state == 'shut' else 0.5
        for side in (-1, 1):
            pts = [(cx + side * r * math.sin(t * math.pi) + (side * 6 if state == 'broken' else 0),
                    cy + r * math.cos(t * math.pi)) for t in [i / 12 for i in range(13)]]
            pts = R.rotate_pts(pts, cx, cy + r, side * tilt * 0.5)
            R.polyline(cv, pts, 2.6, iron)
            for i in range(2, 12, 2):
                x, y = pts[i]
                R.polygon(cv, [(x, y - 2), (x, y + 2), (x - side * 5, y)], R.hexc('#e6ecf5'))
        if state == 'broken':
            R.polyline(cv, [(44, 33), (52, 26), (48, 22), (56, 16)], 1.3, R.hexc('#4b5263'))
    return R.outline(cv, 1.2, OUT)


def cage_plate():
    cv = R.Canvas(72, 14)
    R.rrect(cv, 4, 4, 68, 12, 3, R.Linear(0, 4, 0, 12, IRON))
    for x in range(12, 64, 10):
        R.circle(cv, x, 8, 1.4, R.hexc('#4b5263'))
    return R.outline(cv, 1.0, OUT)


def cage():
    cv = R.Canvas(104, 140)
    R.rrect(cv, 4, 4, 100, 16, 4, R.Linear(0, 4, 0, 16, WOOD))
    R.rrect(cv, 4, 126, 100, 138, 4, R.Linear(0, 126, 0, 138, WOOD))
    for x in range(12, 100, 13):
        R.capsule(cv, x, 14, x, 128, 2.2, R.Linear(x - 2, 0, x + 2, 0, IRON))
    R.ring(cv, 52, 4, 5, 2, R.hexc('#4b5263'))
    return R.outline(cv, 1.4, OUT)


def emitter(lit=0):
    cv = R.Canvas(72, 44)
    R.rrect(cv, 6, 4, 66, 30, 5, R.Linear(0, 4, 0, 30, IRON))
    for x in (18, 30, 42, 54):
        R.rrect(cv, x - 3, 10, x + 3, 26, 2, R.Linear(0, 10, 0, 26, [(0, R.hexc('#f2c14e')), (1, R.hexc('#a8741a'))]))
    R.polygon(cv, [(26, 30), (46, 30), (40, 42), (32, 42)], R.hexc('#4b5263'))
    R.circle(cv, 36, 40, 3 + lit, R.hexc('#7fdbff'))
    if lit:
        R.circle(cv, 36, 40, 6 + 2 * lit, (160, 220, 255, 0.45))
    return R.outline(cv, 1.3, OUT)


def arc(k, h=248):
    cv = R.Canvas(64, h)
    rnd = random.Random(11 + k)
    for strand, width, col in ((0, 5.0, (120, 200, 255, 0.35)), (1, 2.2, R.hexc('#bfe9ff')), (2, 1.0, (255, 255, 255))):
        rs = random.Random(31 + k)
        pts = [(32 + rs.uniform(-9, 9), y) for y in range(0, h, 16)] + [(32, h)]
        R.polyline(cv, pts, width, col)
    for _ in range(6):
        y = rnd.uniform(20, h - 20)
        R.polyline(cv, [(32, y), (32 + rnd.uniform(-24, 24), y + rnd.uniform(6, 20))], 1.0, R.hexc('#bfe9ff'))
    return cv


def nozzle(lit=0):
    cv = R.Canvas(44, 44)
    R.rrect(cv, 2, 8, 26, 40, 4, R.Linear(0, 8, 0, 40, IRON))
    R.rrect(cv, 24, 14, 42, 30, 3, R.Linear(0, 14, 0, 30, [(0, R.hexc('#8a5a2b')), (1, R.hexc('#3b2a22'))]))
    R.circle(cv, 12, 22, 5, R.hexc('#ffae33' if lit else '#e63946'))
    if lit:
        R.circle(cv, 40, 22, 3 + lit, R.hexc('#ffd166', 0.8))
    return R.outline(cv, 1.2, OUT)


def flame(k, w=256, h=56):
    cv = R.Canvas(w, h)
    rnd = random.Random(5 + k)
    for layer, (col, sc) in enumerate(((R.hexc('#e0521b', 0.85), 1.0), (R.hexc('#ffae33', 0.9), 0.7), (R.hexc('#fff1a8'), 0.4))):
        for i in range(14):
            t = i / 13
            x = 8 + t * (w - 30)
            r = (6 + 18 * math.sin(min(1, t * 1.4) * math.pi * 0.8)) * sc + rnd.uniform(-2, 2)
            R.circle(cv, x, h / 2 + rnd.uniform(-3, 3) * sc, max(2, r), col)
    return cv


def pillar():
    cv = R.Canvas(56, 144)
    R.rrect(cv, 8, 16, 48, 142, 3, R.Linear(8, 0, 48, 0, [(0, R.hexc('#9aa0a6')), (0.5, R.hexc('#6b7070')), (1, R.hexc('#3f4444'))]))
    for y in range(34, 140, 22):
        R.capsule(cv, 10, y, 46, y, 0.8, R.hexc('#3f4444'))
    R.rrect(cv, 4, 6, 52, 18, 3, R.hexc('#5b6161'))
    R.rrect(cv, 20, 0, 36, 8, 2, R.hexc('#2f7a3a'))
    R.circle(cv, 28, 40, 6, R.hexc('#6fcf4a', 0.8))
    return R.outline(cv, 1.3, OUT)


POISON = [(0, R.hexc('#c8ff7a', 0.95)), (0.6, R.hexc('#5fbf2a', 0.9)), (1, R.hexc('#2f7a1a', 0.8))]


def stream(k, h=160):
    cv = R.Canvas(48, h)
    for i in range(0, h, 6):
        x = 24 + 5 * math.sin((i + k * 9) * 0.12)
        R.circle(cv, x, i + 3, 10 - 4 * (i / h), R.Radial(x - 2, i, 12, POISON))
    return cv


def spill(k):
    cv = R.Canvas(80, 48)
    R.ellipse(cv, 40, 12, 30, 10, R.Radial(36, 8, 30, POISON))
    for side in (-1, 1):
        for i in range(0, 36, 5):
            x = 40 + side * (24 + 3 * math.sin((i + k * 7) * 0.3))
            R.circle(cv, x, 12 + i, 4.2, R.Radial(x, 12 + i, 6, POISON))
    return cv


def mist(k):
    cv = R.Canvas(64, 128)
    rnd = random.Random(70 + k)
    for _ in range(40):
        y = rnd.uniform(6, 122)
        R.circle(cv, 32 + rnd.uniform(-12, 12) * (y / 128 + 0.4), y, rnd.uniform(4, 10), R.hexc('#8fe05a', 0.35))
    return cv


def ground_slab(cracks):
    cv = R.Canvas(132, 48)
    R.rrect(cv, 2, 10, 130, 46, 4, R.Linear(0, 10, 0, 46, [(0, R.hexc('#8a5a2b')), (1, R.hexc('#4e3218'))]))
    R.rrect(cv, 2, 4, 130, 16, 4, R.Linear(0, 4, 0, 16, [(0, R.hexc('#8fd14f')), (1, R.hexc('#4f8f2a'))]))
    rnd = random.Random(3)
    for _ in range(cracks):
        x = rnd.uniform(14, 118)
        R.polyline(cv, [(x, 16), (x + rnd.uniform(-6, 6), 28), (x + rnd.uniform(-8, 8), 44)], 1.2, R.hexc('#2a1a0c'))
    return R.outline(cv, 1.3, OUT)


def door(cracked):
    cv = R.Canvas(68, 196)
    R.rrect(cv, 6, 4, 62, 194, 4, R.Linear(6, 0, 62, 0, WOOD))
    for x in (20, 34, 48):
        R.capsule(cv, x, 8, x, 190, 0.8, R.hexc('#5a3416'))
    for y in (30, 100, 170):
        R.rrect(cv, 4, y - 5, 64, y + 5, 2, R.Linear(0, y - 5, 0, y + 5, IRON))
    if cracked:
        R.polyline(cv, [(14, 50), (30, 76), (24, 98), (44, 122), (40, 150)], 2.2, R.hexc('#1a0f06'))
        R.polyline(cv, [(30, 76), (52, 84)], 1.6, R.hexc('#1a0f06'))
    return R.outline(cv, 1.4, OUT)


def door_frame():
    cv = R.Canvas(96, 212)
    R.rrect(cv, 2, 2, 94, 18, 3, R.hexc('#5b6161'))
    for x in (2, 80):
        R.rrect(cv, x, 2, x + 14, 210, 3, R.Linear(x, 0, x + 14, 0, [(0, R.hexc('#9aa0a6')), (1, R.hexc('#3f4444'))]))
    return R.outline(cv, 1.3, OUT)


def spikes(rise):
    cv = R.Canvas(68, 40)
    R.rrect(cv, 2, 32, 66, 38, 2, R.hexc('#4b5263'))
    for x in range(8, 64, 12):
        top = 32 - 28 * rise
        R.polygon(cv, [(x - 5, 33), (x + 5, 33), (x, top)], R.Linear(x - 5, 0, x + 5, 0, IRON))
    return R.outline(cv, 1.0, OUT)


def log():
    cv = R.Canvas(44, 164)
    R.rrect(cv, 6, 4, 38, 160, 12, R.Linear(6, 0, 38, 0, WOOD))
    R.ellipse(cv, 22, 152, 14, 8, R.hexc('#e0b07a'))
    R.ring(cv, 22, 152, 7, 1.2, R.hexc('#9a5f2b'))
    for y in range(24, 140, 28):
        R.capsule(cv, 12, y, 18, y + 8, 1.0, R.hexc('#5a3416'))
    return R.outline(cv, 1.3, OUT)


def saw(k):
    cv = R.Canvas(72, 72)
    R.polygon(cv, R.star_points(36, 36, 33, 26, 14, k * math.pi / 14), R.Radial(30, 30, 40, IRON))
    R.circle(cv, 36, 36, 8, R.hexc('#3b2a22'))
    R.circle(cv, 36, 36, 3, R.hexc('#c9d3df'))
    return R.outline(cv, 1.2, OUT)


def pipe():
    cv = R.Canvas(72, 40)
    R.rrect(cv, 2, 10, 70, 30, 6, R.Linear(0, 10, 0, 30, IRON))
    R.rrect(cv, 28, 4, 44, 36, 3, R.Linear(0, 4, 0, 36, [(0, R.hexc('#f2c14e')), (1, R.hexc('#a8741a'))]))
    return R.outline(cv, 1.2, OUT)


def spark():
    cv = R.Canvas(16, 16)
    R.polygon(cv, R.star_points(8, 8, 7, 2.5, 4), R.hexc('#ffe066'))
    return cv


def vent(k):
    cv = R.Canvas(72, 36)
    R.ellipse(cv, 36, 26, 32, 9, R.hexc('#3f3a3a'))
    R.ellipse(cv, 36, 24, 22, 5 + k, R.Radial(36, 24, 22, [(0, R.hexc('#fff1a8')), (0.5, R.hexc('#ff7b1c')), (1, R.hexc('#a8200f'))]))
    return R.outline(cv, 1.2, OUT)


def blob(k):
    cv = R.Canvas(48, 56)
    sq = [1.0, 0.85, 1.1][k]
    R.ellipse(cv, 24, 34, 17 / sq, 17 * sq, R.Radial(18, 28, 24, [(0, R.hexc('#ff8a8a')), (0.6, R.hexc('#c81d25')), (1, R.hexc('#6b0b0f'))]))
    R.capsule(cv, 24, 2, 24, 18, 1.0, R.hexc('#3b2a22'))
    R.ellipse(cv, 18, 28, 3, 5, (255, 255, 255, 0.5), angle=0.4)
    return R.outline(cv, 1.2, OUT)


def pinwheel():
    cv = R.Canvas(96, 96)
    for i, col in enumerate(('#e63946', '#f2c14e', '#2a8a8a', '#5b3c8a')):
        a = i * math.pi / 2
        pts = [(48, 48), (48 + 44 * math.cos(a), 48 + 44 * math.sin(a)), (48 + 30 * math.cos(a + 0.9), 48 + 30 * math.sin(a + 0.9))]
        R.polygon(cv, pts, R.hexc(col))
    R.circle(cv, 48, 48, 5, R.hexc('#3b2a22'))
    return R.outline(cv, 1.3, OUT)


def swirl():
    cv = R.Canvas(96, 160)
    rnd = random.Random(9)
    for i in range(30):
        t = i / 29
        y = 150 - t * 140
        rr = 10 + 34 * t
        a = t * 9
        R.ellipse(cv, 48 + rr * math.cos(a), y, 6, 3, R.hexc(rnd.choice(['#8fd14f', '#c9a66b', '#e9c46a']), 0.9), angle=a)
    return cv


def weather(kind, w=256, h=256):
    cv = R.Canvas(w, h)
    rnd = random.Random({'rain': 1, 'snow': 2, 'leaves': 3}[kind])
    for _ in range({'rain': 70, 'snow': 60, 'leaves': 14}[kind]):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        if kind == 'rain':
            R.capsule(cv, x, y, x - 4, y + 18, 0.9, (200, 220, 255, 0.55))
        elif kind == 'snow':
            R.circle(cv, x, y, rnd.uniform(1.5, 3.5), (255, 255, 255, 0.85))
        else:
            R.polygon(cv, R.leaf_points(x, y, 14, 6, rnd.uniform(0, 6.28)), R.hexc(rnd.choice(['#e76f51', '#f4a261', '#8fd14f']), 0.9))
    return cv


def build(out_dir):
    sh = Sheet('traps', max_w=2048)
    sh.add('cai_lo', jar(), BOTTOM)
    sh.add('thung_go', barrel(), BOTTOM)
    sh.add('tui_tien', coin_bag(28), CENTRE)
    sh.add('tui_tien_to', coin_bag(40), CENTRE)
    sh.clip('bay_gau_idle', [sh.add('bay_gau_open', bear_trap('open'), BOTTOM)], fps=1, loop=False)
    sh.clip('bay_gau_hit', [sh.add('bay_gau_shut', bear_trap('shut'), BOTTOM)], fps=1, loop=False)
    sh.clip('bay_gau_break', [sh.add('bay_gau_broken', bear_trap('broken'), BOTTOM)], fps=1, loop=False)
    sh.add('long_plate', cage_plate(), BOTTOM)
    sh.add('long_cage', cage(), BOTTOM)
    sh.clip('may_idle', [sh.add('may', emitter(), TOP)], fps=1, loop=False)
    sh.clip('may_fire', [sh.add('may_lit_%d' % k, emitter(1 + k % 2), TOP) for k in range(3)], fps=3, loop=False)
    sh.clip('may_arc', [sh.add('may_arc_%d' % k, arc(k), TOP) for k in range(3)], fps=16)
    sh.clip('set_idle', [sh.add('set_nozzle', nozzle(), CENTRE)], fps=1, loop=False)
    sh.clip('set_on', [sh.add('set_nozzle_lit_%d' % k, nozzle(1 + k % 2), CENTRE) for k in range(3)], fps=2, loop=False)
    sh.clip('set_fire', [sh.add('set_fire_%d' % k, flame(k), LEFT) for k in range(3)], fps=14)
    sh.add('cot_doc', pillar(), BOTTOM)
    sh.clip('doc_roi', [sh.add('doc_roi_%d' % k, stream(k), BOTTOM) for k in range(2)], fps=8)
    sh.clip('doc_tran', [sh.add('doc_tran_%d' % k, spill(k), TOP) for k in range(2)], fps=6)
    sh.clip('doc_sat', [sh.add('doc_sat_%d' % k, mist(k), BOTTOM) for k in range(2)], fps=6)
    sh.add('dat_tut', ground_slab(2), TOP)
    sh.add('dat_tut_cracked', ground_slab(6), TOP)
    sh.add('ham_mo', door(False), BOTTOM)
    sh.add('ham_mo_cracked', door(True), BOTTOM)
    sh.add('ham_mo_frame', door_frame(), BOTTOM)
    sh.clip('gai_idle', [sh.add('gai_down', spikes(0.15), BOTTOM)], fps=1, loop=False)
    sh.clip('gai_action', [sh.add('gai_%d' % k, spikes(r), BOTTOM) for k, r in enumerate((0.5, 1.0, 1.0, 0.6))], fps=10, loop=False)
    sh.add('go_roi', log(), CENTRE)
    sh.clip('saw_spin', [sh.add('saw_%d' % k, saw(k), CENTRE) for k in range(2)], fps=20)
    sh.clip('ong_lua_pulse', [sh.add('ong_lua', pipe(), CENTRE)], fps=1)
    sh.add('tia_lua', spark(), CENTRE)
    sh.clip('vent_glow', [sh.add('vent_%d' % k, vent(k), BOTTOM) for k in range(3)], fps=6)
    sh.clip('cuc_mau_swing', [sh.add('cuc_mau_%d' % k, blob(k), TOP) for k in range(3)], fps=6)
    sh.add('chong_chong', pinwheel(), CENTRE)
    sh.add('loc_xoay', swirl(), BOTTOM)
    for kind in ('rain', 'snow', 'leaves'):
        sh.add('weather_' + kind, weather(kind), CENTRE)
    sh.save(out_dir)
    return sh


if __name__ == '__main__':
    import os
    import time
    t0 = time.time()
    build(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'content', 'sprites'))
    print('traps sheet in %.1f s' % (time.time() - t0))
