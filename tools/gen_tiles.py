# SPDX-License-Identifier: MIT
"""The 64x64 level tiles of every theme and their Tiled tilesets.

bamboo: tiles.png/json and bamboo_tiles.tsj; forest, mountain, snow: tiles_<theme>.png/json and
<theme>_tiles.tsj. Every theme has the same tile ids, names, surfaces and sheet layout (a level
changes theme by naming another tileset); only the art differs."""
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

# Colours of a theme's ground, stone and wood ("top" is what covers the ground: grass or snow).
BAMBOO = dict(dirt=DIRT, dirt_d=DIRT_D, pebble=R.hexc('#b08a63'), grass=GRASS, grass_l=GRASS_L, grass_d=GRASS_D,
              top='grass', stone_base=R.hexc('#4b505c'), stone=R.hexc('#9aa1ad'),
              wood_l=R.hexc('#f0b66e'), wood=R.hexc('#c98544'), wood_d=R.hexc('#7a4a22'),
              plank_l=R.hexc('#d69a5c'), plank_d=R.hexc('#8a5a2b'), plank=R.hexc('#c08040'),
              plank_gap=R.hexc('#5a3518'), plank_grain=R.hexc('#6b3f1c'))
PALETTES = {
    'bamboo': BAMBOO,
    # dark greens and moss over black earth; mossy stones, dark wood
    'forest': dict(BAMBOO, dirt=R.hexc('#4a3322'), dirt_d=R.hexc('#2c1d13'), pebble=R.hexc('#6f6a4a'),
                   grass=R.hexc('#3f8a36'), grass_l=R.hexc('#79b84a'), grass_d=R.hexc('#1f4f22'),
                   stone_base=R.hexc('#2f3a33'), stone=R.hexc('#6f7f70'),
                   wood_l=R.hexc('#b98a58'), wood=R.hexc('#8a5e36'), wood_d=R.hexc('#4e3119'),
                   plank_l=R.hexc('#a8784a'), plank_d=R.hexc('#5e3c1e'), plank=R.hexc('#8a5e36'),
                   plank_gap=R.hexc('#2e1c0d'), plank_grain=R.hexc('#4a2e16')),
    # grey rock under thin alpine grass; granite blocks, weathered grey wood
    'mountain': dict(BAMBOO, dirt=R.hexc('#6e6a66'), dirt_d=R.hexc('#45423f'), pebble=R.hexc('#a7a39c'),
                     grass=R.hexc('#86a34e'), grass_l=R.hexc('#bcd27a'), grass_d=R.hexc('#55702e'),
                     stone_base=R.hexc('#3a3d42'), stone=R.hexc('#8c8f94'),
                     wood_l=R.hexc('#c2ab8c'), wood=R.hexc('#94785a'), wood_d=R.hexc('#5a4632'),
                     plank_l=R.hexc('#b59c7c'), plank_d=R.hexc('#6e5a44'), plank=R.hexc('#94785a'),
                     plank_gap=R.hexc('#3a2e22'), plank_grain=R.hexc('#5a4632')),
    # white snow on frozen earth; ice blocks, frosty wood
    'snow': dict(BAMBOO, dirt=R.hexc('#5d4d4a'), dirt_d=R.hexc('#3a302f'), pebble=R.hexc('#b9c6d6'),
                 grass=R.hexc('#e8f1fa'), grass_l=R.hexc('#ffffff'), grass_d=R.hexc('#a9c2dc'), top='snow',
                 stone_base=R.hexc('#5b8fb8'), stone=R.hexc('#bfe3f5'),
                 wood_l=R.hexc('#c79a6c'), wood=R.hexc('#9a6c44'), wood_d=R.hexc('#5e3f24'),
                 plank_l=R.hexc('#b88e64'), plank_d=R.hexc('#6e4a2c'), plank=R.hexc('#9a6c44'),
                 plank_gap=R.hexc('#3a2816'), plank_grain=R.hexc('#5e3f24')),
    # the Orochi fortress: scorched red grass on dark volcanic earth, dark stone, red lacquered wood
    'fortress': dict(BAMBOO, dirt=R.hexc('#4a2a26'), dirt_d=R.hexc('#2a1614'), pebble=R.hexc('#7a5a50'),
                     grass=R.hexc('#9a3a28'), grass_l=R.hexc('#d0683c'), grass_d=R.hexc('#5a1f18'),
                     stone_base=R.hexc('#2a2228'), stone=R.hexc('#6a5a60'),
                     wood_l=R.hexc('#c0503a'), wood=R.hexc('#8a2a20'), wood_d=R.hexc('#4a1410'),
                     plank_l=R.hexc('#b04a34'), plank_d=R.hexc('#5a1a12'), plank=R.hexc('#8a2a20'),
                     plank_gap=R.hexc('#2a0a08'), plank_grain=R.hexc('#4a1410')),
}
# The decorations a theme borrows from another (the fortress's rocks and lanterns are the mountain's).
DECOR_THEME = {'fortress': 'mountain'}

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


def dirt(seed=1, dark=0.0, pal=BAMBOO):
    cv = R.Canvas(T, T)
    for y in range(T):
        c = R.mix(R.shade(pal['dirt'], -dark), R.shade(pal['dirt_d'], -dark), 0.15 + 0.2 * math.sin(y / 64 * 2 * math.pi) ** 2)
        cv.fill_row(y, 0, T, c)
    rnd = random.Random(seed)
    for _ in range(9):
        x, y = rnd.uniform(0, T), rnd.uniform(0, T)
        rx, ry = rnd.uniform(3, 6), rnd.uniform(2, 4)
        col = R.shade(pal['pebble'], rnd.uniform(-0.2, 0.1) - dark)
        for ox in (-T, 0, T):
            for oy in (-T, 0, T):
                R.ellipse(cv, x + ox, y + oy + 0.8, rx, ry, R.shade(pal['dirt_d'], -0.3))
                R.ellipse(cv, x + ox, y + oy, rx, ry, col)
                R.ellipse(cv, x + ox - rx * 0.3, y + oy - ry * 0.4, rx * 0.4, ry * 0.3, (255, 255, 255, 0.3))
    for _ in range(40):
        x, y = rnd.randrange(T), rnd.randrange(T)
        cv.blend(x, y, R.shade(pal['dirt_d'], -0.3), 0.6)
    return cv


def snow_top(cv, left=False, right=False, band=18):
    """A soft snow cover: a white drift with a wavy blue-shaded lower edge and a few sparkles."""
    def edge(x):
        return band + 3.0 * math.sin(x / T * 2 * math.pi * 2 + 0.5) + 1.2 * math.sin(x / T * 2 * math.pi * 5)
    pts = [(x, edge(x)) for x in range(0, T + 1, 2)]
    poly = [(0, 2)] + pts + [(T, 2)]
    if left:
        poly = [(5, 3)] + [(max(5.0, x), y) for x, y in pts] + [(T, 2)]
    if right:
        poly = [(p[0] if p[0] <= T - 5 else T - 5, p[1]) for p in poly]
    R.polygon(cv, [(x, y + 2.5) for x, y in poly], R.hexc('#7f9fc4'))
    R.polygon(cv, poly, R.Linear(0, 2, 0, band + 4, [(0, (255, 255, 255)), (0.6, R.hexc('#eef5fc')), (1, R.hexc('#c4d8ee'))]))
    R.capsule(cv, 3 if not left else 9, 5, T - 3 if not right else T - 9, 5, 1.2, (255, 255, 255, 0.8))
    rnd = random.Random(4)
    for _ in range(6):
        x, y = rnd.uniform(8, T - 8), rnd.uniform(6, band - 2)
        R.circle(cv, x, y, 0.9, R.hexc('#a9d4ff'))


def grass_top(cv, left=False, right=False, band=18, alpha_below=False, pal=BAMBOO):
    if pal['top'] == 'snow':
        snow_top(cv, left, right, band)
        return
    grass, grass_l, grass_d = pal['grass'], pal['grass_l'], pal['grass_d']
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
    R.polygon(cv, [(x, y + 2) for x, y in poly], R.with_alpha(grass_d, 1.0))
    R.polygon(cv, poly, R.Linear(0, 4, 0, band + 4, [(0, grass_l), (0.5, grass), (1, grass_d)]))
    # blades sticking up
    for k in range(14):
        x = k * T / 14 + 2
        if (left and x < 8) or (right and x > T - 8):
            continue
        hgt = 5 + (k * 7 % 5)
        R.polygon(cv, [(x - 2.2, 6), (x + (k % 3) - 1, 6 - hgt), (x + 2.2, 6)], grass_l if k % 2 else grass)
    R.capsule(cv, 2 if not left else 10, 6.5, T - 2 if not right else T - 10, 6.5, 1.0, (255, 255, 255, 0.35))


def ground(kind, pal=BAMBOO):
    cv = dirt(1, pal=pal)
    if kind in ('left', 'single'):
        for y in range(T):
            for x in range(6):
                cv.buf[(y * T + x) * 4 + 3] = 0
        R.rrect(cv, 4, 0, 10, T, 0, pal['dirt_d'])
    if kind in ('right', 'single'):
        for y in range(T):
            for x in range(T - 6, T):
                cv.buf[(y * T + x) * 4 + 3] = 0
        R.rrect(cv, T - 10, 0, T - 4, T, 0, pal['dirt_d'])
    # transparent sky above the grass line
    for y in range(4):
        cv.fill_row(y, 0, T, (0, 0, 0, 0))
        for x in range(T):
            cv.buf[(y * T + x) * 4 + 3] = 0
    grass_top(cv, left=kind in ('left', 'single'), right=kind in ('right', 'single'), pal=pal)
    end = pal['grass'] if pal['top'] == 'grass' else R.hexc('#f4f8fc')
    end_l = pal['grass_l'] if pal['top'] == 'grass' else (255, 255, 255)
    if kind in ('left', 'single'):
        R.circle(cv, 8, 12, 7, end)
        R.circle(cv, 7, 10, 3, end_l)
    if kind in ('right', 'single'):
        R.circle(cv, T - 8, 12, 7, end)
        R.circle(cv, T - 9, 10, 3, end_l)
    return cv


def stone(top=False, pal=BAMBOO):
    cv = R.Canvas(T, T, pal['stone_base'])
    rnd = random.Random(5)
    rows = [(0, 16), (16, 32), (32, 48), (48, 64)]
    ice = pal['top'] == 'snow'
    for r, (y0, y1) in enumerate(rows):
        off = 0 if r % 2 == 0 else 16
        for k in range(-1, 3):
            x0 = k * 32 + off
            c = R.shade(pal['stone'], rnd.uniform(-0.12, 0.08))
            R.rrect(cv, x0 + 1.5, y0 + 1.5, x0 + 31, y1 - 1, 3, R.Linear(0, y0, 0, y1, [(0, R.shade(c, 0.25)), (1, R.shade(c, -0.2))]))
            R.capsule(cv, x0 + 5, y0 + 3.5, x0 + 26, y0 + 3.5, 0.8, (255, 255, 255, 0.35))
            if ice:  # a diagonal glint across every ice block
                R.polygon(cv, [(x0 + 6, y1 - 2), (x0 + 14, y0 + 2), (x0 + 18, y0 + 2), (x0 + 10, y1 - 2)], (255, 255, 255, 0.35))
    if top and ice:
        R.rrect(cv, -2, -2, T + 2, 9, 4, R.Linear(0, 0, 0, 9, [(0, (255, 255, 255)), (1, R.hexc('#d5e5f4'))]))
        for k in range(6):
            R.ellipse(cv, 6 + k * 11, 9, 5, 2.5 + k % 2 * 1.5, R.hexc('#e8f1fa'))
        for k in range(4):  # icicles under the cap
            x = 9 + k * 15
            R.polygon(cv, [(x - 2.5, 10), (x, 20 + (k % 2) * 6), (x + 2.5, 10)], R.hexc('#dff3ff', 0.9))
    elif top:
        R.rrect(cv, -2, -2, T + 2, 10, 4, R.Linear(0, 0, 0, 10, [(0, pal['grass_l']), (1, pal['grass_d'])]))
        for k in range(6):
            R.ellipse(cv, 6 + k * 11, 10, 4, 3 + k % 2 * 2, pal['grass_d'])
    return cv


def planks(thin=False, pal=BAMBOO):
    if thin:
        cv = R.Canvas(T, T)
        R.rrect(cv, 0, 2, T, 20, 2, R.Linear(0, 2, 0, 20, [(0, pal['plank_l']), (1, pal['plank_d'])]))
        R.capsule(cv, 4, 8, 60, 8, 0.7, R.with_alpha(pal['plank_grain'], 0.6))
        R.circle(cv, 8, 11, 1.6, R.hexc('#3b2a22'))
        R.circle(cv, 56, 11, 1.6, R.hexc('#3b2a22'))
        R.polygon(cv, [(10, 20), (18, 20), (14, 36)], pal['plank_grain'])
        R.polygon(cv, [(46, 20), (54, 20), (50, 36)], pal['plank_grain'])
        if pal['top'] == 'snow':
            snow_cap(cv, 0, T, 3)
        return cv
    cv = R.Canvas(T, T, pal['plank_gap'])
    for r in range(4):
        y0 = r * 16
        c = R.shade(pal['plank'], (r % 2) * -0.08)
        R.rrect(cv, 0.5, y0 + 1, T - 0.5, y0 + 15.5, 2, R.Linear(0, y0, 0, y0 + 16, [(0, R.shade(c, 0.2)), (1, R.shade(c, -0.2))]))
        for g in range(2):
            gy = y0 + 5 + g * 5
            R.polyline(cv, [(3, gy), (20, gy + 1), (40, gy - 1), (61, gy)], 0.5, R.with_alpha(pal['wood_d'], 0.7))
        R.circle(cv, 5, y0 + 8, 1.5, R.hexc('#3b2a22'))
        R.circle(cv, T - 5, y0 + 8, 1.5, R.hexc('#3b2a22'))
    return cv


def snow_cap(cv, x0, x1, y, depth=5):
    """A thin rounded layer of snow lying on a surface whose top is at y."""
    pts = [(x, y - depth * (0.7 + 0.3 * math.sin(x * 0.37))) for x in range(int(x0), int(x1) + 1, 4)]
    R.polygon(cv, [(x0, y + 1.5)] + pts + [(x1, y + 1.5)], R.Linear(0, y - depth, 0, y + 1, [(0, (255, 255, 255)), (1, R.hexc('#cfe0f1'))]))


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


def grass_edge(pal=BAMBOO):
    cv = R.Canvas(T, T)
    grass_top(cv, band=16, pal=pal)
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


def platform(part, pal=BAMBOO):
    cv = R.Canvas(T, T)
    x0 = 6 if part == 'left' else 0
    x1 = T - 6 if part == 'right' else T
    rad = 8 if part != 'mid' else 0
    R.rrect(cv, x0 - 1.5, 4.5, x1 + 1.5, 27.5, rad + 1.5 if rad else 0, OUT)
    R.rrect(cv, x0, 6, x1, 26, rad, R.Linear(0, 6, 0, 26, [(0, pal['wood_l']), (0.5, pal['wood']), (1, pal['wood_d'])]))
    R.polyline(cv, [(x0 + 2, 14), (32, 15), (x1 - 2, 13)], 0.6, R.with_alpha(pal['wood_d'], 0.7))
    R.capsule(cv, x0 + 3, 8.5, x1 - 3, 8.5, 0.9, (255, 255, 255, 0.4))
    # iron bands
    for bx in ((16, 48) if part == 'mid' else ((22,) if part == 'left' else (42,))):
        R.rrect(cv, bx - 3, 5, bx + 3, 27, 1, R.Linear(bx - 3, 0, bx + 3, 0, [(0, R.hexc('#c9d1dd')), (1, R.hexc('#4b5260'))]))
        R.circle(cv, bx, 16, 1.5, R.hexc('#2f3540'))
    if pal['top'] == 'snow':
        snow_cap(cv, x0 + (3 if part == 'left' else 0), x1 - (3 if part == 'right' else 0), 6.5, 4)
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




# ---- decoration of the other themes (same tile names and places as the bamboo ones) ----

def trunk(cv, x, y0, y1, w, c_dark, c_mid, c_light, seed, stripes=True):
    g = R.Linear(x - w / 2, 0, x + w / 2, 0, [(0, c_dark), (0.35, c_light), (0.65, c_mid), (1, c_dark)])
    R.rrect(cv, x - w / 2, y0, x + w / 2, y1, 0, g)
    if stripes:  # bark furrows, periodic over the tile so that trunks stack seamlessly
        rnd = random.Random(seed)
        for k in range(5):
            bx = x - w / 2 + 3 + k * (w - 6) / 4
            ph = rnd.uniform(0, 6.28)
            pts = [(bx + 1.2 * math.sin(yy / T * 2 * math.pi * 2 + ph), yy) for yy in range(0, T + 1, 4)]
            R.polyline(cv, pts, 0.7, R.with_alpha(R.shade(c_dark, -0.35), 0.7))


def canopy(cv, blobs, light, mid, dark):
    for (x, y, r) in blobs:
        R.circle(cv, x, y + 2, r, dark)
    for (x, y, r) in blobs:
        R.circle(cv, x, y, r, R.Radial(x - r * 0.35, y - r * 0.4, r * 1.5, [(0, light), (0.55, mid), (1, dark)]))


def pine_tiers(cv, x, y_top, y_bot, w, col, col_d, snow=False):
    """Three stacked fir tiers from y_top down to y_bot, w wide at the bottom."""
    n = 3
    for k in range(n):
        t0 = y_top + (y_bot - y_top) * k / n * 0.8
        t1 = y_top + (y_bot - y_top) * (k + 1) / n
        hw = w / 2 * (0.45 + 0.55 * (k + 1) / n)
        R.polygon(cv, [(x - hw - 1, t1 + 1), (x, t0 - 1), (x + hw + 1, t1 + 1)], col_d)
        R.polygon(cv, [(x - hw, t1), (x, t0), (x + hw, t1)], R.Linear(x - hw, 0, x + hw, 0, [(0, R.shade(col, 0.15)), (1, col_d)]))
        if snow:
            R.polygon(cv, [(x - hw * 0.75, t1 - (t1 - t0) * 0.25), (x, t0), (x + hw * 0.8, t1 - (t1 - t0) * 0.3),
                           (x + hw * 0.3, t1 - (t1 - t0) * 0.4), (x - hw * 0.2, t1 - (t1 - t0) * 0.32)],
                      R.Linear(0, t0, 0, t1, [(0, (255, 255, 255)), (1, R.hexc('#cfe0f1'))]))


TRUNKS = {  # dark, mid, light bark and width in pixels
    'forest': (R.hexc('#2e1f14'), R.hexc('#5a3d26'), R.hexc('#7f5a3a'), 24),
    'mountain': (R.hexc('#3a2418'), R.hexc('#7a4a2e'), R.hexc('#a0684a'), 14),
    'snow': (R.hexc('#3a2a22'), R.hexc('#6a4a3a'), R.hexc('#8a6a58'), 14),
}


def tree_tile(theme, top=False):
    cv = R.Canvas(T, T)
    dark, mid, light, w = TRUNKS[theme]
    if theme == 'forest':
        trunk(cv, 32, 20 if top else 0, T, w, dark, mid, light, 7)
        if top:
            canopy(cv, [(14, 20, 14), (32, 12, 16), (50, 20, 14), (24, 30, 12), (42, 30, 12)],
                   R.hexc('#5fa048'), R.hexc('#2f6a2c'), R.hexc('#173d1a'))
        else:  # moss creeping up the bark and a hanging ivy leaf
            R.ellipse(cv, 24, 50, 5, 9, R.hexc('#4f8a3a', 0.8))
            R.polygon(cv, R.leaf_points(44, 22, 12, 7, 1.1), R.hexc('#3f7a30'))
        return R.outline(cv, 1.0, OUT) if top else cv
    trunk(cv, 32, 30 if top else 0, T, w, dark, mid, light, 8, stripes=False)
    snow = theme == 'snow'
    if top:
        pine_tiers(cv, 32, 2, 58, 54, R.hexc('#2f6a44') if not snow else R.hexc('#2a5a44'), R.hexc('#163a26'), snow)
        return R.outline(cv, 1.0, OUT)
    # fir branches sticking out of the stalk, offset so that stacked tiles alternate
    for (y, side) in ((14, -1), (44, 1)):
        R.polygon(cv, [(32, y - 4), (32 + side * 22, y + 6), (32, y + 5)], R.hexc('#1f4a30'))
        if snow:
            R.polygon(cv, [(32, y - 5), (32 + side * 20, y + 4), (32, y)], (255, 255, 255))
    return cv


def hanging_vine():
    """Forest lantern place: moss and ivy hanging from above, with a glowing mushroom-lamp."""
    cv = R.Canvas(T, T)
    for k, x in enumerate((22, 32, 42)):
        ln = 40 + (k % 2) * 14
        R.polyline(cv, [(x, 0), (x + 3, ln * 0.4), (x - 2, ln * 0.8), (x + 1, ln)], 1.2, R.hexc('#2f5a24'))
        for j in range(4):
            y = 8 + j * ln / 4
            R.polygon(cv, R.leaf_points(x, y, 9, 5, 0.9 if j % 2 else 2.3), R.hexc('#4f8f36' if j % 2 else '#3a7a2c'))
    R.ellipse(cv, 32, 52, 9, 5, R.Radial(32, 50, 14, [(0, R.hexc('#f6ffb0')), (0.6, R.hexc('#b8e04a')), (1, R.hexc('#4f8a2a'))]))
    R.circle(cv, 32, 52, 14, (220, 255, 150, 0.18))
    return R.outline(cv, 1.0, OUT)


def iron_lantern():
    """Mountain lantern place: a hanging iron lantern with a warm flame."""
    cv = R.Canvas(T, T)
    R.capsule(cv, 32, 0, 32, 14, 1.0, OUT)
    R.polygon(cv, [(20, 22), (32, 12), (44, 22)], R.hexc('#2a2d33'))
    R.rrect(cv, 23, 22, 41, 46, 2, R.Radial(32, 34, 16, [(0, R.hexc('#fff1b8')), (0.5, R.hexc('#ffb347')), (1, R.hexc('#a0461a'))]))
    for x in (23, 32, 41):
        R.rrect(cv, x - 1.2, 22, x + 1.2, 46, 0, R.hexc('#2a2d33'))
    R.rrect(cv, 20, 45, 44, 50, 1.5, R.hexc('#2a2d33'))
    return R.outline(cv, 1.0, OUT)


def icicles():
    """Snow lantern place: icicles hanging from the tile above."""
    cv = R.Canvas(T, T)
    R.rrect(cv, 0, 0, T, 6, 2, R.Linear(0, 0, 0, 6, [(0, (255, 255, 255)), (1, R.hexc('#cfe0f1'))]))
    for k, (x, ln) in enumerate(((8, 30), (18, 46), (29, 24), (39, 54), (50, 34), (58, 20))):
        R.polygon(cv, [(x - 4, 4), (x, 4 + ln), (x + 4, 4)], R.Linear(x - 4, 0, x + 4, 0, [(0, R.hexc('#e8f7ff', 0.95)), (0.5, R.hexc('#a9dcf5', 0.9)), (1, R.hexc('#6fb0d8', 0.9))]))
        R.capsule(cv, x - 1.2, 7, x - 0.3, 4 + ln * 0.7, 0.6, (255, 255, 255, 0.7))
    return R.outline(cv, 0.8, R.hexc('#3b6a8a'))


def theme_rock(theme):
    cv = R.Canvas(T, T)
    pts = [(6, 62), (4, 48), (14, 34), (30, 28), (46, 31), (58, 44), (60, 62)]
    base = {'forest': ('#8a9482', '#3f4a3c'), 'mountain': ('#b5b3ae', '#55524e'), 'snow': ('#aeb8c4', '#4e5866')}[theme]
    R.polygon(cv, pts, R.Linear(0, 28, 40, 62, [(0, R.hexc(base[0])), (1, R.hexc(base[1]))]))
    R.polygon(cv, [(14, 36), (30, 30), (40, 33), (24, 42)], (255, 255, 255, 0.3))
    if theme == 'forest':  # thick moss
        R.ellipse(cv, 30, 33, 20, 7, R.hexc('#3f8a36'))
        R.ellipse(cv, 26, 31, 8, 3, R.hexc('#79b84a'))
        R.ellipse(cv, 50, 50, 6, 8, R.hexc('#3f8a36', 0.9))
    elif theme == 'mountain':  # a crack and lichen spots
        R.polyline(cv, [(36, 31), (33, 42), (38, 50), (35, 61)], 0.9, R.hexc('#3a3835'))
        for (x, y) in ((18, 46), (48, 40), (26, 55)):
            R.circle(cv, x, y, 2.4, R.hexc('#c8c47a', 0.8))
    else:
        R.polygon(cv, [(12, 37), (22, 30), (32, 27), (46, 30), (54, 39), (40, 37), (28, 38)], (255, 255, 255))
    return R.outline(cv, 1.3, OUT)


def theme_bush(theme):
    cv = R.Canvas(T, T)
    if theme == 'forest':  # a fern: arching fronds of small leaflets
        for k, a in enumerate((-2.6, -2.1, -1.6, -1.1, -0.6)):
            ln = 30 + (k % 2) * 6
            ex, ey = 32 + math.cos(a) * ln, 62 + math.sin(a) * ln
            R.polyline(cv, [(32, 62), ((32 + ex) / 2, (62 + ey) / 2 - 4), (ex, ey)], 1.0, R.hexc('#2f6a2c'))
            for j in range(1, 6):
                t = j / 6
                px, py = 32 + (ex - 32) * t, 62 + (ey - 62) * t - 4 * math.sin(math.pi * t)
                for s in (-1, 1):
                    R.polygon(cv, R.leaf_points(px, py, 8 * (1.1 - t * 0.6), 3.5, a + s * 1.2), R.hexc('#4f9a3a' if s > 0 else '#3a7f30'))
        return R.outline(cv, 1.0, OUT)
    cols = (('#5f8a4a', '#2f5a2e', '#1f3f22') if theme == 'mountain' else ('#4f7a5a', '#2a5040', '#1a3a2e'))
    for (x, y, r) in ((20, 50, 11), (34, 44, 13), (46, 51, 10), (30, 55, 11)):
        R.circle(cv, x, y, r, R.Radial(x - 3, y - 4, r * 1.6, [(0, R.hexc(cols[0])), (0.6, R.hexc(cols[1])), (1, R.hexc(cols[2]))]))
    R.rrect(cv, 10, 59, 56, 64, 0, R.hexc(cols[2]))
    if theme == 'snow':
        for (x, y, rx) in ((20, 41, 8), (34, 33, 10), (46, 43, 7)):
            R.ellipse(cv, x, y, rx, 3.5, (255, 255, 255))
    return R.outline(cv, 1.3, OUT)


def theme_flowers(theme):
    cv = R.Canvas(T, T)
    if theme == 'forest':  # red-capped mushrooms in moss
        R.ellipse(cv, 32, 61, 26, 4, R.hexc('#3f8a36'))
        for (x, h, r) in ((18, 16, 9), (36, 24, 11), (50, 12, 7)):
            R.rrect(cv, x - 2.5, 62 - h, x + 2.5, 62, 2, R.hexc('#efe6d2'))
            R.ellipse(cv, x, 62 - h, r, r * 0.6, R.Linear(0, 62 - h - r, 0, 62 - h, [(0, R.hexc('#e84a3a')), (1, R.hexc('#9a1f1a'))]))
            for d in (-0.45, 0.1, 0.5):
                R.circle(cv, x + d * r, 62 - h - r * 0.25, 1.3, (255, 255, 255))
        return R.outline(cv, 1.0, OUT)
    blade = ('#86a34e', '#55702e') if theme == 'mountain' else ('#9fb8c8', '#6a8aa0')
    for k in range(9):
        x = 6 + k * 6.5
        R.polygon(cv, [(x - 3, 63), (x + (k % 3 - 1) * 3, 44 + (k % 4) * 4), (x + 3, 63)], R.hexc(blade[k % 2]))
    petal = '#ffffff' if theme == 'mountain' else '#d8ecff'
    centre = '#e0c040' if theme == 'mountain' else '#7fb8e8'
    for (x, y) in ((16, 42), (34, 38), (50, 44)):  # edelweiss / frost flowers: pointed star petals
        R.polygon(cv, R.star_points(x, y, 6, 2.2, 6), R.hexc(petal))
        R.circle(cv, x, y, 1.8, R.hexc(centre))
    if theme == 'snow':
        R.ellipse(cv, 32, 62, 28, 4, (255, 255, 255))
    return R.outline(cv, 1.0, OUT)


def theme_signpost(pal):
    cv = R.Canvas(T, T)
    R.rrect(cv, 29, 24, 35, 64, 1, pal['wood_d'])
    R.polygon(cv, [(10, 14), (48, 14), (58, 24), (48, 34), (10, 34)], R.Linear(0, 14, 0, 34, [(0, pal['plank_l']), (1, pal['plank_d'])]))
    R.polygon(cv, [(20, 21), (36, 21), (36, 17), (44, 24), (36, 31), (36, 27), (20, 27)], pal['plank_gap'])
    if pal['top'] == 'snow':
        snow_cap(cv, 10, 50, 14, 4)
    elif pal is PALETTES['forest']:
        R.ellipse(cv, 14, 33, 6, 3, R.hexc('#3f8a36'))
    return R.outline(cv, 1.3, OUT)


THEMES = ('bamboo', 'forest', 'mountain', 'snow', 'fortress')


def sheet_name(theme):
    return 'tiles' if theme == 'bamboo' else 'tiles_' + theme


def tileset_file(theme):
    return theme + '_tiles.tsj'


def makers_of(theme):
    pal = PALETTES[theme]
    makers = {
        'ground_top_left': lambda: ground('left', pal), 'ground_top_mid': lambda: ground('mid', pal),
        'ground_top_right': lambda: ground('right', pal), 'dirt_fill': lambda: dirt(1, pal=pal),
        'stone_wall': lambda: stone(pal=pal), 'wood_plank': lambda: planks(pal=pal), 'metal_block': metal,
        'slope_fill': lambda: dirt(2, 0.05, pal), 'grass_edge': lambda: grass_edge(pal), 'spikes': spikes,
        'platform_left': lambda: platform('left', pal), 'platform_mid': lambda: platform('mid', pal),
        'platform_right': lambda: platform('right', pal), 'bamboo_stalk': bamboo_tile,
        'bamboo_top': lambda: bamboo_tile(True), 'lantern': lantern, 'rock': rock, 'bush': bush,
        'ground_top_single': lambda: ground('single', pal), 'stone_wall_top': lambda: stone(True, pal),
        'wood_plank_thin': lambda: planks(True, pal), 'metal_top': lambda: metal(True),
        'signpost': signpost, 'flowers': lambda: bush(True),
    }
    if theme != 'bamboo':
        deco = DECOR_THEME.get(theme, theme)
        makers.update({
            'bamboo_stalk': lambda: tree_tile(deco), 'bamboo_top': lambda: tree_tile(deco, True),
            'lantern': {'forest': hanging_vine, 'mountain': iron_lantern, 'snow': icicles}[deco],
            'rock': lambda: theme_rock(deco), 'bush': lambda: theme_bush(deco),
            'flowers': lambda: theme_flowers(deco), 'signpost': lambda: theme_signpost(pal),
        })
    return makers


def build_theme(theme, out_dir, levels_dir):
    makers = makers_of(theme)
    sheet = sheet_name(theme)
    sh = Sheet(sheet, pad=PAD, extrude=PAD)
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
    tsj = {"type": "tileset", "version": "1.10", "tiledversion": "1.10.2", "name": theme + "_tiles",
           "image": "../sprites/%s.png" % sheet, "imagewidth": sheet_w, "imageheight": sheet_h,
           "tilewidth": T, "tileheight": T, "columns": COLS, "tilecount": len(TILES), "margin": PAD,
           "spacing": 2 * PAD,
           "tiles": tiles}
    os.makedirs(levels_dir, exist_ok=True)
    with open(os.path.join(levels_dir, tileset_file(theme)), 'w') as f:
        json.dump(tsj, f, indent=1)
        f.write('\n')
    return sh


def build(out_dir, levels_dir):
    sheets = [build_theme(theme, out_dir, levels_dir) for theme in THEMES]
    return sheets[0]
