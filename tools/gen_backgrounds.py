# SPDX-License-Identifier: MIT
"""Six horizontally tileable parallax layers for the bamboo theme (backgrounds sheet)."""
import math
import random

import raster as R
from atlas import Sheet

W = 1024


def wrap(fn, x, span):
    for ox in (-W, 0, W):
        if -span < x + ox < W + span:
            fn(x + ox)


def sky(h=576):
    cv = R.Canvas(W, h)
    g = R.Linear(0, 0, 0, h, [(0, R.hexc('#5cb8ea')), (0.55, R.hexc('#b9e4f7')), (0.85, R.hexc('#e9f7ee')), (1, R.hexc('#fff3d1'))])
    for y in range(h):
        cv.fill_row(y, 0, W, g(0, y + 0.5))
    sx, sy = 740, 150
    R.circle(cv, sx, sy, 200, R.Radial(sx, sy, 200, [(0, (255, 250, 220, 0.7)), (0.3, (255, 246, 210, 0.35)), (1, (255, 255, 255, 0.0))]))
    R.circle(cv, sx, sy, 46, R.Radial(sx - 8, sy - 8, 60, [(0, (255, 255, 245)), (1, R.hexc('#ffe9a8'))]))
    rnd = random.Random(21)
    for _ in range(6):
        cx, cy = rnd.uniform(0, W), rnd.uniform(60, 300)
        s = rnd.uniform(0.6, 1.2)
        blobs = [(rnd.uniform(-60, 60) * s, rnd.uniform(-10, 10) * s, rnd.uniform(18, 34) * s) for _ in range(7)]

        def draw(x, blobs=blobs, cy=cy, s=s):
            R.ellipse(cv, x, cy + 16 * s, 80 * s, 14 * s, (255, 255, 255, 0.9))
            for bx, by, r in blobs:
                R.circle(cv, x + bx, cy + by, r, R.Linear(0, cy - r, 0, cy + r, [(0, (255, 255, 255, 0.95)), (1, (225, 238, 248, 0.95))]))
        wrap(draw, cx, 130)
    return cv


def heightfield(seed, base, amps):
    rnd = random.Random(seed)
    terms = [(k, a, rnd.uniform(0, 6.28)) for k, a in amps]
    return [base - sum(a * math.sin(2 * math.pi * k * x / W + p) for k, a, p in terms) for x in range(W)]


def fill_height(cv, hf, top_col, bot_col, y_bot=None):
    h = cv.h
    y_bot = y_bot or h
    lut = []
    for y in range(h):
        t = y / h
        c = R.mix(top_col, bot_col, t)
        lut.append(bytes((int(c[0]), int(c[1]), int(c[2]), 255)))
    b = cv.buf
    for x in range(W):
        top = hf[x]
        y0 = max(0, int(math.floor(top)))
        frac = 1 - (top - y0)
        if y0 < h:
            R._blend(b, (y0 * W + x) * 4, tuple(lut[y0][:3]) + (1.0,), frac)
        for y in range(y0 + 1, h):
            i = (y * W + x) * 4
            b[i:i + 4] = lut[y]


def mist(cv, y0, y1, col, a0, a1):
    for y in range(max(0, y0), min(cv.h, y1)):
        t = (y - y0) / max(1, (y1 - y0))
        a = a0 + (a1 - a0) * t
        c = R.with_alpha(col, a)
        b = cv.buf
        for x in range(W):
            R._blend(b, (y * W + x) * 4, c, 1.0)


def mountains(h=400):
    cv = R.Canvas(W, h)
    far = heightfield(3, 170, [(2, 40), (3, 25), (7, 12), (13, 5)])
    near = heightfield(4, 250, [(1, 30), (4, 28), (9, 10), (17, 4)])
    fill_height(cv, far, R.hexc('#9fb8d8'), R.hexc('#c9dceb'))
    # a little pagoda on the far ridge
    px = 300
    py = far[px]
    for k in range(3):
        w = 34 - k * 8
        y = py - 14 - k * 16
        R.rrect(cv, px - w / 2 + 6, y, px + w / 2 - 6, y + 14, 0, R.hexc('#8aa3c4'))
        R.polygon(cv, [(px - w / 2 - 6, y + 2), (px, y - 10), (px + w / 2 + 6, y + 2)], R.hexc('#7d95b8'))
    mist(cv, 150, 300, R.hexc('#e6f2f5'), 0.0, 0.55)
    fill_height(cv, near, R.hexc('#7fb59a'), R.hexc('#a9cfb5'))
    mist(cv, 280, h, R.hexc('#e9f5ee'), 0.0, 0.85)
    return cv


def stalk(cv, x, w, c_dark, c_mid, c_light, node_gap, seed, top=0, alpha=1.0):
    """Vertical bamboo stalk: interior spans are copied, only edges blend."""
    x0, x1 = x - w / 2.0, x + w / 2.0
    ix0, ix1 = int(math.ceil(x0)), int(math.floor(x1))
    row = bytearray()
    for px in range(ix0, ix1):
        t = (px + 0.5 - x0) / w
        c = R.mix(c_dark, c_light, min(1.0, t / 0.35)) if t < 0.35 else R.mix(c_light, c_mid, (t - 0.35) / 0.25) if t < 0.6 else R.mix(c_mid, c_dark, (t - 0.6) / 0.4)
        row += bytes((int(c[0]), int(c[1]), int(c[2]), 255))
    ring_row = bytearray()
    for px in range(ix0, ix1):
        c = R.shade(c_dark, -0.15)
        ring_row += bytes((int(c[0]), int(c[1]), int(c[2]), 255))
    fl, fr = ix0 - x0, x1 - ix1
    rnd = random.Random(seed)
    off = rnd.uniform(0, node_gap)
    b = cv.buf
    for y in range(max(0, top), cv.h):
        rr = ring_row if ((y + off) % node_gap) < 3 else row
        lo, hi = max(0, ix0), min(W, ix1)
        if hi > lo and alpha >= 0.999:
            i = (y * W + lo) * 4
            b[i:i + (hi - lo) * 4] = rr[(lo - ix0) * 4:(hi - ix0) * 4]
        elif hi > lo:
            for px in range(lo, hi):
                j = (px - ix0) * 4
                R._blend(b, (y * W + px) * 4, (rr[j], rr[j + 1], rr[j + 2], alpha), 1.0)
        if 0 <= ix0 - 1 < W and fl > 0:
            R._blend(b, (y * W + ix0 - 1) * 4, c_dark, fl * alpha)
        if 0 <= ix1 < W and fr > 0:
            R._blend(b, (y * W + ix1) * 4, c_dark, fr * alpha)
    # node highlight
    y = int(off) % node_gap
    nodes = []
    while y < cv.h:
        yy = node_gap - int(off) % node_gap + y - node_gap if False else y
        nodes.append(yy)
        y += node_gap
    return [(x, (k * node_gap - off) % cv.h) for k in range(int(cv.h / node_gap) + 1)]


def leaves(cv, x, y, n, size, c0, c1, seed, alpha=1.0):
    rnd = random.Random(seed)
    for _ in range(n):
        a = rnd.uniform(-math.pi, 0.3) if rnd.random() < 0.8 else rnd.uniform(0, math.pi)
        ln = size * rnd.uniform(0.7, 1.2)
        lx, ly = x + rnd.uniform(-6, 6), y + rnd.uniform(-10, 10)
        a = a if abs(math.sin(a)) > 0.2 else a + 0.5
        # leaves droop: point mostly sideways/down
        a = math.pi / 2 + (a - math.pi / 2) * 0.6 if a > 0 else a * 0.5 + (0.4 if math.cos(a) > 0 else -0.4) + math.pi / 2 * (0.4)
        pts = R.leaf_points(lx, ly, ln, ln * 0.22, a)
        R.polygon(cv, pts, R.Linear(lx, ly - ln, lx, ly + ln, [(0, c0), (1, c1)]), alpha)


def bamboo_layer(seed, h, count, wmin, wmax, cols, leaf_cols, leaf_size, mist_col=None, mist_a=(0.0, 0.0)):
    cv = R.Canvas(W, h)
    rnd = random.Random(seed)
    xs = sorted(rnd.uniform(0, W) for _ in range(count))
    for i, x in enumerate(xs):
        w = rnd.uniform(wmin, wmax)
        shade = rnd.uniform(-0.08, 0.06)
        cd, cm, cl = (R.shade(c, shade) for c in cols)
        top = int(rnd.uniform(-10, h * 0.15))
        gap = int(rnd.uniform(2.2, 3.2) * w * 3)

        def draw(xx, w=w, cd=cd, cm=cm, cl=cl, top=top, gap=gap, i=i):
            stalk(cv, xx, w, cd, cm, cl, gap, seed * 100 + i, top)
        wrap(draw, x, wmax)
        # leaf sprigs along the stalk
        for k in range(rnd.randint(2, 4)):
            ly = rnd.uniform(top + 20, h * 0.75)
            side = 1 if rnd.random() < 0.5 else -1
            n = rnd.randint(3, 6)
            s = seed * 1000 + i * 10 + k

            def dl(xx, ly=ly, n=n, s=s, side=side):
                R.polyline(cv, [(xx, ly), (xx + side * leaf_size * 0.5, ly - leaf_size * 0.3)], max(1.0, leaf_size * 0.04), leaf_cols[1])
                leaves(cv, xx + side * leaf_size * 0.5, ly - leaf_size * 0.3, n, leaf_size, leaf_cols[0], leaf_cols[1], s)
            wrap(dl, x, leaf_size * 2)
    if mist_col:
        mist(cv, int(h * 0.35), h, mist_col, mist_a[0], mist_a[1])
    return cv


def foreground(h=192):
    cv = R.Canvas(W, h)
    rnd = random.Random(77)
    # dense grass blades, tallest at the back, dark silhouettes in front
    for layer, (col0, col1, hmin, hmax, n) in enumerate(((R.hexc('#4f9a32'), R.hexc('#2f6e2a'), 70, 150, 140),
                                                          (R.hexc('#3d7f2a'), R.hexc('#1f4f1c'), 40, 110, 160),
                                                          (R.hexc('#2a5f25'), R.hexc('#143814'), 20, 70, 180))):
        for _ in range(n):
            x = rnd.uniform(0, W)
            ht = rnd.uniform(hmin, hmax)
            lean = rnd.uniform(-30, 30)
            wd = rnd.uniform(5, 11)

            def blade(xx, ht=ht, lean=lean, wd=wd):
                pts = R.bezier((xx - wd, h), (xx - wd * 0.5, h - ht * 0.5), (xx + lean * 0.5, h - ht * 0.8), (xx + lean, h - ht), 8) + \
                    R.bezier((xx + lean, h - ht), (xx + lean * 0.5 + wd * 0.3, h - ht * 0.8), (xx + wd * 0.5, h - ht * 0.5), (xx + wd, h), 8)
                R.polygon(cv, pts, R.Linear(0, h - ht, 0, h, [(0, col0), (1, col1)]))
            wrap(blade, x, 50)
    # a few big bamboo leaves poking up
    for _ in range(10):
        x = rnd.uniform(0, W)
        a = -math.pi / 2 + rnd.uniform(-0.9, 0.9)
        ln = rnd.uniform(70, 110)

        def bl(xx, a=a, ln=ln):
            R.polygon(cv, R.leaf_points(xx, h + 4, ln, ln * 0.25, a), R.Linear(xx, h - ln, xx, h, [(0, R.hexc('#3d8a2a')), (1, R.hexc('#173d16'))]))
        wrap(bl, x, 60)
    for _ in range(12):
        x = rnd.uniform(0, W)
        y = rnd.uniform(h - 60, h - 15)
        c = rnd.choice([R.hexc('#ffd23f'), R.hexc('#ff8fab'), (255, 255, 255)])

        def fl(xx, y=y, c=c):
            for k in range(5):
                R.circle(cv, xx + math.cos(k * 1.2566) * 3.5, y + math.sin(k * 1.2566) * 3.5, 3, c)
            R.circle(cv, xx, y, 2, R.hexc('#e07a00'))
        wrap(fl, x, 10)
    return cv


def build(out_dir):
    sh = Sheet('backgrounds', max_w=W + 8)
    layers = [
        ('bg_00', sky()),
        ('bg_01', mountains()),
        ('bg_02', bamboo_layer(2, 576, 26, 8, 13, (R.hexc('#9cc4a8'), R.hexc('#b8d8bf'), R.hexc('#d2e9d4')),
                               (R.hexc('#c6e2c8'), R.hexc('#9cc4a8')), 26, R.hexc('#e6f3ea'), (0.1, 0.7))),
        ('bg_03', bamboo_layer(3, 576, 16, 14, 20, (R.hexc('#4f8f4a'), R.hexc('#79b760'), R.hexc('#a8d98a')),
                               (R.hexc('#8ccc6a'), R.hexc('#3f7f3a')), 38, R.hexc('#dff0e2'), (0.0, 0.45))),
        ('bg_04', bamboo_layer(4, 576, 7, 26, 34, (R.hexc('#2a6b2a'), R.hexc('#55a83e'), R.hexc('#a6e05a')),
                               (R.hexc('#8fd35a'), R.hexc('#2f6e2a')), 60)),
        ('bg_05', foreground()),
    ]
    for name, cv in layers:
        sh.add(name, cv, (0.5, 0.0))
    sh.save(out_dir)
    return sh
