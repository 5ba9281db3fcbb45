# SPDX-License-Identifier: MIT
"""Enemy sheet: the soldiers (the ninja's figure in each unit's colours, with a conical hat and
the unit's weapon), the archer and the sniper, the bee, the flyer, the ground mover, the spiked
shield and the grenade. Each soldier has idle, walk, chase, strike, hit and die clips; the strike
clip's middle frame is the hit frame (the animators raise the strike event there)."""
import math

import raster as R
import gen_ninja as N
from atlas import Sheet

OUT = N.OUT
W, H = 96, 96
DX = 16  # the ninja's 64-wide poses centred in a 96-wide frame
PIVOT = (0.5, 3 / 96.0)  # the feet stand on the object's origin

# unit: suit, dark, light, sash, hat
UNITS = {
    'sword':   ('#b23a3a', '#7a2020', '#d96a5a', '#f2c14e', '#d9b36c'),
    'dash':    ('#6b1f3a', '#43122a', '#9a3a5e', '#e0e0e0', '#3a2a30'),
    'kg':      ('#3c7a3c', '#235223', '#69a869', '#f2c14e', '#c9a66b'),
    'kk':      ('#c0692a', '#80421a', '#e69a5a', '#3a3a3a', '#8a5a2b'),
    'gun':     ('#6b6b5a', '#45453a', '#95957e', '#b23a3a', '#4a4a40'),
    'gai':     ('#5b3c8a', '#3a2560', '#8a6ab8', '#f2c14e', '#9aa0b0'),
    'bomb':    ('#b8962a', '#7a6218', '#dcc25a', '#3a3a3a', '#6b4a2a'),
    'archer':  ('#2a8a8a', '#1a5a5a', '#5ab8b8', '#f2c14e', '#c9a66b'),
    'sniper':  ('#2b2f3a', '#181a22', '#4b5263', '#b23a3a', '#2b2f3a'),
}


def use_palette(unit):
    suit, dark, light, sash, _ = UNITS[unit]
    N.SUIT, N.SUIT_D, N.SUIT_L = R.hexc(suit), R.hexc(dark), R.hexc(light)
    N.RED, N.RED_D = R.hexc(sash), R.shade(R.hexc(sash), -0.35)


def P(**kw):
    p = N.pose(sword=False, **kw)
    p['ox'] += DX
    p['feet'] = tuple((x + DX, y) for x, y in p['feet'])
    p['hands'] = tuple((x + DX, y) for x, y in p['hands'])
    return p


def head_centre(p):
    S = p['shift']
    hip = (p['ox'] + S, p['hip_y'])
    ux, uy = math.sin(p['lean']), -math.cos(p['lean'])
    neck = (hip[0] + ux * 20, hip[1] + uy * 20)
    return neck[0] + ux * 12 + p['head_dx'], neck[1] + uy * 12 + p['head_dy']


def hat(cv, p, unit):
    cx, cy = head_centre(p)
    col = R.hexc(UNITS[unit][4])
    top = (cx + 1, cy - 30)
    brim = [(cx - 25, cy - 10), top, (cx + 27, cy - 10), (cx + 20, cy - 7), (cx - 18, cy - 7)]
    R.polygon(cv, [(x, y) for x, y in R.rotate_pts(brim, cx, cy, p['lean'])], OUT)
    inner = [(cx - 22, cy - 11), (cx + 1, cy - 27), (cx + 24, cy - 11), (cx + 18, cy - 8.5), (cx - 16, cy - 8.5)]
    R.polygon(cv, R.rotate_pts(inner, cx, cy, p['lean']),
              R.Linear(cx - 20, cy - 27, cx + 20, cy - 8, [(0, R.shade(col, 0.25)), (1, R.shade(col, -0.2))]))


def blade(cv, x, y, ang, length, width, col, hilt='#3b2a22'):
    dx, dy = math.cos(ang), math.sin(ang)
    R.capsule(cv, x - dx * 5, y - dy * 5, x, y, 2.6, OUT)
    R.capsule(cv, x - dx * 5, y - dy * 5, x, y, 1.7, R.hexc(hilt))
    R.capsule(cv, x, y, x + dx * length, y + dy * length, width + 1.1, OUT, r1=1.2)
    R.capsule(cv, x, y, x + dx * length, y + dy * length, width, R.hexc(col), r1=0.5)


def weapon(cv, p, unit, ang):
    hx, hy = p['hands'][1]
    hx += p['shift']
    if unit in ('sword', 'dash'):
        blade(cv, hx, hy, ang, 26, 2.2, '#e6ecf5')
    elif unit in ('kg', 'kk'):
        dx, dy = math.cos(ang), math.sin(ang)
        R.capsule(cv, hx - dx * 18, hy - dy * 18, hx + dx * 30, hy + dy * 30, 2.6, OUT)
        R.capsule(cv, hx - dx * 18, hy - dy * 18, hx + dx * 30, hy + dy * 30, 1.6, R.hexc('#8a5a2b'))
        tx, ty = hx + dx * 30, hy + dy * 30
        tip = [(tx + dx * 12, ty + dy * 12), (tx - dy * 4, ty + dx * 4), (tx + dy * 4, ty - dx * 4)]
        R.polygon(cv, tip, R.hexc('#dfe6ef'))
        if unit == 'kk':  # a red tassel tells the charger from the guard
            R.circle(cv, tx, ty, 3.2, R.hexc('#e63946'))
    elif unit in ('gun', 'sniper'):
        ln = 30 if unit == 'gun' else 40
        dx, dy = math.cos(ang), math.sin(ang)
        R.capsule(cv, hx - dx * 10, hy - dy * 10 + 3, hx, hy + 2, 3.4, R.hexc('#5e3a1a'))
        R.capsule(cv, hx - 4, hy, hx + dx * ln, hy + dy * ln, 2.4, OUT)
        R.capsule(cv, hx - 4, hy, hx + dx * ln, hy + dy * ln, 1.5, R.hexc('#4b5563'))
        if unit == 'sniper':
            R.rrect(cv, hx + 4, hy - 6, hx + 14, hy - 3, 1.2, R.hexc('#1a1a2e'))
    elif unit == 'bomb':
        R.circle(cv, hx + 2, hy - 4, 6.5, OUT)
        R.circle(cv, hx + 2, hy - 4, 5.4, R.Radial(hx, hy - 6, 8, [(0, R.hexc('#6b7280')), (1, R.hexc('#0b0d12'))]))
        R.polyline(cv, [(hx + 5, hy - 9), (hx + 8, hy - 13)], 1.1, R.hexc('#c9a66b'))
        R.circle(cv, hx + 8.5, hy - 13.5, 1.8, R.hexc('#ffd166'))
    elif unit == 'archer':
        cx, cy = hx, hy
        pts = [(cx - 4 + 8 * math.sin(t * math.pi) , cy - 22 + 44 * t) for t in [i / 12 for i in range(13)]]
        R.polyline(cv, pts, 2.6, OUT)
        R.polyline(cv, pts, 1.6, R.hexc('#8a5a2b'))
        R.capsule(cv, cx - 4, cy - 22, cx - 4 - ang * 6, cy, 0.5, (240, 240, 240))
        R.capsule(cv, cx - 4 - ang * 6, cy, cx - 4, cy + 22, 0.5, (240, 240, 240))


def soldier(unit, p, ang=0.0):
    use_palette(unit)
    cv = N.draw_ninja(p, W, H)
    hat(cv, p, unit)
    if unit != 'gai':
        weapon(cv, p, unit, ang)
    return cv


def walk_pose(i, chase):
    p = N.run_pose(i * 2)
    q = dict(p)
    q['ox'] += DX
    stride = 1.0 if chase else 0.55
    q['feet'] = tuple((q['ox'] - DX - 0 + (x - 32) * stride + DX, 88.5 - (88.5 - y) * stride) for x, y in p['feet'])
    q['hands'] = ((48 + 8, q['hip_y'] - 8), (48 + 12, q['hip_y'] - 6))
    q['lean'] = 0.3 if chase else 0.08
    q['eyes'] = 'fierce' if chase else 'open'
    q['sword'] = False
    return q


def idle_pose(i):
    return P(hip_y=72 + i * 0.6, head_dy=i * 0.6, hands=((24, 67), (44, 64 + i * 0.5)), feet=((25, 88.5), (38, 88.5)))


STRIKE = {  # per unit: (front hand, weapon angle) for windup, hit frame, recover
    'sword': [((30, 44), -2.2), ((58, 62), 0.15), ((52, 68), 0.6)],
    'dash':  [((30, 44), -2.2), ((58, 62), 0.15), ((52, 68), 0.6)],
    'kg':    [((34, 64), 0.0), ((54, 64), 0.0), ((46, 64), 0.0)],
    'gun':   [((44, 60), -0.3), ((46, 60), 0.0), ((44, 62), -0.15)],
    'bomb':  [((22, 44), 0.0), ((52, 48), 0.0), ((48, 64), 0.0)],
}


def die_frames(sh, name, base):
    out = []
    for i, ang in enumerate((-0.45, -1.0, -1.57)):
        big = R.Canvas(128, 128)
        big.paste(base, 16, 16)
        rot = R.transform(big, ang, 1, 1, 64, 109, 128, 128, 0, 0)
        frame = R.Canvas(128, 96)
        frame.paste(N.crop(rot, 0, 16, 128, 96), 0, 0)
        out.append(sh.add('%s_die_%d' % (name, i), frame, (0.5, 3 / 96.0)))
    return out


def build_soldier(sh, name, unit):
    sh.clip(name + '_idle', [sh.add('%s_idle_%d' % (name, i), soldier(unit, idle_pose(i), 0.3), PIVOT) for i in range(2)], fps=3)
    walk = [sh.add('%s_walk_%d' % (name, i), soldier(unit, walk_pose(i, False), 0.3), PIVOT) for i in range(4)]
    sh.clip(name + '_walk', walk, fps=8)
    chase = [sh.add('%s_chase_%d' % (name, i), soldier(unit, walk_pose(i, True), 0.1), PIVOT) for i in range(4)]
    sh.clip(name + '_chase', chase, fps=12)
    if unit in STRIKE:
        st = []
        for i, (hand, ang) in enumerate(STRIKE[unit]):
            p = P(hip_y=72, lean=[-0.1, 0.25, 0.1][i], feet=((22, 88.5), (42, 88.5)), hands=((20, 64), hand),
                  elbow=(-1, -1), eyes='fierce')
            st.append(sh.add('%s_strike_%d' % (name, i), soldier(unit, p, ang), PIVOT))
        sh.clip(name + '_strike', st, fps=8, loop=False)
    hurt = P(hip_y=72, lean=-0.3, head_dx=-2, feet=((24, 88.5), (38, 87)), hands=((14, 52), (46, 50)), elbow=(1, -1),
             eyes='pain')
    sh.clip(name + '_hit', [sh.add(name + '_hit_0', soldier(unit, hurt, -0.8), PIVOT)], fps=1, loop=False)
    dead = P(hip_y=72, lean=-0.2, feet=((24, 88.5), (38, 88.5)), hands=((14, 60), (46, 62)), eyes='x')
    sh.clip(name + '_die', die_frames(sh, name, soldier(unit, dead, 0.8)), fps=8, loop=False)


def spiked_shield(raised):
    cv = R.Canvas(48, 72)
    R.rrect(cv, 8, 6, 40, 70, 10, OUT)
    R.rrect(cv, 10, 8, 38, 68, 9, R.Linear(10, 8, 38, 68, [(0, R.hexc('#c9d3df')), (1, R.hexc('#6b7080'))]))
    for k in range(4):
        y = 14 + k * 15
        R.polygon(cv, [(38, y - 4), (47, y), (38, y + 4)], R.hexc('#e6ecf5'))
    R.circle(cv, 24, 38, 6, R.hexc('#5b3c8a'))
    return R.outline(cv, 1.0, OUT)


def bee(i, dead=False):
    cv = R.Canvas(48, 48)
    wing = 0.6 if i % 2 else -0.3
    if not dead:
        R.ellipse(cv, 22, 14, 8, 12, (230, 245, 255, 0.8), angle=wing)
        R.ellipse(cv, 30, 14, 6, 10, (230, 245, 255, 0.7), angle=-wing)
    R.ellipse(cv, 24, 28, 15, 11, OUT)
    R.ellipse(cv, 24, 28, 13.5, 9.5, R.hexc('#ffcc33'))
    for x in (18, 26):
        R.rrect(cv, x - 2, 19, x + 2, 37, 1.5, R.hexc('#2b2b2b'))
    R.polygon(cv, [(9, 28), (2, 30), (10, 32)], OUT)
    R.circle(cv, 34, 25, 3, (255, 255, 255))
    R.circle(cv, 35, 25, 1.6, OUT if not dead else (200, 0, 0))
    return R.outline(cv, 1.0, OUT)


def flyer(i, dead=False):
    cv = R.Canvas(64, 48)
    flap = [-0.5, 0.0, 0.5][i % 3]
    for side in (-1, 1):
        tip = (32 + side * 30, 16 + flap * 14 * side * side)
        R.polygon(cv, [(32, 24), tip, (32 + side * 22, 30), (32 + side * 12, 26)], R.hexc('#6a3a8a'))
    R.circle(cv, 32, 26, 11, OUT)
    R.circle(cv, 32, 26, 9.6, R.Radial(29, 22, 14, [(0, R.hexc('#b07ad0')), (1, R.hexc('#4a2560'))]))
    for ex in (36, 41):
        R.circle(cv, ex, 24, 2.6, (255, 230, 90) if not dead else (120, 120, 120))
    R.polygon(cv, [(36, 31), (38, 35), (40, 31)], (255, 255, 255))
    return R.outline(cv, 1.0, OUT)


def crawler(i):
    cv = R.Canvas(64, 40)
    R.ellipse(cv, 30, 24, 22, 12, OUT)
    R.ellipse(cv, 30, 24, 20.5, 10.5, R.Linear(0, 12, 0, 36, [(0, R.hexc('#9a6a3a')), (1, R.hexc('#5e3a1a'))]))
    for k in range(4):
        x = 16 + k * 9 + (2 if (i + k) % 2 else -2)
        R.capsule(cv, x, 32, x - 2, 38, 1.6, OUT)
    R.circle(cv, 48, 20, 3, (255, 255, 255))
    R.circle(cv, 49, 20, 1.5, OUT)
    R.polygon(cv, [(52, 26), (62, 24), (52, 30)], R.hexc('#e6ecf5'))
    return cv


def grenade():
    cv = R.Canvas(24, 24)
    R.circle(cv, 12, 13, 8.5, OUT)
    R.circle(cv, 12, 13, 7.2, R.Radial(10, 10, 10, [(0, R.hexc('#6b7280')), (1, R.hexc('#0b0d12'))]))
    R.polyline(cv, [(15, 6), (18, 2)], 1.2, R.hexc('#c9a66b'))
    R.circle(cv, 18.5, 2.5, 2, R.hexc('#ffd166'))
    return cv


def shooter(sh, name, unit):
    idle = P(hip_y=72, feet=((24, 88.5), (40, 88.5)), hands=((30, 62), (46, 60)), eyes='open')
    sh.clip(name + '_idle', [sh.add(name + '_idle_0', soldier(unit, idle, 0.0), PIVOT)], fps=1)
    fire = []
    for i in range(3):
        p = P(hip_y=72, lean=[0.0, -0.05, 0.05][i], feet=((22, 88.5), (42, 88.5)), hands=((30, 60), (48 - i, 60)),
              eyes='fierce')
        fire.append(sh.add('%s_fire_%d' % (name, i), soldier(unit, p, [0.3, 0.0, -0.1][i]), PIVOT))
    sh.clip(name + '_fire', fire, fps=4, loop=False)
    dead = P(hip_y=72, lean=-0.2, feet=((24, 88.5), (38, 88.5)), hands=((14, 60), (46, 62)), eyes='x')
    sh.clip(name + '_die', die_frames(sh, name, soldier(unit, dead, 0.8)), fps=8, loop=False)


def build(out_dir):
    sh = Sheet('enemies', max_w=2048)
    saved = (N.SUIT, N.SUIT_D, N.SUIT_L, N.RED, N.RED_D)
    for name, unit in (('linh_kiem', 'sword'), ('linh_dash', 'dash'), ('linh_kg', 'kg'), ('linh_kk', 'kk'),
                       ('linh_sung', 'gun'), ('linh_gai', 'gai'), ('linh_bom', 'bomb')):
        build_soldier(sh, name, unit)
    shooter(sh, 'ban_ten', 'archer')
    shooter(sh, 'sniper', 'sniper')
    N.SUIT, N.SUIT_D, N.SUIT_L, N.RED, N.RED_D = saved
    sh.add('gai_shield_up', spiked_shield(True), (0.5, 0.0))
    sh.clip('ong_fly', [sh.add('ong_%d' % i, bee(i), (0.5, 0.5)) for i in range(2)], fps=16)
    sh.clip('ong_dead', [sh.add('ong_dead', bee(0, True), (0.5, 0.5))], fps=1, loop=False)
    sh.clip('fly_flap', [sh.add('fly_%d' % i, flyer(i), (0.5, 0.5)) for i in range(3)], fps=10)
    sh.clip('fly_dead', [sh.add('fly_dead', flyer(0, True), (0.5, 0.5))], fps=1, loop=False)
    sh.clip('crawler_walk', [sh.add('crawler_%d' % i, crawler(i), (0.5, 0.0)) for i in range(2)], fps=6)
    sh.add('luu_dan', grenade(), (0.5, 0.5))
    sh.save(out_dir)
    return sh


if __name__ == '__main__':
    import os
    import sys
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'content', 'sprites'))
