# SPDX-License-Identifier: MIT
"""Bamboo-theme 64x64 tiles (tiles.png/json) and the Tiled tileset bamboo_tiles.tsj."""
import json
import math
import os
import random

import raster as R
from atlas import Sheet
from gen_ninja import OUT

T = 64
COLS = 8
# Empty border around every tile in the sheet, filled with the tile's own edge pixels: smoothing
# at a tile's edge (scaled windows, sub-pixel camera positions) then never reaches the neighbour.
PAD = 2
CELL = T + 2 * PAD
DIRT = R.hexc('#8b5a34')
DIRT_D = R.hexc('#5e3a20')
GRASS = R.hexc('#6cc644')
GRASS_L = R.hexc('#a8e86a')
GRASS_D = R.hexc('#3d8a2a')

# id, name, surface, collide, description
TILES = [
    (0, 'ground_top_left', 'Wall', True, 'grass-topped ground, left end'),
    (1, 'ground_top_mid', 'Wall', True, 'grass-topped ground, middle'),
    (2, 'ground_top_right', 'Wall', True, 'grass-topped ground, right end'),
    (3, 'dirt_fill', 'Wall', True, 'dirt under the ground top'),
    (4, 'stone_wall', 'Wall', True, 'stone brick wall block'),
    (5, 'wood_plank', 'Wood', True, 'wooden plank block'),
    (6, 'metal_block', 'Metal', True, 'riveted steel block'),
    (7, 'slope_fill', 'Wall', True, 'texture to fill slope polygons'),
    (8, 'grass_edge', '', False, 'grass strip drawn along slope tops (transparent below)'),
    (9, 'spikes', '', False, 'spike strip (hazard, see "hazard" property)'),
    (10, 'platform_left', 'PL', True, 'moving/one-way platform plank, left end'),
    (11, 'platform_mid', 'PL', True, 'moving/one-way platform plank, middle'),
    (12, 'platform_right', 'PL', True, 'moving/one-way platform plank, right end'),
    (13, 'bamboo_stalk', '', False, 'bamboo stalk segment (tiles vertically)'),
    (14, 'bamboo_top', '', False, 'bamboo stalk top with leaves'),
    (15, 'lantern', '', False, 'hanging paper lantern'),
    (16, 'rock', '', False, 'mossy rock decoration'),
    (17, 'bush', '', False, 'leafy bush decoration'),
    (18, 'ground_top_single', 'Wall', True, 'grass-topped ground, one tile wide'),
    (19, 'stone_wall_top', 'Wall', True, 'stone wall with a mossy top'),
    (20, 'wood_plank_thin', 'PL', True, 'thin one-way wooden ledge'),
    (21, 'metal_top', 'Metal', True, 'steel block with a hazard-striped top'),
    (22, 'signpost', '', False, 'wooden arrow signpost'),
    (23, 'flowers', '', False, 'grass tuft with flowers'),
]


def dirt(seed=1, dark=0.0):
    cv = R.Canvas(T, T)
    for y in range(T):
        c = R.mix(R.shade(DIRT, -dark), R.shade(DIRT_D, -dark), 0.15 + 0.2 * math.sin(y / 64 * 2 * math.pi) ** 2)
        cv.fill_row(y, 0, T, c)
    rnd = random.Random(seed)
    for _ in range(9):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        rx, ry = rnd.uniform(3, 6), rnd.uniform(2, 4)
        col = R.shade(R.hexc('#b08a63'), rnd.uniform(-0.2, 0.1) - dark)
        for ox in (-T, 0, T):
            for oy in (-T, 0, T):
                R.ellipse(cv, x + ox, y + oy + 0.8, rx, ry, R.shade(DIRT_D, -0.3))
                R.ellipse(cv, x + ox, y + oy, rx, ry, col)
                R.ellipse(cv, x + ox - rx * 0.3, y + oy - ry * 0.4, rx * 0.4, ry * 0.3, (255, 255, 255, 0.3))
    for _ in range(40):
        x, y = rnd.randrange(T), rnd.randrange(T)
        cv.blend(x, y, R.shade(DIRT_D, -0.3), 0.6)
    return cv


def grass_top(cv, left=False, right=False, band=18, alpha_below=False):
    rnd = random.Random(3)
    # wavy lower edge of the grass band, periodic over the tile
    def edge(x):
        return band + 2.5 * math.sin(x / T * 2 * math.pi * 3) + 1.5 * math.sin(x / T * 2 * math.pi * 5 + 1)
    pts = [(x, edge(x)) for x in range(0, T + 1, 2)]
    poly = [(0, 4)] + pts + [(T, 4)]
    if left:
        poly = [(6, 4)] + [(max(6.0, x), y) for x, y in pts] + [(T, 4)]
    if right:
        poly = [(p[0] if p[0] <= T - 6 else T - 6, p[1]) for p in poly]
    R.polygon(cv, [(x, y + 2) for x, y in poly], R.with_alpha(GRASS_D, 1.0))
    R.polygon(cv, poly, R.Linear(0, 4, 0, band + 4, [(0, GRASS_L), (0.5, GRASS), (1, GRASS_D)]))
    # blades sticking up
    for k in range(14):
        x = k * T / 14 + 2
        if (left and x < 8) or (right and x > T - 8):
            continue
        hgt = 5 + (k * 7 % 5)
        R.polygon(cv, [(x - 2.2, 6), (x + (k % 3) - 1, 6 - hgt), (x + 2.2, 6)], GRASS_L if k % 2 else GRASS)
    R.capsule(cv, 2 if not left else 10, 6.5, T - 2 if not right else T - 10, 6.5, 1.0, (255, 255, 255, 0.35))


def ground(kind):
    cv = dirt(1)
    if kind in ('left', 'single'):
        for y in range(T):
            for x in range(6):
                cv.buf[(y * T + x) * 4 + 3] = 0
        R.rrect(cv, 4, 0, 10, T, 0, DIRT_D)
    if kind in ('right', 'single'):
        for y in range(T):
            for x in range(T - 6, T):
                cv.buf[(y * T + x) * 4 + 3] = 0
        R.rrect(cv, T - 10, 0, T - 4, T, 0, DIRT_D)
    # transparent sky above the grass line
    for y in range(4):
        cv.fill_row(y, 0, T, (0, 0, 0, 0))
        for x in range(T):
            cv.buf[(y * T + x) * 4 + 3] = 0
    grass_top(cv, left=kind in ('left', 'single'), right=kind in ('right', 'single'))
    if kind in ('left', 'single'):
        R.circle(cv, 8, 12, 7, GRASS)
        R.circle(cv, 7, 10, 3, GRASS_L)
    if kind in ('right', 'single'):
        R.circle(cv, T - 8, 12, 7, GRASS)
        R.circle(cv, T - 9, 10, 3, GRASS_L)
    return cv


def stone(top=False):
    cv = R.Canvas(T, T, R.hexc('#4b505c'))
    rnd = random.Random(5)
    rows = [(0, 16), (16, 32), (32, 48), (48, 64)]
    for r, (y0, y1) in enumerate(rows):
        off = 0 if r % 2 == 0 else 16
        for k in range(-1, 3):
            x0 = k * 32 + off
            c = R.shade(R.hexc('#9aa1ad'), rnd.uniform(-0.12, 0.08))
            R.rrect(cv, x0 + 1.5, y0 + 1.5, x0 + 31, y1 - 1, 3, R.Linear(0, y0, 0, y1, [(0, R.shade(c, 0.25)), (1, R.shade(c, -0.2))]))
            R.capsule(cv, x0 + 5, y0 + 3.5, x0 + 26, y0 + 3.5, 0.8, (255, 255, 255, 0.35))
    if top:
        R.rrect(cv, -2, -2, T + 2, 10, 4, R.Linear(0, 0, 0, 10, [(0, GRASS_L), (1, GRASS_D)]))
        for k in range(6):
            R.ellipse(cv, 6 + k * 11, 10, 4, 3 + k % 2 * 2, GRASS_D)
    return cv


def planks(thin=False):
    if thin:
        cv = R.Canvas(T, T)
        R.rrect(cv, 0, 2, T, 20, 2, R.Linear(0, 2, 0, 20, [(0, R.hexc('#d69a5c')), (1, R.hexc('#8a5a2b'))]))
        R.capsule(cv, 4, 8, 60, 8, 0.7, R.hexc('#6b3f1c', 0.6))
        R.circle(cv, 8, 11, 1.6, R.hexc('#3b2a22'))
        R.circle(cv, 56, 11, 1.6, R.hexc('#3b2a22'))
        R.polygon(cv, [(10, 20), (18, 20), (14, 36)], R.hexc('#6b3f1c'))
        R.polygon(cv, [(46, 20), (54, 20), (50, 36)], R.hexc('#6b3f1c'))
        return cv
    cv = R.Canvas(T, T, R.hexc('#5a3518'))
    for r in range(4):
        y0 = r * 16
        c = R.shade(R.hexc('#c08040'), (r % 2) * -0.08)
        R.rrect(cv, 0.5, y0 + 1, T - 0.5, y0 + 15.5, 2, R.Linear(0, y0, 0, y0 + 16, [(0, R.shade(c, 0.2)), (1, R.shade(c, -0.2))]))
        for g in range(2):
            gy = y0 + 5 + g * 5
            R.polyline(cv, [(3, gy), (20, gy + 1), (40, gy - 1), (61, gy)], 0.5, R.hexc('#7a4a22', 0.7))
        R.circle(cv, 5, y0 + 8, 1.5, R.hexc('#3b2a22'))
        R.circle(cv, T - 5, y0 + 8, 1.5, R.hexc('#3b2a22'))
    return cv


def metal(top=False):
    cv = R.Canvas(T, T, R.hexc('#2f3540'))
    R.rrect(cv, 1.5, 1.5, T - 1.5, T - 1.5, 4, R.Linear(0, 0, T, T, [(0, R.hexc('#e1e6ee')), (0.5, R.hexc('#9aa4b4')), (1, R.hexc('#5d6778'))]))
    R.rrect(cv, 8, 8, T - 8, T - 8, 3, R.Linear(0, 0, T, T, [(0, R.hexc('#8c96a8')), (1, R.hexc('#c9d1dd'))]))
    R.polygon(cv, [(12, T - 12), (T - 28, 12), (T - 18, 12), (22, T - 12)], (255, 255, 255, 0.25))
    for x, y in ((5, 5), (T - 5, 5), (5, T - 5), (T - 5, T - 5)):
        R.circle(cv, x, y, 2.6, R.hexc('#3b4250'))
        R.circle(cv, x - 0.6, y - 0.6, 1.4, R.hexc('#f2f5fa'))
    if top:
        for k in range(-1, 9):
            x = k * 8
            R.polygon(cv, [(x, 0), (x + 4, 0), (x + 12, 10), (x + 8, 10)], R.hexc('#ffcc00'))
        R.capsule(cv, 0, 10.5, T, 10.5, 0.8, R.hexc('#2f3540'))
    return cv


def grass_edge():
    cv = R.Canvas(T, T)
    grass_top(cv, band=16)
    return cv


def spikes():
    cv = R.Canvas(T, T)
    R.rrect(cv, 0, 52, T, T, 2, R.Linear(0, 52, 0, T, [(0, R.hexc('#7b8290')), (1, R.hexc('#3f4450'))]))
    for k in range(4):
        x = k * 16 + 8
        R.polygon(cv, [(x - 7.5, 53), (x, 22), (x + 7.5, 53)], OUT)
        R.polygon(cv, [(x - 6, 52), (x, 25), (x + 6, 52)], R.Linear(x - 6, 0, x + 6, 0, [(0, R.hexc('#f1f4f8')), (0.5, R.hexc('#aeb6c4')), (1, R.hexc('#5d6573'))]))
        R.polygon(cv, [(x - 1.5, 40), (x, 25), (x + 0.6, 40)], R.hexc('#c81d25', 0.0))
    return cv


def platform(part):
    cv = R.Canvas(T, T)
    x0 = 6 if part == 'left' else 0
    x1 = T - 6 if part == 'right' else T
    rad = 8 if part != 'mid' else 0
    R.rrect(cv, x0 - 1.5, 4.5, x1 + 1.5, 27.5, rad + 1.5 if rad else 0, OUT)
    R.rrect(cv, x0, 6, x1, 26, rad, R.Linear(0, 6, 0, 26, [(0, R.hexc('#f0b66e')), (0.5, R.hexc('#c98544')), (1, R.hexc('#7a4a22'))]))
    R.polyline(cv, [(x0 + 2, 14), (32, 15), (x1 - 2, 13)], 0.6, R.hexc('#7a4a22', 0.7))
    R.capsule(cv, x0 + 3, 8.5, x1 - 3, 8.5, 0.9, (255, 255, 255, 0.4))
    # iron bands
    for bx in ((16, 48) if part == 'mid' else ((22,) if part == 'left' else (42,))):
        R.rrect(cv, bx - 3, 5, bx + 3, 27, 1, R.Linear(bx - 3, 0, bx + 3, 0, [(0, R.hexc('#c9d1dd')), (1, R.hexc('#4b5260'))]))
        R.circle(cv, bx, 16, 1.5, R.hexc('#2f3540'))
    return cv


def stalk(cv, x, y0, y1, w=18):
    g = R.Linear(x - w / 2, 0, x + w / 2, 0, [(0, R.hexc('#2f7a2a')), (0.3, R.hexc('#9bd35a')), (0.6, R.hexc('#5aa83a')), (1, R.hexc('#2a5f25'))])
    R.rrect(cv, x - w / 2, y0, x + w / 2, y1, 0, g)


def bamboo_tile(top=False):
    cv = R.Canvas(T, T)
    stalk(cv, 32, 16 if top else 0, T)
    R.rrect(cv, 21, 40, 43, 46, 3, R.Linear(21, 0, 43, 0, [(0, R.hexc('#3d8a2a')), (0.35, R.hexc('#c8ef8a')), (1, R.hexc('#2a5f25'))]))
    if top:
        R.ellipse(cv, 32, 16, 9, 3, R.hexc('#e9f5b8'))
        for (lx, ly, ln, a) in ((34, 36, 26, -0.5), (30, 30, 24, -2.7), (34, 24, 22, -0.9), (31, 42, 20, 3.4)):
            R.polygon(cv, R.leaf_points(lx, ly, ln + 1.5, 9.5, a), R.hexc('#2f6e2a'))
            R.polygon(cv, R.leaf_points(lx, ly, ln, 7.5, a), R.Linear(lx - 10, ly - 10, lx + 10, ly + 10, [(0, R.hexc('#a6e05a')), (1, R.hexc('#4f9a32'))]))
    else:
        R.capsule(cv, 27, 2, 27, 38, 1.2, (255, 255, 255, 0.3))
        R.capsule(cv, 27, 48, 27, 62, 1.2, (255, 255, 255, 0.3))
    return cv


def lantern():
    cv = R.Canvas(T, T)
    R.capsule(cv, 32, 0, 32, 12, 1.0, OUT)
    R.rrect(cv, 24, 10, 40, 15, 1.5, R.hexc('#1f1f29'))
    R.ellipse(cv, 32, 32, 16, 18, R.Radial(28, 26, 24, [(0, R.hexc('#fff6c2')), (0.5, R.hexc('#ff9f1c')), (1, R.hexc('#d1361b'))]))
    for k in (-8, 0, 8):
        R.ellipse(cv, 32 + k * 0.0, 32, abs(16 - abs(k) * 1.4) if k else 0.8, 18, (160, 40, 10, 0.35)) if k == 0 else \
            R.capsule(cv, 32 + k, 16, 32 + k * 1.1, 48, 0.6, (160, 40, 10, 0.5))
    R.rrect(cv, 24, 48, 40, 53, 1.5, R.hexc('#1f1f29'))
    R.capsule(cv, 32, 53, 32, 62, 1.2, R.hexc('#d62839'))
    return R.outline(cv, 1.0, OUT)


def rock():
    cv = R.Canvas(T, T)
    pts = [(6, 62), (4, 48), (14, 34), (30, 28), (46, 31), (58, 44), (60, 62)]
    R.polygon(cv, pts, R.Linear(0, 28, 40, 62, [(0, R.hexc('#c2c7cf')), (1, R.hexc('#5d6470'))]))
    R.polygon(cv, [(14, 36), (30, 30), (40, 33), (24, 42)], (255, 255, 255, 0.3))
    R.ellipse(cv, 30, 32, 16, 5, R.hexc('#6cc644'))
    R.ellipse(cv, 26, 30, 6, 2, R.hexc('#a8e86a'))
    return R.outline(cv, 1.3, OUT)


def bush(flowers=False):
    cv = R.Canvas(T, T)
    if flowers:
        for k in range(9):
            x = 6 + k * 6.5
            R.polygon(cv, [(x - 3, 63), (x + (k % 3 - 1) * 3, 40 + (k % 4) * 4), (x + 3, 63)], R.hexc('#4f9a32') if k % 2 else R.hexc('#6cc644'))
        for (x, y, c) in ((16, 40, '#ff8fab'), (34, 36, '#ffd23f'), (50, 42, '#ffffff')):
            for a in range(5):
                R.circle(cv, x + math.cos(a * 1.2566) * 3.2, y + math.sin(a * 1.2566) * 3.2, 2.6, R.hexc(c))
            R.circle(cv, x, y, 1.8, R.hexc('#e07a00'))
        return R.outline(cv, 1.0, OUT)
    for (x, y, r) in ((18, 46, 14), (34, 38, 17), (48, 47, 13), (30, 52, 14)):
        R.circle(cv, x, y, r, R.Radial(x - 4, y - 6, r * 1.6, [(0, R.hexc('#9fe05f')), (0.6, R.hexc('#4fa83a')), (1, R.hexc('#2f6e2a'))]))
    R.rrect(cv, 4, 58, 60, 64, 0, R.hexc('#2f6e2a'))
    for (x, y) in ((24, 36), (40, 30), (46, 44)):
        R.polygon(cv, R.leaf_points(x, y, 8, 4, -1.0), R.hexc('#b6ee7a'))
    return R.outline(cv, 1.3, OUT)


def signpost():
    cv = R.Canvas(T, T)
    R.rrect(cv, 29, 24, 35, 64, 1, R.hexc('#7a4a22'))
    R.polygon(cv, [(10, 14), (48, 14), (58, 24), (48, 34), (10, 34)], R.Linear(0, 14, 0, 34, [(0, R.hexc('#e0a868')), (1, R.hexc('#a06a34'))]))
    R.polygon(cv, [(20, 21), (36, 21), (36, 17), (44, 24), (36, 31), (36, 27), (20, 27)], R.hexc('#5a3518'))
    return R.outline(cv, 1.3, OUT)


def build(out_dir, levels_dir):
    makers = {
        'ground_top_left': lambda: ground('left'), 'ground_top_mid': lambda: ground('mid'),
        'ground_top_right': lambda: ground('right'), 'dirt_fill': lambda: dirt(1),
        'stone_wall': stone, 'wood_plank': planks, 'metal_block': metal,
        'slope_fill': lambda: dirt(2, 0.05), 'grass_edge': grass_edge, 'spikes': spikes,
        'platform_left': lambda: platform('left'), 'platform_mid': lambda: platform('mid'),
        'platform_right': lambda: platform('right'), 'bamboo_stalk': bamboo_tile,
        'bamboo_top': lambda: bamboo_tile(True), 'lantern': lantern, 'rock': rock, 'bush': bush,
        'ground_top_single': lambda: ground('single'), 'stone_wall_top': lambda: stone(True),
        'wood_plank_thin': lambda: planks(True), 'metal_top': lambda: metal(True),
        'signpost': signpost, 'flowers': lambda: bush(True),
    }
    sh = Sheet('tiles', pad=PAD, extrude=PAD)
    place = {}
    for tid, name, _, _, _ in TILES:
        sh.add(name, makers[name](), (0.0, 0.0))
        place[tid] = (PAD + (tid % COLS) * CELL, PAD + (tid // COLS) * CELL)
    rows = (len(TILES) + COLS - 1) // COLS
    sheet_w, sheet_h = COLS * CELL, rows * CELL
    sh.save(out_dir, fixed_layout=(sheet_w, sheet_h, place))

    tiles = []
    for tid, name, surface, collide, desc in TILES:
        props = [{"name": "collide", "type": "bool", "value": collide},
                 {"name": "name", "type": "string", "value": name},
                 {"name": "surface", "type": "string", "value": surface}]
        if name == 'spikes':
            props.append({"name": "hazard", "type": "string", "value": "Trap2"})
        x, y = place[tid]
        tiles.append({"id": tid, "x": x, "y": y, "width": T, "height": T, "properties": props})
    tsj = {"type": "tileset", "version": "1.10", "tiledversion": "1.10.2", "name": "bamboo_tiles",
           "image": "../sprites/tiles.png", "imagewidth": sheet_w, "imageheight": sheet_h,
           "tilewidth": T, "tileheight": T, "columns": COLS, "tilecount": len(TILES), "margin": PAD,
           "spacing": 2 * PAD,
           "tiles": tiles}
    os.makedirs(levels_dir, exist_ok=True)
    with open(os.path.join(levels_dir, 'bamboo_tiles.tsj'), 'w') as f:
        json.dump(tsj, f, indent=1)
        f.write('\n')
    return sh
