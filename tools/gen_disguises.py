# SPDX-License-Identifier: MIT
"""Disguise and upgrade art (disguises sheet): the ten disguises the ninja can hide as, one frame
each named after its shop item (64x96, pivot at the bottom centre like the ninja's stump), the
four skill icons of the upgrade screen, the node marks (ring, selection, bought, lock) and the two
heads of the shop's ninja portrait (ordinary and pumpkin)."""
import math

import raster as R
from atlas import Sheet
import gen_ninja

OUT = R.hexc('#1b1410')
W, H = 64, 96


def eyes(cv, x0, x1, y, closed=False):
    for ex in (x0, x1):
        if closed:
            R.polyline(cv, [(ex - 3, y), (ex, y + 1.6), (ex + 3, y)], 0.9, OUT)
        else:
            R.ellipse(cv, ex, y, 3.0, 3.8, OUT)
            R.ellipse(cv, ex + 0.5, y + 0.4, 1.7, 2.4, (255, 255, 255))
            R.circle(cv, ex + 0.9, y - 0.7, 0.8, OUT)


def ground(cv, col='#4f9a32'):
    for k in range(7):
        bx = 13 + k * 6.5
        R.polygon(cv, [(bx - 3, 93), (bx + 1 + (k % 2) * 2, 86 - (k % 3) * 2), (bx + 3, 93)], R.hexc(col))


def rock():
    cv = R.Canvas(W, H)
    pts = [(8, 92), (6, 74), (14, 58), (28, 50), (44, 52), (55, 64), (58, 80), (56, 92)]
    R.polygon(cv, [(x + (1.5 if x > 32 else -1.5), y + (1.5 if y > 70 else -1.5)) for x, y in pts], OUT)
    R.polygon(cv, pts, R.Linear(6, 50, 58, 92, [(0, R.hexc('#b8bcc4')), (0.5, R.hexc('#8a909c')), (1, R.hexc('#5a606c'))]))
    R.polygon(cv, [(16, 62), (28, 55), (36, 58), (22, 68)], (255, 255, 255, 0.3))
    R.polyline(cv, [(40, 60), (44, 70), (41, 78)], 1.0, R.hexc('#50545e'))
    R.ellipse(cv, 22, 84, 5, 2.5, R.hexc('#7ea35a'))
    eyes(cv, 26, 36, 74)
    return R.outline(cv, 1.0, OUT)


def bush():
    cv = R.Canvas(W, H)
    blobs = [(18, 76, 14), (46, 76, 14), (32, 64, 17), (22, 60, 11), (44, 60, 11), (32, 84, 14)]
    for x, y, r in blobs:
        R.circle(cv, x, y, r + 1.5, OUT)
    for x, y, r in blobs:
        R.circle(cv, x, y, r, R.Radial(x - r * 0.3, y - r * 0.4, r * 1.4, [(0, R.hexc('#8fd65a')), (1, R.hexc('#2f7a2a'))]))
    for x, y in ((20, 58), (40, 55), (50, 72), (14, 80)):
        R.circle(cv, x, y, 2.2, R.hexc('#e05a6a'))
    eyes(cv, 27, 37, 72)
    return R.outline(cv, 1.0, OUT)


def barrel():
    cv = R.Canvas(W, H)
    R.rrect(cv, 11.5, 38.5, 52.5, 93.5, 10, OUT)
    R.rrect(cv, 13, 40, 51, 92, 9, R.Linear(13, 0, 51, 0, [(0, R.hexc('#6b3d1f')), (0.35, R.hexc('#b9753e')), (1, R.hexc('#5a3218'))]))
    for x in (22, 32, 42):
        R.polyline(cv, [(x, 41), (x, 91)], 0.6, R.hexc('#4a2812'))
    for y in (48, 82):
        R.rrect(cv, 11, y - 3, 53, y + 3, 2, R.Linear(11, 0, 53, 0, [(0, R.hexc('#5c6068')), (0.4, R.hexc('#c4c8d0')), (1, R.hexc('#4a4e56'))]))
    R.ellipse(cv, 32, 40, 19, 4, R.hexc('#d8a060'))
    eyes(cv, 27, 37, 64)
    return R.outline(cv, 1.0, OUT)


def statue():
    cv = R.Canvas(W, H)
    stone = R.Linear(10, 0, 54, 0, [(0, R.hexc('#7c8290')), (0.4, R.hexc('#c9ccd4')), (1, R.hexc('#6a707c'))])
    R.rrect(cv, 10, 80, 54, 93, 2, stone)                 # plinth
    R.ellipse(cv, 32, 66, 16, 16, stone)                  # seated body
    R.circle(cv, 32, 42, 11, stone)                       # head
    R.circle(cv, 22, 34, 4, stone)                        # ears (a stone guardian)
    R.circle(cv, 42, 34, 4, stone)
    R.ellipse(cv, 32, 48, 6, 3.5, R.hexc('#9aa0ac'))      # muzzle
    R.polyline(cv, [(24, 70), (40, 70)], 1.0, R.hexc('#5a606c'))
    R.polyline(cv, [(18, 86), (46, 86)], 0.8, R.hexc('#5a606c'))
    eyes(cv, 27, 37, 41)
    return R.outline(cv, 1.0, OUT)


def lantern():
    cv = R.Canvas(W, H)
    R.rrect(cv, 24, 86, 40, 93, 2, R.hexc('#4a4e56'))     # foot
    R.rrect(cv, 29, 68, 35, 87, 1, R.hexc('#7c8290'))     # post
    R.polygon(cv, [(14, 40), (50, 40), (40, 30), (24, 30)], R.hexc('#5a606c'))  # roof
    R.polygon(cv, [(20, 30), (44, 30), (32, 22)], R.hexc('#6a707c'))
    R.rrect(cv, 18, 40, 46, 68, 4, R.Radial(32, 54, 20, [(0, R.hexc('#fff2a0')), (0.6, R.hexc('#f0a030')), (1, R.hexc('#c0501e'))]))
    for x in (25, 32, 39):
        R.polyline(cv, [(x, 41), (x, 67)], 0.6, R.hexc('#9a3a18'))
    R.circle(cv, 32, 54, 14, (255, 230, 120, 0.18))
    eyes(cv, 27, 37, 52, closed=True)
    return R.outline(cv, 1.0, OUT)


def scarecrow():
    cv = R.Canvas(W, H)
    R.rrect(cv, 30, 44, 34, 93, 1, R.hexc('#7a4a22'))     # pole
    R.rrect(cv, 6, 50, 58, 54, 1, R.hexc('#7a4a22'))      # arms
    R.polygon(cv, [(16, 50), (48, 50), (44, 80), (20, 80)], R.Linear(16, 0, 48, 0, [(0, R.hexc('#2f5a9a')), (1, R.hexc('#5a8ad0'))]))
    R.rrect(cv, 24, 60, 31, 67, 1, R.hexc('#d0a040'))     # patch
    for x in (8, 12, 52, 56):
        R.polyline(cv, [(x, 54), (x + (1 if x < 32 else -1), 60)], 0.8, R.hexc('#e8c860'))
    R.circle(cv, 32, 38, 10, R.hexc('#e8d8a8'))           # sack head
    R.polygon(cv, [(14, 30), (50, 30), (40, 24), (24, 24)], R.hexc('#c89a40'))  # straw hat
    R.polygon(cv, [(24, 24), (40, 24), (32, 12)], R.hexc('#d8aa50'))
    R.polyline(cv, [(27, 44), (30, 45), (33, 44), (36, 45)], 0.7, OUT)
    eyes(cv, 28, 36, 37)
    return R.outline(cv, 1.0, OUT)


def snowman():
    cv = R.Canvas(W, H)
    snow = lambda cx, cy, r: R.Radial(cx - r * 0.35, cy - r * 0.4, r * 1.5, [(0, (255, 255, 255)), (1, R.hexc('#b8cce0'))])
    R.circle(cv, 32, 76, 17, snow(32, 76, 17))
    R.circle(cv, 32, 50, 12, snow(32, 50, 12))
    R.rrect(cv, 20, 56, 44, 60, 2, R.hexc('#d0403a'))     # scarf
    R.rrect(cv, 38, 58, 43, 70, 2, R.hexc('#d0403a'))
    R.polygon(cv, [(32, 51), (42, 53), (32, 54)], R.hexc('#f08a30'))  # carrot
    R.rrect(cv, 22, 36, 42, 39, 1, R.hexc('#2a2a30'))     # hat brim
    R.rrect(cv, 25, 22, 39, 37, 2, R.hexc('#2a2a30'))
    for y in (70, 78, 86):
        R.circle(cv, 32, y, 1.6, OUT)
    eyes(cv, 28, 36, 46)
    return R.outline(cv, 1.0, OUT)


def pumpkin(gold=False):
    cv = R.Canvas(W, H)
    base = ('#ffe27a', '#e0a020', '#9a6a10') if gold else ('#ffb04a', '#e8701e', '#a8420e')
    for dx, rx in ((-12, 12), (12, 12), (0, 14)):
        R.ellipse(cv, 32 + dx, 74, rx + 1.5, 19.5, OUT)
    for dx, rx in ((-12, 12), (12, 12), (0, 14)):
        R.ellipse(cv, 32 + dx, 74, rx, 18, R.Radial(32 + dx - 4, 66, 24, [(0, R.hexc(base[0])), (0.6, R.hexc(base[1])), (1, R.hexc(base[2]))]))
    R.capsule(cv, 32, 56, 35, 46, 2.6, R.hexc('#4f7a2a'))  # stem
    R.polygon(cv, [(35, 50), (46, 44), (40, 54)], R.hexc('#6aa83a'))
    R.polygon(cv, [(22, 70), (28, 64), (30, 72)], R.hexc('#3a1a08'))   # carved face
    R.polygon(cv, [(42, 70), (36, 64), (34, 72)], R.hexc('#3a1a08'))
    R.polygon(cv, [(20, 78), (26, 84), (32, 80), (38, 84), (44, 78), (32, 88)], R.hexc('#3a1a08'))
    if gold:
        for (x, y) in ((16, 60), (50, 64), (44, 88)):
            R.polygon(cv, R.star_points(x, y, 4, 1.5, 4), (255, 255, 255, 0.9))
    return R.outline(cv, 1.0, OUT)


# ---- upgrade screen: skill icons and node marks (64x64) ----

def icon_shuriken():
    cv = R.Canvas(64, 64)
    R.polygon(cv, R.star_points(32, 32, 27, 9, 4, rot=math.pi / 4), OUT)
    R.polygon(cv, R.star_points(32, 32, 25, 8, 4, rot=math.pi / 4), R.Linear(8, 8, 56, 56, [(0, R.hexc('#e8ecf4')), (1, R.hexc('#6a707c'))]))
    R.circle(cv, 32, 32, 5, OUT)
    return cv


def icon_heart():
    cv = R.Canvas(64, 64)
    pts = [(32 + 16 * math.sin(t) ** 3 * 1.7, 30 - (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)) * 1.6)
           for t in [k * 2 * math.pi / 64 for k in range(64)]]
    R.polygon(cv, pts, R.Radial(24, 20, 40, [(0, R.hexc('#ff8a8a')), (1, R.hexc('#c0202a'))]))
    R.ellipse(cv, 22, 20, 5, 3, (255, 255, 255, 0.5), angle=-0.6)
    return R.outline(cv, 1.5, OUT)


def icon_disguise():
    stump = gen_ninja.build_stump(0)
    return R.resize(stump, 42, 63)


def icon_dash():
    cv = R.Canvas(64, 64)
    for k, y in enumerate((20, 32, 44)):
        R.capsule(cv, 8 + k * 4, y, 34, y, 3.2, (120, 200, 255, 0.9 - k * 0.2))
    R.polygon(cv, [(30, 12), (58, 32), (30, 52), (38, 32)], R.Linear(30, 0, 58, 0, [(0, R.hexc('#ffe27a')), (1, R.hexc('#f08a30'))]))
    return R.outline(cv, 1.5, OUT)


def node_ring():
    cv = R.Canvas(96, 96)
    R.circle(cv, 48, 48, 44, OUT)
    R.circle(cv, 48, 48, 41, R.Radial(40, 36, 60, [(0, R.hexc('#fff4d8')), (1, R.hexc('#c8a878'))]))
    R.ring(cv, 48, 48, 37, 2.5, R.hexc('#8a6a40'))
    return cv


def node_selected():
    cv = R.Canvas(120, 120)
    R.ring(cv, 60, 60, 54, 6, R.hexc('#ffe27a'))
    R.ring(cv, 60, 60, 47, 2, (255, 255, 255, 0.8))
    return cv


def node_bought():
    cv = R.Canvas(96, 96)
    R.ring(cv, 48, 48, 42, 5, R.hexc('#f0b020'))
    R.circle(cv, 74, 74, 14, OUT)
    R.circle(cv, 74, 74, 12, R.hexc('#3aa84a'))
    R.polyline(cv, [(67, 74), (72, 80), (81, 68)], 2.2, (255, 255, 255))
    return cv


def node_lock():
    cv = R.Canvas(96, 96)
    R.circle(cv, 48, 48, 41, (20, 16, 24, 0.45))
    lock = R.Canvas(96, 96)
    R.ring(lock, 66, 62, 8, 3.5, R.hexc('#b8bcc4'))
    R.rrect(lock, 54, 62, 78, 82, 4, R.Linear(54, 0, 78, 0, [(0, R.hexc('#e0b040')), (1, R.hexc('#a07010'))]))
    R.circle(lock, 66, 71, 2.5, OUT)
    cv.blit(R.outline(lock, 1.0, OUT), 0, 0)
    return cv


def shield_badge():
    cv = R.Canvas(96, 96)
    pts = [(48, 6), (86, 18), (82, 56), (48, 90), (14, 56), (10, 18)]
    R.polygon(cv, pts, R.Linear(10, 6, 86, 90, [(0, R.hexc('#9ad8ff')), (1, R.hexc('#2a6ac0'))]))
    R.polygon(cv, R.star_points(48, 44, 18, 7, 5, rot=-math.pi / 2), R.hexc('#ffe27a'))
    return R.outline(cv, 2.0, OUT)


# ---- shop portrait heads (64x64) ----

def head_ninja():
    cv = R.Canvas(64, 64)
    R.circle(cv, 32, 34, 24, R.Radial(26, 24, 36, [(0, R.hexc('#4a4e6a')), (1, R.hexc('#1a1c2a'))]))
    R.rrect(cv, 12, 28, 52, 40, 5, R.hexc('#f2d2b0'))
    R.rrect(cv, 8, 22, 56, 27, 2, R.hexc('#d0403a'))
    R.polygon(cv, [(54, 22), (63, 16), (60, 28)], R.hexc('#d0403a'))
    eyes(cv, 24, 40, 34)
    return R.outline(cv, 1.2, OUT)


def head_pumpkin():
    cv = R.Canvas(64, 64)
    for dx, rx in ((-10, 11), (10, 11), (0, 13)):
        R.ellipse(cv, 32 + dx, 36, rx, 20, R.Radial(28 + dx, 28, 24, [(0, R.hexc('#ffb04a')), (1, R.hexc('#c0520e'))]))
    R.capsule(cv, 32, 16, 35, 6, 2.4, R.hexc('#4f7a2a'))
    R.polygon(cv, [(20, 32), (26, 26), (28, 34)], R.hexc('#3a1a08'))
    R.polygon(cv, [(44, 32), (38, 26), (36, 34)], R.hexc('#3a1a08'))
    R.polygon(cv, [(18, 42), (24, 48), (32, 44), (40, 48), (46, 42), (32, 52)], R.hexc('#3a1a08'))
    return R.outline(cv, 1.2, OUT)


# The shop's items: storage key (= frame name), shown name, coin price, special mark.
DISGUISES = [
    ('bienhinh_goccay', 'Bamboo stump', 0, ''),
    ('bienhinh_da', 'Rock', 150, ''),
    ('bienhinh_bui', 'Bush', 250, ''),
    ('bienhinh_thung', 'Barrel', 350, ''),
    ('bienhinh_den', 'Stone lantern', 500, ''),
    ('bienhinh_tuong', 'Guardian statue', 650, ''),
    ('bienhinh_bunhin', 'Scarecrow', 800, ''),
    ('bienhinh_nguoituyet', 'Snowman', 1000, ''),
    ('bienhinh_bingo', 'Pumpkin', 1200, ''),
    ('bienhinh_bingo2', 'Golden pumpkin', 0, 'Gift'),
]


def build(out_dir):
    sh = Sheet('disguises', ppu=64)
    draw = {'bienhinh_goccay': lambda: gen_ninja.build_stump(0), 'bienhinh_da': rock, 'bienhinh_bui': bush,
            'bienhinh_thung': barrel, 'bienhinh_den': lantern, 'bienhinh_tuong': statue, 'bienhinh_bunhin': scarecrow,
            'bienhinh_nguoituyet': snowman, 'bienhinh_bingo': pumpkin, 'bienhinh_bingo2': lambda: pumpkin(True)}
    for key, _, _, _ in DISGUISES:
        sh.add(key, draw[key]())
    c = (0.5, 0.5)
    for name, fn in (('icon_shuriken', icon_shuriken), ('icon_heart', icon_heart), ('icon_disguise', icon_disguise),
                     ('icon_dash', icon_dash), ('node_ring', node_ring), ('node_selected', node_selected),
                     ('node_bought', node_bought), ('node_lock', node_lock), ('shield_badge', shield_badge),
                     ('head_ninja', head_ninja), ('head_pumpkin', head_pumpkin)):
        sh.add(name, fn(), pivot=c)
    return sh.save(out_dir)


if __name__ == '__main__':
    import os
    build(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'content', 'sprites'))
