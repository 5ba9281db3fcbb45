# SPDX-License-Identifier: MIT
"""Menu, map and story art (menus sheet): the title and menu backdrops, one themed backdrop per
map chapter, comic-style story panels, level tiles, lock and gift icons.

Backdrops are drawn at 640x360 and stretched over the screen by the UI (soft by design)."""
import math
import random

import raster as R
from atlas import Sheet

BW, BH = 640, 360
C = (0.5, 0.5)


def gradient(cv, stops):
    g = R.Linear(0, 0, 0, cv.h, [(t, R.hexc(c)) for t, c in stops])
    for y in range(cv.h):
        cv.fill_row(y, 0, cv.w, g(0, y + 0.5))


def hills(cv, seed, base, amp, col, n=5):
    rnd = random.Random(seed)
    ph = [rnd.uniform(0, 6.28) for _ in range(n)]
    pts = [(0, cv.h)]
    for x in range(0, cv.w + 8, 8):
        y = base + sum(amp / (k + 1) * math.sin(x * 0.006 * (k + 1) + ph[k]) for k in range(n))
        pts.append((x, y))
    pts.append((cv.w, cv.h))
    R.polygon(cv, [pts], R.hexc(col))


def peaks(cv, seed, base, col, snow=None):
    rnd = random.Random(seed)
    x = -40
    while x < cv.w + 40:
        w = rnd.uniform(90, 170)
        h = rnd.uniform(90, 170)
        top = (x + w / 2, base - h)
        R.polygon(cv, [[(x, base), top, (x + w, base)]], R.hexc(col))
        if snow:
            R.polygon(cv, [[(top[0] - w * 0.13, top[1] + h * 0.26), top, (top[0] + w * 0.13, top[1] + h * 0.26)]], R.hexc(snow))
        x += w * 0.6


def stalks(cv, seed, n, col, light):
    rnd = random.Random(seed)
    for _ in range(n):
        x = rnd.uniform(0, cv.w)
        w = rnd.uniform(6, 14)
        R.rrect(cv, x, 0, x + w, cv.h, w / 2, R.hexc(col))
        R.rrect(cv, x + w * 0.25, 0, x + w * 0.45, cv.h, 1, R.hexc(light, 0.5))
        for y in range(rnd.randint(10, 40), cv.h, rnd.randint(46, 70)):
            R.rrect(cv, x - 1, y, x + w + 1, y + 3, 1, R.shade(R.hexc(col), -0.3))


def trees(cv, seed, n, base, col):
    rnd = random.Random(seed)
    for _ in range(n):
        x = rnd.uniform(0, cv.w)
        h = rnd.uniform(80, 150)
        R.rrect(cv, x - 4, base - h * 0.4, x + 4, base, 2, R.shade(R.hexc(col), -0.4))
        for k in range(3):
            w = 40 - k * 10
            y0 = base - h * 0.3 - k * h * 0.22
            R.polygon(cv, [[(x - w, y0), (x, y0 - h * 0.35), (x + w, y0)]], R.hexc(col))


def moon(cv, x, y, r, col='#fff4d6'):
    R.circle(cv, x, y, r * 2.6, R.Radial(x, y, r * 2.6, [(0, R.hexc(col, 0.35)), (1, R.hexc(col, 0.0))]))
    R.circle(cv, x, y, r, R.hexc(col))


def title_bg():
    cv = R.Canvas(BW, BH)
    gradient(cv, [(0, '#1d2b53'), (0.55, '#7e4a8a'), (1, '#f29e6d')])
    moon(cv, 480, 90, 42)
    peaks(cv, 3, 300, '#3b2d5c', '#c9c2e6')
    hills(cv, 4, 300, 26, '#23304f')
    stalks(cv, 5, 7, '#183a2a', '#4f8f5a')
    return cv


def menu_bg():
    cv = R.Canvas(BW, BH)
    gradient(cv, [(0, '#8fd3f4'), (0.6, '#d9f1e8'), (1, '#fff1c9')])
    hills(cv, 8, 250, 30, '#8cc68a')
    hills(cv, 9, 300, 22, '#4f9a55')
    stalks(cv, 10, 9, '#2f7a2a', '#b6ee7a')
    return cv


def map_bg(kind):
    cv = R.Canvas(BW, BH)
    if kind == 'truc':
        gradient(cv, [(0, '#9be0f5'), (1, '#e8f8d8')])
        hills(cv, 11, 280, 24, '#7fbf6a')
        stalks(cv, 12, 12, '#2f7a2a', '#b6ee7a')
    elif kind == 'rung':
        gradient(cv, [(0, '#3f6f5a'), (1, '#a7d49b')])
        trees(cv, 13, 14, 330, '#1f4d32')
        hills(cv, 14, 320, 14, '#2d5e3a')
        trees(cv, 15, 8, 360, '#143823')
    elif kind == 'nui':
        gradient(cv, [(0, '#5b7fb5'), (1, '#dfe8f5')])
        peaks(cv, 16, 270, '#6b7c99', '#ffffff')
        peaks(cv, 17, 330, '#48566f', '#e6edf7')
    else:
        gradient(cv, [(0, '#200a1e'), (0.6, '#6a1525'), (1, '#d8542b')])
        moon(cv, 320, 110, 55, '#ff6a3d')
        peaks(cv, 18, 320, '#2a0d16')
        # fortress silhouette
        for x, w, h in ((250, 140, 110), (220, 40, 150), (380, 40, 150)):
            R.rrect(cv, x, 320 - h, x + w, 320, 2, R.hexc('#14060c'))
        for x in (206, 366):
            R.polygon(cv, [[(x, 172), (x + 34, 150), (x + 68, 172)]], R.hexc('#14060c'))
    return cv


def ninja(cv, x, y, s, col='#1a1430', band='#d62839', facing=1):
    """A simple ninja silhouette standing on (x, y), s pixels tall."""
    R.capsule(cv, x, y - s * 0.2, x, y - s * 0.62, s * 0.16, R.hexc(col))          # body
    R.circle(cv, x, y - s * 0.8, s * 0.17, R.hexc(col))                           # head
    R.rrect(cv, x - s * 0.17, y - s * 0.86, x + s * 0.17, y - s * 0.78, 2, R.hexc(band))
    R.capsule(cv, x - facing * s * 0.12, y - s * 0.84, x - facing * s * 0.36, y - s * 0.95, s * 0.03, R.hexc(band))
    R.rrect(cv, x + facing * s * 0.02, y - s * 0.84, x + facing * s * 0.14, y - s * 0.8, 2, R.hexc('#ffe0c0'))  # eyes slot
    R.capsule(cv, x - s * 0.07, y - s * 0.25, x - s * 0.16, y, s * 0.06, R.hexc(col))  # legs
    R.capsule(cv, x + s * 0.07, y - s * 0.25, x + s * 0.16, y, s * 0.06, R.hexc(col))
    R.capsule(cv, x - s * 0.1, y - s * 0.78, x + facing * s * 0.3, y - s * 1.05, s * 0.025, R.hexc('#c9ced6'))  # sword


def panel_frame(cv):
    R.rrect(cv, 0, 0, cv.w, cv.h, 10, R.hexc('#111111'))
    inner = R.Canvas(cv.w - 16, cv.h - 16)
    return inner


def story_panel(n):
    W, H = 400, 300
    cv = R.Canvas(W, H)
    pic = R.Canvas(W - 16, H - 16)
    if n == 1:   # a quiet village under the moon
        gradient(pic, [(0, '#203a6b'), (1, '#7fa6c9')])
        moon(pic, 300, 70, 28)
        hills(pic, 21, 220, 14, '#2c4f3a')
        for x in (60, 150, 240):
            R.rrect(pic, x, 180, x + 70, 240, 2, R.hexc('#6b4a2a'))
            R.polygon(pic, [[(x - 10, 182), (x + 35, 150), (x + 80, 182)]], R.hexc('#3a2418'))
            R.rrect(pic, x + 28, 205, x + 42, 240, 1, R.hexc('#ffd27a'))
        ninja(pic, 330, 270, 90)
    elif n == 2:  # soldiers burn the village
        gradient(pic, [(0, '#3a0f12'), (1, '#e2662b')])
        for x in (40, 140, 250):
            R.rrect(pic, x, 170, x + 80, 240, 2, R.hexc('#2a1410'))
            for k in range(5):
                fx = x + 10 + k * 15
                R.polygon(pic, [[(fx - 10, 172), (fx, 120 - (k % 2) * 25), (fx + 10, 172)]], R.hexc('#ffb23b', 0.9))
        for x in (70, 200, 320):
            R.capsule(pic, x, 230, x, 270, 12, R.hexc('#4a0f0f'))
            R.circle(pic, x, 222, 11, R.hexc('#4a0f0f'))
            R.polygon(pic, [[(x - 16, 218), (x, 204), (x + 16, 218)]], R.hexc('#7a6a3a'))
    elif n == 3:  # the master falls, the scroll is taken
        gradient(pic, [(0, '#40304f'), (1, '#b48a9a')])
        hills(pic, 22, 240, 10, '#2a2038')
        ninja(pic, 110, 262, 110, '#5a5a66', '#ffffff', 1)
        R.rrect(pic, 230, 150, 330, 176, 10, R.hexc('#f4e2b0'))
        R.circle(pic, 230, 163, 14, R.hexc('#a0522d'))
        R.circle(pic, 330, 163, 14, R.hexc('#a0522d'))
        ninja(pic, 300, 270, 100, '#101014', '#7a1fa2', -1)
    else:         # the young ninja sets out through the bamboo
        gradient(pic, [(0, '#ffd9a0'), (1, '#9fd88a')])
        stalks(pic, 23, 8, '#2f7a2a', '#b6ee7a')
        hills(pic, 24, 250, 8, '#4f9a55')
        ninja(pic, 192, 272, 120)
    cv.blit(pic, 8, 8)
    return cv


def level_tile(state):
    cv = R.Canvas(128, 128)
    R.rrect(cv, 0, 6, 128, 128, 24, (0, 0, 0, 0.3))
    tops = {'open': ('#fff8e6', '#f0c060'), 'locked': ('#c9c9c9', '#7c7c7c'), 'boss': ('#ffb0a0', '#c8102e')}
    t, b = tops[state]
    R.rrect(cv, 0, 0, 128, 122, 24, R.hexc('#5a3414'))
    R.rrect(cv, 6, 6, 122, 116, 20, R.Linear(0, 6, 0, 116, [(0, R.hexc(t)), (1, R.hexc(b))]))
    return cv


def highlight():
    cv = R.Canvas(160, 160)
    R.circle(cv, 80, 80, 78, R.Radial(80, 80, 78, [(0, (255, 255, 200, 0.0)), (0.7, (255, 240, 120, 0.65)), (1, (255, 220, 80, 0.0))]))
    return cv


def lock_icon():
    cv = R.Canvas(64, 64)
    R.ring(cv, 32, 24, 14, 5, R.hexc('#3a3a44'))
    R.rrect(cv, 12, 26, 52, 60, 6, R.Linear(0, 26, 0, 60, [(0, R.hexc('#ffd24a')), (1, R.hexc('#c88a10'))]))
    R.circle(cv, 32, 40, 5, R.hexc('#3a2a10'))
    R.rrect(cv, 30, 42, 34, 52, 1, R.hexc('#3a2a10'))
    return cv


def gift_icon():
    cv = R.Canvas(96, 96)
    R.rrect(cv, 10, 36, 86, 90, 8, R.Linear(0, 36, 0, 90, [(0, R.hexc('#ff6b6b')), (1, R.hexc('#c8102e'))]))
    R.rrect(cv, 6, 26, 90, 42, 6, R.hexc('#ff8a8a'))
    R.rrect(cv, 42, 26, 54, 90, 2, R.hexc('#ffd24a'))
    R.ellipse(cv, 36, 20, 14, 8, R.hexc('#ffd24a'), angle=0.5)
    R.ellipse(cv, 60, 20, 14, 8, R.hexc('#ffd24a'), angle=-0.5)
    # a play triangle: the gift comes with a video
    R.polygon(cv, [[(62, 54), (62, 78), (82, 66)]], R.hexc('#ffffff', 0.9))
    return cv


def build(out_dir):
    sh = Sheet('menus', max_w=2048)
    sh.add('title_bg', title_bg(), C)
    sh.add('menu_bg', menu_bg(), C)
    for k in ('truc', 'rung', 'nui', 'boss'):
        sh.add('map_' + k, map_bg(k), C)
    for n in range(1, 5):
        sh.add('story_%d' % n, story_panel(n), C)
    for s in ('open', 'locked', 'boss'):
        sh.add('tile_' + s, level_tile(s), C)
    sh.add('tile_highlight', highlight(), C)
    sh.add('icon_lock', lock_icon(), C)
    sh.add('icon_gift', gift_icon(), C)
    sh.save(out_dir)


if __name__ == '__main__':
    import os
    import sys
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(os.path.dirname(here), 'content', 'sprites'))
    sys.exit(0)
