# SPDX-License-Identifier: MIT
"""Six horizontally tileable parallax layers per theme: "backgrounds" (bamboo) and
"backgrounds_<theme>" (forest, mountain, snow, fortress), with the frames bg_00 (sky) .. bg_05 (foreground)
of the same sizes in every sheet, so a level changes theme by naming another sheet. The weather
sprites of a theme (leaf, mist puff, snowflake) share its sheet."""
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
    for theme in THEME_LAYERS:
        build_theme(theme, out_dir)
    return build_bamboo(out_dir)


def build_bamboo(out_dir):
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


# ---- the forest, mountain and snow themes ----

def gradient_sky(stops, h=576, sun=None, clouds=0, cloud_col=(255, 255, 255), seed=31):
    cv = R.Canvas(W, h)
    g = R.Linear(0, 0, 0, h, stops)
    for y in range(h):
        cv.fill_row(y, 0, W, g(0, y + 0.5))
    if sun:
        sx, sy, r, glow, core = sun
        R.circle(cv, sx, sy, r * 4, R.Radial(sx, sy, r * 4, [(0, glow), (1, R.with_alpha(glow, 0.0))]))
        R.circle(cv, sx, sy, r, core)
    rnd = random.Random(seed)
    for _ in range(clouds):  # long thin cloud streaks
        cx, cy = rnd.uniform(0, W), rnd.uniform(50, 260)
        ln, th = rnd.uniform(120, 260), rnd.uniform(8, 16)

        def draw(x, cy=cy, ln=ln, th=th):
            R.ellipse(cv, x, cy, ln, th, R.with_alpha(cloud_col, 0.55))
            R.ellipse(cv, x + ln * 0.2, cy - th * 0.6, ln * 0.5, th * 0.8, R.with_alpha(cloud_col, 0.5))
        wrap(draw, cx, 280)
    return cv


def light_rays(cv, seed, col, n=6):
    """Slanted shafts of light through a canopy (forest sky)."""
    rnd = random.Random(seed)
    for _ in range(n):
        x = rnd.uniform(0, W)
        w = rnd.uniform(30, 70)

        def ray(xx, w=w):
            R.polygon(cv, [(xx, 0), (xx + w, 0), (xx + w + 260, cv.h), (xx + 160, cv.h)], R.Linear(0, 0, 0, cv.h, [(0, R.with_alpha(col, 0.28)), (1, R.with_alpha(col, 0.0))]))
        wrap(ray, x, 500)


def trunk_col(cv, x, w, cd, cm, cl, top=0, bottom=None):
    """A straight trunk from `top` to `bottom`: each row copied, only the edges blend."""
    bottom = cv.h if bottom is None else bottom
    x0, x1 = x - w / 2.0, x + w / 2.0
    ix0, ix1 = int(math.ceil(x0)), int(math.floor(x1))
    row = bytearray()
    for px in range(ix0, ix1):
        t = (px + 0.5 - x0) / w
        c = R.mix(cd, cl, t / 0.35) if t < 0.35 else R.mix(cl, cm, (t - 0.35) / 0.3) if t < 0.65 else R.mix(cm, cd, (t - 0.65) / 0.35)
        row += bytes((int(c[0]), int(c[1]), int(c[2]), 255))
    b = cv.buf
    lo, hi = max(0, ix0), min(W, ix1)
    for y in range(max(0, int(top)), min(cv.h, int(bottom))):
        if hi > lo:
            i = (y * W + lo) * 4
            b[i:i + (hi - lo) * 4] = row[(lo - ix0) * 4:(hi - ix0) * 4]
        if 0 <= ix0 - 1 < W:
            R._blend(b, (y * W + ix0 - 1) * 4, cd, ix0 - x0)
        if 0 <= ix1 < W:
            R._blend(b, (y * W + ix1) * 4, cd, x1 - ix1)


def forest_layer(seed, count, wmin, wmax, bark, leaves, canopy_r, mist_col=None, mist_a=(0.0, 0.0), h=576):
    """Broad-leaved trees: trunks with round dark canopies near the top of the layer."""
    cv = R.Canvas(W, h)
    rnd = random.Random(seed)
    xs = sorted(rnd.uniform(0, W) for _ in range(count))
    for i, x in enumerate(xs):
        w = rnd.uniform(wmin, wmax)
        k = rnd.uniform(-0.08, 0.06)
        cd, cm, cl = (R.shade(c, k) for c in bark)
        top = rnd.uniform(h * 0.05, h * 0.3)
        blobs = [(rnd.uniform(-1.6, 1.6) * canopy_r, rnd.uniform(-0.6, 0.5) * canopy_r, rnd.uniform(0.55, 1.0) * canopy_r) for _ in range(7)]
        branch = rnd.choice((-1, 1))

        def draw(xx, w=w, cd=cd, cm=cm, cl=cl, top=top, blobs=blobs, branch=branch):
            trunk_col(cv, xx, w, cd, cm, cl, top)
            R.polyline(cv, [(xx, top + canopy_r * 1.2), (xx + branch * canopy_r * 1.1, top + canopy_r * 0.3)], max(1.0, w * 0.18), cd)
            for bx, by, r in blobs:
                R.circle(cv, xx + bx, top + by + 3, r, leaves[2])
            for bx, by, r in blobs:
                R.circle(cv, xx + bx, top + by, r, R.Radial(xx + bx - r * 0.3, top + by - r * 0.4, r * 1.5, [(0, leaves[0]), (0.6, leaves[1]), (1, leaves[2])]))
        wrap(draw, x, canopy_r * 3)
    if mist_col:
        mist(cv, int(h * 0.35), h, mist_col, mist_a[0], mist_a[1])
    return cv


def pine(cv, x, base, height, width, col, col_d, trunk, snow=0.0, tiers=4):
    R.rrect(cv, x - width * 0.05, base - height * 0.2, x + width * 0.05, base, 0, trunk)
    for k in range(tiers):
        t0 = base - height + height * 0.78 * k / tiers
        t1 = base - height + height * (0.3 + 0.65 * (k + 1) / tiers)
        hw = width / 2 * (0.35 + 0.65 * (k + 1) / tiers)
        R.polygon(cv, [(x - hw, t1), (x - hw * 0.45, t1 - (t1 - t0) * 0.12), (x, t0), (x + hw * 0.45, t1 - (t1 - t0) * 0.12), (x + hw, t1)],
                  R.Linear(x - hw, 0, x + hw, 0, [(0, R.shade(col, 0.12)), (0.55, col), (1, col_d)]))
        if snow:
            d = (t1 - t0) * snow  # snow on the upper part of each tier (snow: its share), the green below
            R.polygon(cv, [(x - hw * 0.55 * snow, t0 + d * 0.55), (x - hw * 0.1, t0 + d * 0.42), (x, t0 + 1),
                           (x + hw * 0.6 * snow, t0 + d * 0.6), (x + hw * 0.25 * snow, t0 + d * 0.48)],
                      R.Linear(0, t0, 0, t1, [(0, (255, 255, 255)), (1, R.hexc('#d2e2f2'))]))


def cliffs(cv, seed, count, hmin, hmax, light, dark, ledge):
    """Sheer rock spires standing on the bottom of the layer: lit on the left, with a few ledges."""
    rnd = random.Random(seed)
    h = cv.h
    for _ in range(count):
        x, ht, wd = rnd.uniform(0, W), rnd.uniform(hmin, hmax), rnd.uniform(90, 160)
        left = [(-wd / 2 + rnd.uniform(-8, 8) + wd * 0.25 * k / 6, -ht * k / 6) for k in range(7)]
        right = [(wd / 2 + rnd.uniform(-8, 8) - wd * 0.3 * k / 6, -ht * k / 6) for k in range(6, -1, -1)]
        top = [(rnd.uniform(-10, 10), -ht - rnd.uniform(4, 16))]
        ledges = []
        for _ in range(3):  # kept inside the spire, which narrows by a quarter towards its top
            f = rnd.uniform(0.3, 0.8)
            span = wd * (1 - 0.28 * f)
            ledges.append((rnd.uniform(-0.15, 0.05) * span, -ht * f, rnd.uniform(0.15, 0.25) * span))

        def draw(xx, pts=left + top + right, ht=ht, wd=wd, ledges=ledges):
            R.polygon(cv, [(xx + px, h + py) for px, py in pts], R.Linear(xx - wd / 2, 0, xx + wd / 2, 0, [(0, light), (0.45, R.mix(light, dark, 0.4)), (1, dark)]))
            for k in range(1, 4):  # vertical cracks
                cx = xx - wd / 2 + wd * k / 4
                R.polyline(cv, [(cx, h), (cx + 4, h - ht * 0.4), (cx - 2, h - ht * 0.7)], 0.9, R.with_alpha(R.shade(dark, -0.4), 0.6))
            for lx, ly, lw in ledges:
                R.ellipse(cv, xx + lx, h + ly, lw, 4, ledge)
        wrap(draw, x, 200)


def pine_layer(seed, count, hmin, hmax, col, col_d, trunk, snow=0.0, ground=None, mist_col=None, mist_a=(0.0, 0.0), h=576):
    cv = R.Canvas(W, h)
    rnd = random.Random(seed)
    if ground:  # the slope the pines stand on
        hf = heightfield(seed, h - ground[0], [(2, ground[1]), (5, ground[1] * 0.4)])
        fill_height(cv, hf, ground[2], ground[3])
    else:
        hf = [h] * W
    trees = sorted((rnd.uniform(0, W), rnd.uniform(hmin, hmax)) for _ in range(count))
    for x, ht in trees:
        wd = ht * rnd.uniform(0.36, 0.46)
        base = hf[int(x) % W] + 6

        def draw(xx, ht=ht, wd=wd, base=base):
            pine(cv, xx, base, ht, wd, col, col_d, trunk, snow)
        wrap(draw, x, wd)
    if mist_col:
        mist(cv, int(h * 0.4), h, mist_col, mist_a[0], mist_a[1])
    return cv


def peaks(seed, far, near, snowline, far_cols, near_cols, snow_col, mist_col, h=400):
    """Jagged mountains with snow on everything above `snowline` (pixels from the top)."""
    cv = R.Canvas(W, h)
    hf_far = heightfield(seed, far, [(2, 60), (3, 30), (7, 18), (13, 8), (29, 3)])
    hf_near = heightfield(seed + 1, near, [(1, 40), (4, 30), (9, 14), (19, 6)])
    fill_height(cv, hf_far, *far_cols)
    b = cv.buf
    for x in range(W):  # snow caps follow the ridge down to a ragged snowline
        line = snowline + 10 * math.sin(x * 0.05) + 6 * math.sin(x * 0.13 + 1)
        for y in range(max(0, int(hf_far[x]) + 1), min(h, int(line))):
            R._blend(b, (y * W + x) * 4, snow_col, 0.92)
    mist(cv, int(near - 90), h, mist_col, 0.0, 0.5)
    fill_height(cv, hf_near, *near_cols)
    mist(cv, int(near + 40), h, mist_col, 0.0, 0.8)
    return cv


def hills(seed, far, near, far_cols, near_cols, mist_col, h=400):
    cv = R.Canvas(W, h)
    fill_height(cv, heightfield(seed, far, [(2, 30), (5, 16), (11, 6)]), *far_cols)
    mist(cv, far - 20, h, mist_col, 0.0, 0.55)
    fill_height(cv, heightfield(seed + 1, near, [(3, 24), (7, 12), (17, 5)]), *near_cols)
    mist(cv, near + 30, h, mist_col, 0.0, 0.8)
    return cv


def blades(cv, rnd, h, col0, col1, hmin, hmax, n, wmin=5, wmax=11):
    for _ in range(n):
        x = rnd.uniform(0, W)
        ht = rnd.uniform(hmin, hmax)
        lean = rnd.uniform(-30, 30)
        wd = rnd.uniform(wmin, wmax)

        def blade(xx, ht=ht, lean=lean, wd=wd):
            pts = R.bezier((xx - wd, h), (xx - wd * 0.5, h - ht * 0.5), (xx + lean * 0.5, h - ht * 0.8), (xx + lean, h - ht), 8) + \
                R.bezier((xx + lean, h - ht), (xx + lean * 0.5 + wd * 0.3, h - ht * 0.8), (xx + wd * 0.5, h - ht * 0.5), (xx + wd, h), 8)
            R.polygon(cv, pts, R.Linear(0, h - ht, 0, h, [(0, col0), (1, col1)]))
        wrap(blade, x, 50)


def fern(cv, x, base, size, col, col_d):
    for k, a in enumerate((-2.7, -2.2, -1.75, -1.35, -0.9, -0.45)):
        ln = size * (0.8 + 0.2 * (k % 2))
        ex, ey = x + math.cos(a) * ln, base + math.sin(a) * ln * 0.8
        for j in range(1, 8):
            t = j / 8
            px, py = x + (ex - x) * t, base + (ey - base) * t - size * 0.15 * math.sin(math.pi * t)
            for sd in (-1, 1):
                R.polygon(cv, R.leaf_points(px, py, size * 0.22 * (1.1 - t * 0.7), size * 0.08, a + sd * 1.1), col if sd > 0 else col_d)


def forest_foreground(h=192):
    cv = R.Canvas(W, h)
    rnd = random.Random(78)
    blades(cv, rnd, h, R.hexc('#2f6a2c'), R.hexc('#143414'), 50, 120, 110)
    for _ in range(16):
        x, size = rnd.uniform(0, W), rnd.uniform(50, 90)
        wrap(lambda xx, size=size: fern(cv, xx, h + 4, size, R.hexc('#2f7a30'), R.hexc('#1a4a1c')), x, 100)
    blades(cv, rnd, h, R.hexc('#1f4a1e'), R.hexc('#0c240c'), 20, 60, 150)
    for _ in range(8):  # pale mushrooms in the grass
        x, y = rnd.uniform(0, W), rnd.uniform(h - 40, h - 12)
        wrap(lambda xx, y=y: (R.rrect(cv, xx - 2, y, xx + 2, y + 12, 1, R.hexc('#e8dcc0')),
                              R.ellipse(cv, xx, y, 8, 5, R.hexc('#c84a32'))), x, 10)
    return cv


def rocky_foreground(h=192):
    cv = R.Canvas(W, h)
    rnd = random.Random(79)
    for _ in range(9):
        x, rw, rh = rnd.uniform(0, W), rnd.uniform(50, 110), rnd.uniform(40, 90)
        pts = [(-rw, 0), (-rw * 0.8, -rh * 0.6), (-rw * 0.3, -rh), (rw * 0.35, -rh * 0.85), (rw * 0.9, -rh * 0.4), (rw, 0)]

        def rock(xx, pts=pts, rh=rh):
            R.polygon(cv, [(xx + px, h + 4 + py) for px, py in pts], R.Linear(0, h - rh, 0, h, [(0, R.hexc('#6e6c6a')), (1, R.hexc('#2e2d2c'))]))
            R.polygon(cv, [(xx + pts[1][0] * 0.8, h + pts[1][1] * 0.8), (xx + pts[2][0], h + pts[2][1] + 4), (xx + pts[3][0] * 0.6, h + pts[3][1] + 6)], (255, 255, 255, 0.18))
        wrap(rock, x, 120)
    blades(cv, rnd, h, R.hexc('#7f9a4a'), R.hexc('#34481e'), 30, 90, 120, 3, 7)
    blades(cv, rnd, h, R.hexc('#4f6a2e'), R.hexc('#1e2c12'), 15, 45, 140, 3, 7)
    for _ in range(10):  # edelweiss
        x, y = rnd.uniform(0, W), rnd.uniform(h - 50, h - 14)
        wrap(lambda xx, y=y: (R.polygon(cv, R.star_points(xx, y, 6, 2.4, 6), (255, 255, 255)), R.circle(cv, xx, y, 1.8, R.hexc('#e0c040'))), x, 10)
    return cv


def snow_foreground(h=192):
    cv = R.Canvas(W, h)
    rnd = random.Random(80)
    blades(cv, rnd, h, R.hexc('#8a7a5a'), R.hexc('#4a3e2e'), 40, 110, 50, 2, 4)  # dry reeds through the snow
    for layer, (c0, c1, base, amp) in enumerate(((R.hexc('#e6eef7'), R.hexc('#b8cde3'), 70, 18), (R.hexc('#ffffff'), R.hexc('#d5e3f1'), 40, 14))):
        hf = heightfield(90 + layer, base, [(3, amp), (7, amp * 0.5), (13, amp * 0.2)])
        sub = R.Canvas(W, h)
        fill_height(sub, hf, c0, c1)
        cv.blit(sub, 0, 0)
    for _ in range(60):  # glitter
        x, y = rnd.uniform(0, W), rnd.uniform(h - 60, h - 4)
        R.circle(cv, x, y, rnd.uniform(0.8, 1.6), R.hexc('#bfe2ff'))
    return cv


def leaf_sprite():
    cv = R.Canvas(24, 24)
    R.polygon(cv, R.leaf_points(3, 20, 20, 11, -0.8), R.Linear(0, 0, 24, 24, [(0, R.hexc('#d8a03a')), (0.5, R.hexc('#b8581e')), (1, R.hexc('#6e8a2a'))]))
    R.polyline(cv, [(3, 20), (17, 6)], 0.6, R.hexc('#5a3214'))
    return cv


def mist_sprite():
    cv = R.Canvas(64, 64)
    R.circle(cv, 32, 32, 31, R.Radial(32, 32, 31, [(0, (255, 255, 255, 0.9)), (0.5, (255, 255, 255, 0.45)), (1, (255, 255, 255, 0.0))]))
    return cv


def flake_sprite():
    cv = R.Canvas(16, 16)
    R.circle(cv, 8, 8, 7.5, R.Radial(8, 8, 7.5, [(0, (255, 255, 255, 1.0)), (0.45, (255, 255, 255, 0.85)), (1, (255, 255, 255, 0.0))]))
    return cv


def forest_layers():
    bark_far = (R.hexc('#6f8a80'), R.hexc('#8aa498'), R.hexc('#a2bab0'))
    return [
        ('bg_00', (lambda cv: (light_rays(cv, 5, R.hexc('#fff6c8')), cv)[1])(
            gradient_sky([(0, R.hexc('#2f5a5a')), (0.5, R.hexc('#6f9f86')), (0.85, R.hexc('#b8d8b0')), (1, R.hexc('#dcebc8'))],
                         sun=(700, 120, 40, (255, 246, 200, 0.5), R.hexc('#fff8dc'))))),
        ('bg_01', hills(6, 190, 260, (R.hexc('#4f7a72'), R.hexc('#8fb0a0')), (R.hexc('#2f5a3e'), R.hexc('#6f9a7a')), R.hexc('#c8dcc8'))),
        ('bg_02', forest_layer(7, 14, 12, 18, bark_far, (R.hexc('#8fb09a'), R.hexc('#6f9482'), R.hexc('#587c6c')), 34, R.hexc('#c8dcc8'), (0.1, 0.7))),
        ('bg_03', forest_layer(8, 9, 20, 28, (R.hexc('#3a3026'), R.hexc('#5a4838'), R.hexc('#74604a')),
                               (R.hexc('#4f8a4a'), R.hexc('#2f6234'), R.hexc('#1f4426')), 48, R.hexc('#b8d0b8'), (0.0, 0.45))),
        ('bg_04', forest_layer(9, 4, 36, 48, (R.hexc('#1e1610'), R.hexc('#3a2a1c'), R.hexc('#523c28')),
                               (R.hexc('#3a6a30'), R.hexc('#1f4a22'), R.hexc('#0f2a14')), 70)),
        ('bg_05', forest_foreground()),
        ('weather_leaf', leaf_sprite()),
    ]


def mountain_cliffs(layer, seed, count, hmin, hmax, light, dark, ledge, behind=False):
    """The layer with rock spires in front of it, or behind it (its pines and slope stay in front)."""
    cv = R.Canvas(W, layer.h)
    cliffs(cv, seed, count, hmin, hmax, light, dark, ledge)
    if behind:
        cv.blit(layer, 0, 0)
        return cv
    layer.blit(cv, 0, 0)
    return layer


def mountain_layers():
    return [
        ('bg_00', gradient_sky([(0, R.hexc('#3f73b0')), (0.5, R.hexc('#8fb5dc')), (0.85, R.hexc('#d4e3f0')), (1, R.hexc('#eef2f5'))],
                               sun=(260, 110, 34, (255, 255, 240, 0.45), R.hexc('#fffdf0')), clouds=5)),
        ('bg_01', peaks(11, 290, 350, 250, (R.hexc('#6a7f9e'), R.hexc('#a9b9cf')), (R.hexc('#56687e'), R.hexc('#8d9cb0')),
                        R.hexc('#f4f8fc'), R.hexc('#dfe8f2'))),
        ('bg_02', mountain_cliffs(pine_layer(12, 18, 60, 110, R.hexc('#7f98a0'), R.hexc('#6a8290'), R.hexc('#6a7480'),
                                             ground=(110, 20, R.hexc('#8a98a8'), R.hexc('#b0bcc8')), mist_col=R.hexc('#dfe8f2'), mist_a=(0.1, 0.7)),
                                  41, 3, 200, 300, R.hexc('#b4bcc6'), R.hexc('#7a8494'), R.hexc('#e8eef4'))),
        ('bg_03', mountain_cliffs(pine_layer(13, 14, 140, 220, R.hexc('#3f6a58'), R.hexc('#244436'), R.hexc('#4a3426'),
                                             ground=(80, 20, R.hexc('#6f7a7a'), R.hexc('#9aa6a6')), mist_col=R.hexc('#dfe8f2'), mist_a=(0.0, 0.45)),
                                  42, 2, 260, 360, R.hexc('#8e8c8a'), R.hexc('#4a4846'), R.hexc('#86a34e'), behind=True)),
        ('bg_04', pine_layer(14, 5, 300, 420, R.hexc('#23483a'), R.hexc('#102a20'), R.hexc('#3a2418'))),
        ('bg_05', rocky_foreground()),
        ('weather_mist', mist_sprite()),
    ]


def snow_layers():
    return [
        ('bg_00', gradient_sky([(0, R.hexc('#5f82aa')), (0.5, R.hexc('#a2bad4')), (0.85, R.hexc('#e2ebf4')), (1, R.hexc('#f4f7fb'))],
                               sun=(780, 150, 30, (255, 255, 255, 0.35), R.hexc('#f8fbff')), clouds=7, cloud_col=(240, 244, 250))),
        ('bg_01', peaks(15, 290, 350, 380, (R.hexc('#9fb4cc'), R.hexc('#c8d6e6')), (R.hexc('#b0c2d6'), R.hexc('#dbe5f0')),
                        R.hexc('#fafcff'), R.hexc('#eef3f9'))),
        # the far pines frosted grey-blue, not white: the white HUD counts stay readable over them
        ('bg_02', pine_layer(16, 40, 90, 160, R.hexc('#6f8aa2'), R.hexc('#587490'), R.hexc('#6a7480'),
                             ground=(150, 24, R.hexc('#e6eef6'), R.hexc('#f2f6fa')), mist_col=R.hexc('#eef3f9'), mist_a=(0.1, 0.7))),
        ('bg_03', pine_layer(17, 22, 160, 260, R.hexc('#3f6258'), R.hexc('#2a4640'), R.hexc('#4a3a30'), snow=0.45,
                             ground=(90, 20, R.hexc('#dfe9f3'), R.hexc('#f0f5fa')), mist_col=R.hexc('#eef3f9'), mist_a=(0.0, 0.45))),
        ('bg_04', pine_layer(18, 7, 340, 460, R.hexc('#24443c'), R.hexc('#12261f'), R.hexc('#3a2a20'), snow=0.8)),
        ('bg_05', snow_foreground()),
        ('weather_flake', flake_sprite()),
    ]


def pagoda(cv, x, base, width, tiers, col, roof):
    """A fortress tower: stacked walls under upswept roofs, narrowing upwards."""
    y = base
    for k in range(tiers):
        w = width * (1 - 0.16 * k)
        h = width * 0.42
        R.rrect(cv, x - w * 0.36, y - h, x + w * 0.36, y, 0, col)
        for wx in (-0.18, 0.0, 0.18):  # lit windows
            R.rrect(cv, x + w * wx - 3, y - h * 0.7, x + w * wx + 3, y - h * 0.35, 1, R.hexc('#ff9a3a', 0.85))
        R.polygon(cv, [(x - w * 0.62, y - h + 4), (x - w * 0.5, y - h - 6), (x, y - h - width * 0.22),
                       (x + w * 0.5, y - h - 6), (x + w * 0.62, y - h + 4)], roof)
        y -= h + width * 0.12
    R.rrect(cv, x - 2, y - width * 0.35, x + 2, y, 0, roof)  # the spire


def fortress_walls(h=576):
    """The fortress on its crag: a battlemented wall along the ridge and pagoda towers above it."""
    cv = R.Canvas(W, h)
    # A level shows a layer's lower 250 px or so: the fortress stands there.
    ridge = heightfield(51, h - 70, [(2, 16), (5, 8)])
    fill_height(cv, ridge, R.hexc('#4a1824'), R.hexc('#2a0c16'))
    rnd = random.Random(52)
    wall_top = h - 150
    R.rrect(cv, 0, wall_top, W, h - 60, 0, R.hexc('#2e0f1a'))
    for x in range(0, W, 32):  # battlements (32 divides the layer's width: the tiling holds)
        R.rrect(cv, x + 4, wall_top - 14, x + 20, wall_top + 1, 0, R.hexc('#2e0f1a'))
    for x in range(40, W, 128):  # arrow slits
        R.rrect(cv, x, wall_top + 24, x + 4, wall_top + 44, 1, R.hexc('#ff8a3a', 0.7))
    for x, tiers, width in ((150, 3, 120), (560, 4, 150), (860, 3, 110)):
        wrap(lambda xx, tiers=tiers, width=width: pagoda(cv, xx, wall_top + 2, width, tiers, R.hexc('#35121e'),
                                                          R.hexc('#1c0810')), x, width)
    for _ in range(5):  # banners on the wall
        x = rnd.uniform(0, W)
        wrap(lambda xx: (R.rrect(cv, xx - 1, wall_top - 70, xx + 1, wall_top - 10, 0, R.hexc('#1c0810')),
                         R.polygon(cv, [(xx + 1, wall_top - 70), (xx + 26, wall_top - 62), (xx + 1, wall_top - 52)],
                                   R.hexc('#c8102e'))), x, 30)
    mist(cv, int(h * 0.45), h, R.hexc('#7a2030'), 0.0, 0.55)
    return cv


def torii_layer(h=576, count=2):
    """Red gates standing along the path to the fortress, dark with the evening behind them."""
    cv = R.Canvas(W, h)
    rnd = random.Random(56)
    for k in range(count):
        x = (k + 0.5) * W / count + rnd.uniform(-80, 80)
        ht, wd = rnd.uniform(170, 210), rnd.uniform(130, 150)

        def gate(xx, ht=ht, wd=wd):
            top = h - ht
            for px in (-wd * 0.32, wd * 0.32):
                R.rrect(cv, xx + px - 9, top + 30, xx + px + 9, h, 2, R.Linear(xx + px - 9, 0, xx + px + 9, 0, [(0, R.hexc('#8a1a1a')), (1, R.hexc('#4a0a0c'))]))
            R.polygon(cv, [(xx - wd / 2 - 14, top + 6), (xx, top + 14), (xx + wd / 2 + 14, top + 6), (xx + wd / 2 + 4, top + 24),
                           (xx - wd / 2 - 4, top + 24)], R.hexc('#1c0608'))
            R.rrect(cv, xx - wd / 2 + 8, top + 44, xx + wd / 2 - 8, top + 56, 1, R.hexc('#7a1616'))
        wrap(gate, x, 140)
    return cv


def ember_foreground(h=192):
    cv = R.Canvas(W, h)
    rnd = random.Random(81)
    for _ in range(9):  # dark volcanic rocks
        x, rw, rh = rnd.uniform(0, W), rnd.uniform(50, 110), rnd.uniform(40, 90)
        pts = [(-rw, 0), (-rw * 0.8, -rh * 0.6), (-rw * 0.3, -rh), (rw * 0.35, -rh * 0.85), (rw * 0.9, -rh * 0.4), (rw, 0)]

        def rock(xx, pts=pts, rh=rh):
            R.polygon(cv, [(xx + px, h + 4 + py) for px, py in pts], R.Linear(0, h - rh, 0, h, [(0, R.hexc('#4a2a2e')), (1, R.hexc('#1a0c10'))]))
            R.polygon(cv, [(xx + pts[1][0] * 0.8, h + pts[1][1] * 0.8), (xx + pts[2][0], h + pts[2][1] + 4), (xx + pts[3][0] * 0.6, h + pts[3][1] + 6)], (255, 120, 60, 0.18))
        wrap(rock, x, 120)
    blades(cv, rnd, h, R.hexc('#8a4a2a'), R.hexc('#3a1a12'), 30, 90, 120, 3, 7)  # scorched grass
    blades(cv, rnd, h, R.hexc('#5a2a1e'), R.hexc('#1e0c0a'), 15, 45, 140, 3, 7)
    for _ in range(40):  # embers
        x, y = rnd.uniform(0, W), rnd.uniform(h - 120, h - 10)
        R.circle(cv, x, y, rnd.uniform(1.0, 2.2), R.hexc('#ffb040', 0.9))
    return cv


def fortress_layers():
    return [
        ('bg_00', gradient_sky([(0, R.hexc('#24081a')), (0.45, R.hexc('#6a1424')), (0.8, R.hexc('#c8442a')), (1, R.hexc('#f09048'))],
                               sun=(620, 440, 70, (255, 110, 60, 0.35), R.hexc('#ff6a3a')), clouds=4, cloud_col=(60, 14, 26))),
        # dark red peaks, no snow (the snow line is above every ridge)
        ('bg_01', peaks(19, 290, 350, 0, (R.hexc('#4a1626'), R.hexc('#7a2a36')), (R.hexc('#34101c'), R.hexc('#5a1e2a')),
                        R.hexc('#4a1626'), R.hexc('#9a3a3a'))),
        ('bg_02', fortress_walls()),
        ('bg_03', mountain_cliffs(pine_layer(53, 0, 1, 1, R.hexc('#2a1016'), R.hexc('#1a080e'), R.hexc('#1a0a0a'),
                                             ground=(80, 20, R.hexc('#3a1a1e'), R.hexc('#5a2a2a')), mist_col=R.hexc('#8a2a30'), mist_a=(0.0, 0.4)),
                                  54, 2, 200, 280, R.hexc('#6a2a32'), R.hexc('#2a101a'), R.hexc('#8a3a2a'), behind=True)),
        ('bg_04', torii_layer()),
        ('bg_05', ember_foreground()),
    ]


THEME_LAYERS = {'forest': forest_layers, 'mountain': mountain_layers, 'snow': snow_layers, 'fortress': fortress_layers}


def build_theme(theme, out_dir):
    sh = Sheet('backgrounds_' + theme, max_w=W + 8)
    for name, cv in THEME_LAYERS[theme]():
        sh.add(name, cv, (0.5, 0.0) if name.startswith('bg_') else (0.5, 0.5))
    sh.save(out_dir)
    return sh
