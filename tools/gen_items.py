# SPDX-License-Identifier: MIT
"""Items sheet: pickups, shurikens, bomb, checkpoint flag, finish gate, portal."""
import math
import random

import raster as R
from atlas import Sheet
from gen_ninja import OUT, head_icon

GOLD = R.hexc('#ffd23f')
GOLD_D = R.hexc('#d98e04')
GOLD_L = R.hexc('#fff3b0')
C = (0.5, 0.5)


def shuriken(size, rot, gold=False):
    cv = R.Canvas(size, size)
    c = size / 2
    r = size / 2 - 2.5
    if gold:
        fill = R.Linear(0, 0, size, size, [(0, GOLD_L), (0.5, GOLD), (1, GOLD_D)])
    else:
        fill = R.Linear(0, 0, size, size, [(0, (236, 241, 248)), (0.5, (165, 175, 192)), (1, (95, 104, 124))])
    R.polygon(cv, R.star_points(c, c, r, r * 0.36, 4, rot), fill)
    # bevel: lighter inner star
    R.polygon(cv, R.star_points(c, c, r * 0.55, r * 0.22, 4, rot), (255, 255, 255, 0.35))
    R.circle(cv, c, c, r * 0.2, OUT)
    R.circle(cv, c - r * 0.05, c - r * 0.05, r * 0.08, (255, 255, 255, 0.6))
    return R.outline(cv, 1.2, OUT)


def coin(size, k, n=6):
    cv = R.Canvas(size, size)
    c = size / 2
    r = size / 2 - 2.5
    sx = max(0.14, abs(math.cos(math.pi * k / n)))
    rx = r * sx
    # rim thickness visible while turned
    th = (1 - sx) * 3.0
    R.ellipse(cv, c + th * 0.5, c, rx + th * 0.5, r, GOLD_D)
    R.ellipse(cv, c - th * 0.3, c, rx, r, R.Linear(c - rx, c - r, c + rx, c + r, [(0, GOLD_L), (0.45, GOLD), (1, GOLD_D)]))
    if sx > 0.4:
        R.ellipse(cv, c - th * 0.3, c, rx * 0.72, r * 0.72, R.with_alpha(GOLD_D, 0.55))
        R.ellipse(cv, c - th * 0.3, c, rx * 0.62, r * 0.62, R.Linear(c - rx, c - r, c + rx, c + r, [(0, GOLD), (1, GOLD_L)]))
        hw = r * 0.2
        R.rrect(cv, c - th * 0.3 - hw * sx - 1, c - hw - 1, c - th * 0.3 + hw * sx + 1, c + hw + 1, 1, GOLD_D)
        R.rrect(cv, c - th * 0.3 - hw * sx, c - hw, c - th * 0.3 + hw * sx, c + hw, 0.5, (0, 0, 0, 0.0))
        # punch the square hole
        hole_x0, hole_x1 = c - th * 0.3 - hw * sx, c - th * 0.3 + hw * sx
        for y in range(int(c - hw), int(math.ceil(c + hw))):
            for x in range(int(hole_x0), int(math.ceil(hole_x1))):
                if 0 <= x < size:
                    cv.buf[(y * size + x) * 4 + 3] = 0
    R.ellipse(cv, c - rx * 0.35, c - r * 0.45, max(1, rx * 0.22), r * 0.18, (255, 255, 255, 0.7), angle=-0.6)
    return R.outline(cv, 1.3, OUT)


def gem(size, k):
    cv = R.Canvas(size, size)
    c = size / 2
    w = size * 0.42
    top, mid, bot = size * 0.18, size * 0.4, size * 0.88
    body = [(c - w * 0.55, top), (c + w * 0.55, top), (c + w, mid), (c, bot), (c - w, mid)]
    R.polygon(cv, body, R.Linear(0, top, 0, bot, [(0, R.hexc('#9ef0ff')), (0.5, R.hexc('#2ec4f1')), (1, R.hexc('#1565c0'))]))
    # facets
    R.polygon(cv, [(c - w * 0.55, top), (c - w * 0.2, top), (c - w * 0.35, mid), (c - w, mid)], (255, 255, 255, 0.45))
    R.polygon(cv, [(c - w * 0.2, top), (c + w * 0.2, top), (c, mid), ], (255, 255, 255, 0.25))
    R.polygon(cv, [(c + w * 0.2, top), (c + w * 0.55, top), (c + w, mid), (c + w * 0.35, mid)], (20, 60, 160, 0.25))
    R.polygon(cv, [(c - w * 0.35, mid), (c + w * 0.35, mid), (c, bot)], (255, 255, 255, 0.18))
    R.polygon(cv, [(c + w * 0.35, mid), (c + w, mid), (c, bot)], (10, 40, 120, 0.3))
    R.capsule(cv, c - w, mid, c + w, mid, 0.6, (255, 255, 255, 0.5))
    cv = R.outline(cv, 1.3, OUT)
    # sparkle travels around the gem
    spots = [(c - w * 0.5, top + 2), (c + w * 0.6, mid - 2), (c + w * 0.1, bot - 8), (c - w * 0.7, mid)]
    sx, sy = spots[k]
    s = [5.5, 7.5, 5.0, 6.5][k]
    R.polygon(cv, R.star_points(sx, sy, s, s * 0.22, 4, 0), (255, 255, 255, 0.95))
    R.circle(cv, sx, sy, 1.4, (255, 255, 255))
    return cv


def scroll(size=44):
    cv = R.Canvas(size, size)
    paper = R.Linear(0, 8, 0, 36, [(0, R.hexc('#fff4d6')), (1, R.hexc('#e8c98f'))])
    R.rrect(cv, 9, 8, 35, 36, 3, paper, angle=-0.35)
    # rods
    for (x0, y0, x1, y1) in ((4, 14, 25, 6), (19, 38, 40, 30)):
        R.capsule(cv, x0, y0, x1, y1, 3.5, R.hexc('#7a3e1d'))
        R.capsule(cv, x0, y0, x1, y1, 2.0, R.hexc('#b0672f'))
    # writing
    for k in range(3):
        R.capsule(cv, 13 + k * 4, 17 - k * 1.5 + 4, 18 + k * 4, 30 - k * 1.5 - 3, 0.9, R.hexc('#3a2a1a', 0.7))
    # red ribbon seal
    R.circle(cv, 24, 22, 5, R.hexc('#d62839'))
    R.circle(cv, 23, 21, 2, R.hexc('#ff8a8a'))
    return R.outline(cv, 1.4, OUT)


def heart(size=40):
    cv = R.Canvas(size, size)
    s = size / 40.0
    pts = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((20 * s + x * s * 1.05, 20 * s + y * s * 1.05 + 1))
    R.polygon(cv, pts, R.Radial(14 * s, 12 * s, 26 * s, [(0, R.hexc('#ff8fa3')), (0.5, R.hexc('#f0304a')), (1, R.hexc('#a4101f'))]))
    R.ellipse(cv, 12 * s, 12 * s, 4 * s, 2.5 * s, (255, 255, 255, 0.75), angle=-0.7)
    return R.outline(cv, 1.4, OUT)


def shield(size=44):
    cv = R.Canvas(size, size)
    c = size / 2
    pts = R.bezier((c, 4), (c + 10, 8), (c + 17, 6), (c + 17, 8), 6) + \
        R.bezier((c + 17, 8), (c + 18, 26), (c + 10, 34), (c, 40), 10) + \
        R.bezier((c, 40), (c - 10, 34), (c - 18, 26), (c - 17, 8), 10) + \
        R.bezier((c - 17, 8), (c - 17, 6), (c - 10, 8), (c, 4), 6)
    R.polygon(cv, pts, R.Linear(0, 4, 0, 40, [(0, R.hexc('#8fd3ff')), (1, R.hexc('#1f5fbf'))]))
    inner = [(c + (x - c) * 0.7, 22 + (y - 22) * 0.7) for x, y in pts]
    R.polygon(cv, inner, R.Linear(0, 8, 0, 36, [(0, R.hexc('#e8f6ff')), (1, R.hexc('#6fb8ff'))]))
    R.polygon(cv, R.star_points(c, 22, 7, 3, 5), GOLD)
    return R.outline(cv, 1.4, OUT)


def bubble(size=128):
    cv = R.Canvas(size, size)
    c = size / 2
    r = size / 2 - 4
    R.circle(cv, c, c, r, R.Radial(c, c, r, [(0, (120, 200, 255, 0.0)), (0.7, (120, 200, 255, 0.12)), (1, (150, 220, 255, 0.45))]))
    R.ring(cv, c, c, r - 1.5, 3, (190, 235, 255, 0.85))
    R.ring(cv, c, c, r - 6, 1.5, (255, 255, 255, 0.35))
    R.ellipse(cv, c - r * 0.45, c - r * 0.5, r * 0.22, r * 0.1, (255, 255, 255, 0.7), angle=-0.7)
    R.circle(cv, c + r * 0.5, c + r * 0.45, 3, (255, 255, 255, 0.5))
    return cv


def bomb(size=44, lit=0):
    cv = R.Canvas(size, size)
    cx, cy, r = 20, 27, 14
    R.circle(cv, cx, cy, r, R.Radial(cx - 5, cy - 6, r * 1.7, [(0, R.hexc('#6b7280')), (0.4, R.hexc('#2b2f3a')), (1, R.hexc('#0b0d12'))]))
    R.ellipse(cv, cx - 5, cy - 6, 4, 2.5, (255, 255, 255, 0.55), angle=-0.7)
    R.rrect(cv, cx + 4, cy - 17, cx + 12, cy - 10, 1.5, R.hexc('#4b5563'), angle=0.6)
    R.polyline(cv, [(cx + 9, cy - 15), (cx + 13, cy - 20), (cx + 17, cy - 19)], 1.4, R.hexc('#c9a66b'))
    cv = R.outline(cv, 1.3, OUT)
    sx, sy = cx + 18, cy - 20
    R.polygon(cv, R.star_points(sx, sy, 6 + lit, 2, 6, lit * 0.5), R.hexc('#ffd166'))
    R.circle(cv, sx, sy, 2, (255, 255, 255))
    return cv


def flag(state, k=0):
    w, h = 48, 128
    cv = R.Canvas(w, h)
    # stone base
    R.rrect(cv, 8, 116, 40, 127, 3, R.Linear(0, 116, 0, 127, [(0, R.hexc('#b8bcc6')), (1, R.hexc('#6b7080'))]))
    R.capsule(cv, 14, 8, 14, 118, 2.6, R.Linear(11, 0, 17, 0, [(0, R.hexc('#a86b32')), (1, R.hexc('#5e3a1a'))]))
    R.circle(cv, 14, 7, 4, GOLD)
    if state == 'down':
        # furled cloth near the bottom
        R.rrect(cv, 12, 84, 24, 112, 4, R.Linear(12, 0, 24, 0, [(0, R.hexc('#8f96a8')), (1, R.hexc('#5b6275'))]))
        R.capsule(cv, 13, 92, 23, 90, 1, R.hexc('#454b5c'))
        R.capsule(cv, 13, 102, 23, 100, 1, R.hexc('#454b5c'))
    else:
        top, fh = 12, 30
        pts_top, pts_bot = [], []
        for i in range(11):
            t = i / 10
            x = 16 + t * 28
            wave = math.sin(t * 5 + k * 2.1) * 3 * t
            pts_top.append((x, top + wave))
            pts_bot.append((x, top + fh + wave - t * 4))
        pts = pts_top + pts_bot[::-1]
        R.polygon(cv, pts, R.Linear(16, 0, 44, 0, [(0, R.hexc('#ff5a5f')), (1, R.hexc('#c81d25'))]))
        mx, my = 30, top + fh / 2 + math.sin(0.5 * 5 + k * 2.1) * 1.5 - 1
        R.circle(cv, mx, my, 6.5, (255, 255, 255))
        R.circle(cv, mx, my, 4.5, GOLD)
    return R.outline(cv, 1.3, OUT)


def gate():
    w, h = 256, 256
    cv = R.Canvas(w, h)
    red = R.Linear(0, 0, 24, 0, [(0, R.hexc('#ff6b4a')), (0.5, R.hexc('#e63322')), (1, R.hexc('#a8200f'))])
    # pillars
    for x in (58, 198):
        R.rrect(cv, x - 12, 40, x + 12, 248, 3, R.Linear(x - 12, 0, x + 12, 0, [(0, R.hexc('#ff6b4a')), (0.5, R.hexc('#e63322')), (1, R.hexc('#a8200f'))]))
        R.rrect(cv, x - 17, 232, x + 17, 255, 3, R.Linear(0, 232, 0, 255, [(0, R.hexc('#3b3b46')), (1, R.hexc('#15151c'))]))
    # lower beam (nuki)
    R.rrect(cv, 26, 74, 230, 90, 3, R.Linear(0, 74, 0, 90, [(0, R.hexc('#ff6b4a')), (1, R.hexc('#b3220f'))]))
    # central plaque
    R.rrect(cv, 110, 44, 146, 80, 3, R.hexc('#1f1f29'))
    R.rrect(cv, 114, 48, 142, 76, 2, R.Linear(0, 48, 0, 76, [(0, GOLD_L), (1, GOLD_D)]))
    R.polygon(cv, R.star_points(128, 62, 9, 3.5, 4, math.pi / 4), R.hexc('#1f1f29'))
    # upper beam (kasagi) with curved ends
    top = []
    for i in range(21):
        t = i / 20
        x = 4 + t * 248
        y = 14 + 10 * (2 * t - 1) ** 2 * -1 + 10
        top.append((x, y - 6 * abs(2 * t - 1) ** 3))
    bot = [(x, y + 18) for x, y in top[::-1]]
    R.polygon(cv, top + bot, R.Linear(0, 4, 0, 40, [(0, R.hexc('#3b3b46')), (1, R.hexc('#111118'))]))
    red_top = [(x, y + 18) for x, y in top]
    red_bot = [(x, y + 30) for x, y in top[::-1]]
    R.polygon(cv, [(p[0] * 0.92 + 10, p[1]) for p in red_top] + [(p[0] * 0.92 + 10, p[1]) for p in red_bot], red)
    R.polygon(cv, [(p[0] * 0.92 + 10, p[1]) for p in red_top] + [(p[0] * 0.92 + 10, p[1]) for p in red_bot],
              R.Linear(0, 30, 0, 60, [(0, R.hexc('#ff6b4a')), (1, R.hexc('#b3220f'))]))
    # lanterns hanging from the beam
    for x in (92, 164):
        R.capsule(cv, x, 90, x, 104, 0.9, R.hexc('#1f1f29'))
        R.ellipse(cv, x, 118, 11, 14, R.Radial(x - 3, 113, 18, [(0, R.hexc('#fff1a8')), (0.6, R.hexc('#ffae33')), (1, R.hexc('#e0521b'))]))
        R.rrect(cv, x - 6, 102, x + 6, 106, 1, R.hexc('#1f1f29'))
        R.rrect(cv, x - 6, 130, x + 6, 134, 1, R.hexc('#1f1f29'))
    return R.outline(cv, 2.0, OUT)


def portal(k, size=128):
    cv = R.Canvas(size, size)
    c = size / 2
    R.circle(cv, c, c, c - 6, R.Radial(c, c, c - 6, [(0, (255, 255, 255, 1.0)), (0.25, R.hexc('#c8a2ff')), (0.75, R.hexc('#6a3bd6')),
                                                      (1, R.hexc('#2a0f6e', 0.9))]))
    for arm in range(4):
        pts = []
        for i in range(30):
            t = i / 29
            a = arm * math.pi / 2 + k * math.pi / 8 + t * 3.2
            rr = 6 + t * (c - 12)
            pts.append((c + math.cos(a) * rr, c + math.sin(a) * rr))
        R.polyline(cv, pts, 3.2, (255, 255, 255, 0.55), r_end=1.0)
    rnd = random.Random(k)
    for _ in range(8):
        a = rnd.uniform(0, 6.28)
        d = rnd.uniform(c - 16, c - 4)
        R.circle(cv, c + math.cos(a) * d, c + math.sin(a) * d, rnd.uniform(1.2, 2.8), (230, 210, 255, 0.9))
    R.ring(cv, c, c, c - 6, 4, R.hexc('#e3d1ff', 0.9))
    return cv


def build(out_dir):
    sh = Sheet('items')
    sh.clip('shuriken_spin', [sh.add('shuriken_%d' % k, shuriken(32, k * math.pi / 8), C) for k in range(4)], fps=24)
    sh.clip('shuriken_gold_spin', [sh.add('shuriken_gold_%d' % k, shuriken(36, k * math.pi / 8, True), C) for k in range(4)], fps=24)
    sh.clip('coin_spin', [sh.add('coin_%d' % k, coin(32, k), C) for k in range(6)], fps=12)
    sh.clip('coin_big_spin', [sh.add('coin_big_%d' % k, coin(48, k), C) for k in range(6)], fps=10)
    sh.clip('gem_sparkle', [sh.add('gem_%d' % k, gem(40, k), C) for k in range(4)], fps=8)
    sh.add('scroll', scroll(), C)
    sh.add('heart', heart(), C)
    sh.add('shield_pickup', shield(), C)
    sh.add('shield_bubble', bubble(), C)
    sh.clip('bomb_fuse', [sh.add('bomb_%d' % k, bomb(44, k), C) for k in range(2)], fps=10)
    sh.clip('checkpoint_down', [sh.add('checkpoint_down', flag('down'), (14 / 48.0, 0.0))], fps=1, loop=False)
    sh.clip('checkpoint_raised', [sh.add('checkpoint_up_%d' % k, flag('up', k), (14 / 48.0, 0.0)) for k in range(3)], fps=8)
    sh.add('CongChao', gate(), (0.5, 0.0))
    sh.clip('portal_swirl', [sh.add('portal_%d' % k, portal(k), C) for k in range(4)], fps=10)
    sh.add('life_icon', head_icon(32), C)
    sh.save(out_dir)
    return sh
