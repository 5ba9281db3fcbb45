# SPDX-License-Identifier: MIT
"""Ninja sheet: the player character's animation frames, its bamboo-stump
disguise and the puff of smoke of the transformation."""
import math
import random

import raster as R
from atlas import Sheet

OUT = R.hexc('#14142a')
SUIT = R.hexc('#2d3b6e')
SUIT_D = R.hexc('#1c2548')
SUIT_L = R.hexc('#5065a8')
SKIN = R.hexc('#ffdcbc')
RED = R.hexc('#e63946')
RED_D = R.hexc('#9e1b25')
METAL = R.hexc('#c9d3df')
WOOD = R.hexc('#8a5a2b')

L1 = L2 = 10.5   # thigh / shin
A1 = A2 = 8.5    # upper arm / forearm


def ik(hx, hy, fx, fy, l1, l2, bend):
    """Joint between root (hx, hy) and end (fx, fy); bend=+1 puts the joint on
    the right of the root->end direction (screen coordinates)."""
    dx, dy = fx - hx, fy - hy
    d = math.hypot(dx, dy)
    d = max(1e-3, min(d, l1 + l2 - 0.01))
    a = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    ux, uy = dx / max(1e-6, math.hypot(dx, dy)), dy / max(1e-6, math.hypot(dx, dy))
    mx, my = hx + ux * a, hy + uy * a
    # right-hand perpendicular in y-down coordinates is (-uy, ux)
    return mx - uy * h * bend, my + ux * h * bend


def limb(cv, a, j, b, r, col, inner=True):
    if inner:
        R.polyline(cv, [a, j, b], r + 1.3, OUT)
    R.polyline(cv, [a, j, b], r, col)


def pose(**kw):
    p = dict(ox=32.0, shift=2.0, hip_y=72.0, lean=0.0, head_dx=0.0, head_dy=0.0,
             feet=((27, 88), (37, 88)), foot_ang=(0.0, 0.0), knee=(1, 1),
             hands=((26, 66), (40, 66)), elbow=(-1, -1),
             eyes='open', tail=0.0, tail_up=0.0, blink=False, mouth=None,
             hold_shuriken=None, sword=True)
    p.update(kw)
    return p


def draw_head(cv, cx, cy, p):
    r = 18.5
    R.circle(cv, cx, cy, r + 1.4, OUT)
    R.circle(cv, cx, cy, r, R.Radial(cx - 6, cy - 8, r * 1.5, [(0, SUIT_L), (0.55, SUIT), (1, SUIT_D)]))
    # face opening (the mask shows the eyes)
    fx0, fx1, fy0, fy1 = cx - 5, cx + 17.5, cy - 5.5, cy + 7
    R.rrect(cv, fx0 - 1.2, fy0 - 1.2, fx1 + 1.2, fy1 + 1.2, 7.5, OUT)
    R.rrect(cv, fx0, fy0, fx1, fy1, 6.5, R.Linear(0, fy0, 0, fy1, [(0, SKIN), (1, R.shade(SKIN, -0.12))]))
    # cheeks
    R.ellipse(cv, cx + 14.5, cy + 4.5, 2.6, 1.5, R.hexc('#ff8fa0', 0.6))
    # eyes
    for ex, s in ((cx + 3.5, 0.88), (cx + 12.0, 1.0)):
        ey = cy + 0.8
        kind = p['eyes']
        if kind == 'open' and not p['blink']:
            R.ellipse(cv, ex, ey, 3.6 * s, 4.6 * s, (255, 255, 255))
            R.ellipse(cv, ex + 0.9, ey + 0.4, 2.6 * s, 3.6 * s, R.hexc('#1a1a2e'))
            R.circle(cv, ex - 0.2, ey - 1.4, 1.1 * s, (255, 255, 255))
        elif kind == 'x':
            R.capsule(cv, ex - 2.5, ey - 2.5, ex + 2.5, ey + 2.5, 0.9, OUT)
            R.capsule(cv, ex - 2.5, ey + 2.5, ex + 2.5, ey - 2.5, 0.9, OUT)
        elif kind == 'pain':
            R.polyline(cv, [(ex - 2.6, ey - 2.4), (ex + 1.6, ey), (ex - 2.6, ey + 2.4)] if s < 1 else
                       [(ex + 2.6, ey - 2.4), (ex - 1.6, ey), (ex + 2.6, ey + 2.4)], 0.9, OUT)
        elif kind == 'fierce':
            R.ellipse(cv, ex, ey + 0.8, 3.6 * s, 3.4 * s, (255, 255, 255))
            R.ellipse(cv, ex + 1.2, ey + 1.0, 2.4 * s, 2.8 * s, R.hexc('#1a1a2e'))
            R.capsule(cv, ex - 3.5, ey - 3.4 + (1.2 if s < 1 else 0), ex + 3.5, ey - 2.2 + (0 if s < 1 else 1.2), 1.0, OUT)
        else:  # closed / blink
            R.polyline(cv, [(ex - 2.8, ey + 0.5), (ex, ey + 1.8), (ex + 2.8, ey + 0.5)], 0.9, OUT)
    # headband wrapping the forehead
    by0, by1 = cy - 12.5, cy - 6.5
    rr = r + 0.6
    right, left = [], []
    steps = 8
    for i in range(steps + 1):
        y = by0 + (by1 - by0) * i / steps
        dx = math.sqrt(max(0.0, rr * rr - (y - cy) ** 2))
        right.append((cx + dx, y))
        left.append((cx - dx, y))
    band = right + left[::-1]
    R.polygon(cv, band, R.Linear(0, by0, 0, by1, [(0, R.shade(RED, 0.15)), (1, RED_D)]))
    R.capsule(cv, cx - 15, by1 + 0.2, cx + 15, by1 + 0.2, 0.6, R.with_alpha(OUT, 0.6))
    # metal plate
    R.rrect(cv, cx + 3.5, by0 - 0.4, cx + 14.5, by1 + 0.6, 2, OUT)
    R.rrect(cv, cx + 4.4, by0 + 0.5, cx + 13.6, by1 - 0.3, 1.5, R.Linear(0, by0, 0, by1, [(0, (240, 245, 252)), (1, METAL)]))
    R.circle(cv, cx + 9, cy - 9.4, 1.3, R.hexc('#7d8aa0'))
    # hood shine
    R.ellipse(cv, cx - 7, cy - 14.5, 5, 2.2, (255, 255, 255, 0.25), angle=-0.5)


def draw_tails(cv, kx, ky, p):
    ph = p['tail']
    up = p['tail_up']
    for k, (ln, droop) in enumerate(((17, -0.1), (13, 0.45))):
        ang = (math.pi - droop) * (1 - up) + (math.pi + 1.1 - 0.3 * k) * up
        dx, dy = math.cos(ang), math.sin(ang)
        pts = []
        for i in range(7):
            t = i / 6
            wave = math.sin(ph * 2 * math.pi + t * 4.5 + k * 1.3) * 3.2 * t
            pts.append((kx + dx * ln * t - dy * wave, ky + dy * ln * t + dx * wave))
        R.polyline(cv, pts, 3.3, OUT, r_end=2.0)
        R.polyline(cv, pts, 2.2, RED if k == 0 else RED_D, r_end=1.0)
    R.circle(cv, kx + 1, ky, 3.8, OUT)
    R.circle(cv, kx + 1, ky, 2.7, RED)


def draw_shuriken(cv, x, y, r, rot=0.0):
    pts = R.star_points(x, y, r, r * 0.38, 4, rot)
    R.polygon(cv, R.star_points(x, y, r + 1.2, r * 0.38 + 1.2, 4, rot), OUT)
    R.polygon(cv, pts, R.Linear(x - r, y - r, x + r, y + r, [(0, (230, 236, 245)), (1, (120, 130, 150))]))
    R.circle(cv, x, y, r * 0.22, OUT)


def draw_ninja(p, w=64, h=96):
    cv = R.Canvas(w, h)
    S = p['shift']
    if S:
        p = dict(p)
        p['ox'] += S
        p['feet'] = tuple((x + S, y) for x, y in p['feet'])
        p['hands'] = tuple((x + S, y) for x, y in p['hands'])
    ox = p['ox']
    hip = (ox, p['hip_y'])
    lean = p['lean']
    ux, uy = math.sin(lean), -math.cos(lean)       # body up vector
    torso_c = (hip[0] + ux * 9, hip[1] + uy * 9)
    neck = (hip[0] + ux * 20, hip[1] + uy * 20)
    head_c = (neck[0] + ux * 12 + p['head_dx'], neck[1] + uy * 12 + p['head_dy'])
    shoulder = (hip[0] + ux * 15 + 1.5, hip[1] + uy * 15)
    back_sh = (shoulder[0] - 2.5, shoulder[1] - 0.5)

    (bfx, bfy), (ffx, ffy) = p['feet']
    kb, kf = p['knee']
    eb, ef = p['elbow']
    (bhx, bhy), (fhx, fhy) = p['hands']

    # sword on the back
    if p['sword']:
        sa = lean - 0.9
        sx, sy = math.sin(sa), -math.cos(sa)
        a = (torso_c[0] - sx * 12, torso_c[1] - sy * 12)
        b = (torso_c[0] + sx * 17, torso_c[1] + sy * 17)
        R.capsule(cv, a[0], a[1], b[0], b[1], 3.6, OUT)
        R.capsule(cv, a[0], a[1], b[0], b[1], 2.4, R.hexc('#3b2a22'))
        hx, hy = b[0] + sx * 1, b[1] + sy * 1
        R.capsule(cv, b[0], b[1], hx + sx * 6, hy + sy * 6, 2.6, OUT)
        R.capsule(cv, b[0], b[1], hx + sx * 6, hy + sy * 6, 1.6, R.hexc('#d9b36c'))
        R.capsule(cv, b[0] - sy * 4, b[1] + sx * 4, b[0] + sy * 4, b[1] - sx * 4, 1.5, R.hexc('#b48a3c'))

    # back limbs (darker)
    bk = ik(hip[0] - 2, hip[1], bfx, bfy, L1, L2, kb)
    limb(cv, (hip[0] - 2, hip[1]), bk, (bfx, bfy), 4.3, SUIT_D)
    draw_foot(cv, bfx, bfy, p['foot_ang'][0], SUIT_D)
    be = ik(back_sh[0], back_sh[1], bhx, bhy, A1, A2, eb)
    limb(cv, back_sh, be, (bhx, bhy), 3.2, SUIT_D)
    R.circle(cv, bhx, bhy, 4.6, OUT)
    R.circle(cv, bhx, bhy, 3.5, SUIT_D)

    # torso
    R.ellipse(cv, torso_c[0], torso_c[1], 12.4, 14.2, OUT, angle=lean)
    R.ellipse(cv, torso_c[0], torso_c[1], 11.2, 13.0,
              R.Linear(torso_c[0] - 10, torso_c[1] - 12, torso_c[0] + 10, torso_c[1] + 12, [(0, SUIT_L), (0.5, SUIT), (1, SUIT_D)]),
              angle=lean)
    # chest wrap (lighter cross strap)
    R.capsule(cv, torso_c[0] - ux * 9 - 6, torso_c[1] - uy * 9 + 2, torso_c[0] + ux * 6 + 7, torso_c[1] + uy * 6 - 2, 1.4,
              R.with_alpha(SUIT_L, 0.8))
    # belt
    bc = (hip[0] + ux * 3.5, hip[1] + uy * 3.5)
    R.rrect(cv, bc[0] - 11.8, bc[1] - 3.3, bc[0] + 11.8, bc[1] + 3.3, 2.5, OUT, angle=lean)
    R.rrect(cv, bc[0] - 10.8, bc[1] - 2.3, bc[0] + 10.8, bc[1] + 2.3, 2, R.Linear(0, bc[1] - 2, 0, bc[1] + 2, [(0, RED), (1, RED_D)]), angle=lean)
    R.capsule(cv, bc[0] - 8, bc[1] + 1, bc[0] - 12, bc[1] + 7, 1.6, RED_D)

    # front leg
    fk = ik(hip[0] + 2, hip[1], ffx, ffy, L1, L2, kf)
    limb(cv, (hip[0] + 2, hip[1]), fk, (ffx, ffy), 4.5, SUIT)
    draw_foot(cv, ffx, ffy, p['foot_ang'][1], SUIT)

    # head and headband tails
    knot = (head_c[0] - 17, head_c[1] - 9)
    draw_tails(cv, knot[0], knot[1], p)
    draw_head(cv, head_c[0], head_c[1], p)

    # front arm
    fe = ik(shoulder[0], shoulder[1], fhx, fhy, A1, A2, ef)
    limb(cv, shoulder, fe, (fhx, fhy), 3.4, SUIT)
    R.circle(cv, fhx, fhy, 5.0, OUT)
    R.circle(cv, fhx, fhy, 3.9, R.Radial(fhx - 1, fhy - 1.5, 5, [(0, SUIT_L), (1, SUIT)]))
    if p['hold_shuriken']:
        draw_shuriken(cv, fhx + 1, fhy - 5, 6, p['hold_shuriken'])
    return R.outline(cv, 1.2, OUT)


def draw_foot(cv, x, y, ang, col):
    tx, ty = x + math.cos(ang) * 6, y + math.sin(ang) * 6
    R.capsule(cv, x - 1, y, tx, ty, 5.0, OUT)
    R.capsule(cv, x - 1, y, tx, ty, 3.8, R.shade(col, -0.25))


def run_pose(i):
    ph = 2 * math.pi * i / 8
    bob = 2.2 * abs(math.cos(ph)) - 1.0
    hip_y = 71.0 + bob
    hipx = 30.0
    feet, angs = [], []
    for k in (0, 1):
        q = ph + k * math.pi
        fx = hipx + 2 + 12.5 * math.cos(q)
        lift = max(0.0, -math.sin(q)) * 10
        fy = 88.5 - lift
        feet.append((fx, fy))
        angs.append(-0.35 * max(0.0, -math.sin(q)) + (0.25 if math.cos(q) < -0.5 else 0))
    # arms swing against the legs
    hands = []
    for k in (0, 1):
        q = ph + k * math.pi
        hands.append((hipx + 6 - 11 * math.cos(q), hip_y - 8 + 3 * math.sin(q)))
    # front limbs = k 1 for legs so the near leg leads on frame 0
    return pose(ox=hipx, hip_y=hip_y, lean=0.22, feet=(feet[0], feet[1]), foot_ang=(angs[0], angs[1]),
                hands=(hands[1], hands[0]), elbow=(-1, -1), tail=i / 8.0, tail_up=0.0, head_dy=-0.5 * bob)


def build_puff(i, size=96):
    cv = R.Canvas(size, size)
    rnd = random.Random(7)
    t = (i + 1) / 5.0
    c = size / 2
    blobs = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.3, 1.0), rnd.uniform(0.6, 1.0)) for _ in range(11)]
    fade = 1.0 if i < 3 else (0.7 if i == 3 else 0.35)
    spread = 8 + 30 * t
    for ang, dist, rs in blobs:
        x = c + math.cos(ang) * spread * dist
        y = c + 6 + math.sin(ang) * spread * dist * 0.8 - t * 6
        r = (7 + 11 * min(1.0, t * 1.6)) * rs * (1.0 - 0.35 * max(0.0, t - 0.6))
        R.circle(cv, x, y, r + 1.5, R.hexc('#8c93a8', 0.9 * fade))
        R.circle(cv, x - r * 0.15, y - r * 0.2, r, R.Radial(x - r * 0.4, y - r * 0.5, r * 1.4,
                                                         [(0, (255, 255, 255, fade)), (1, R.hexc('#d6dbe8', fade))]))
    if i < 3:
        for k in range(6):
            a = k * math.pi / 3 + i * 0.4
            d = 14 + 26 * t
            R.polygon(cv, R.star_points(c + math.cos(a) * d, c + math.sin(a) * d, 4.5, 1.5, 4, a), R.hexc('#fff6b0'))
    return cv


def build_stump(i):
    cv = R.Canvas(64, 96)
    g0, g1, g2 = R.hexc('#9bd35a'), R.hexc('#5aa83a'), R.hexc('#2f6e2a')
    x0, x1 = 16, 48
    top_l, top_r = 44, 34       # diagonal cut
    body = [(x0, top_l), (x1, top_r), (x1, 92), (x0, 92)]
    R.polygon(cv, [(x0 - 1.5, top_l - 1.5), (x1 + 1.5, top_r - 1.5), (x1 + 1.5, 93.5), (x0 - 1.5, 93.5)], OUT)
    R.polygon(cv, body, R.Linear(x0, 0, x1, 0, [(0, g2), (0.3, g0), (0.55, g1), (1, g2)]))
    # node ring
    for ny in (70,):
        R.rrect(cv, x0 - 2.5, ny - 3, x1 + 2.5, ny + 3, 3, OUT)
        R.rrect(cv, x0 - 1.5, ny - 2, x1 + 1.5, ny + 2, 2, R.Linear(x0, 0, x1, 0, [(0, g1), (0.35, R.hexc('#c8ef8a')), (1, g2)]))
    # cut face
    cxm, cym = (x0 + x1) / 2, (top_l + top_r) / 2
    ang = math.atan2(top_r - top_l, x1 - x0)
    R.ellipse(cv, cxm, cym, 16.5, 5.5, OUT, angle=ang)
    R.ellipse(cv, cxm, cym, 15.2, 4.4, R.hexc('#e9f5b8'), angle=ang)
    R.ellipse(cv, cxm, cym + 0.5, 10, 2.6, R.hexc('#b9d97a'), angle=ang)
    # highlight stripe
    R.capsule(cv, x0 + 7, top_l + 4, x0 + 7, 88, 1.6, (255, 255, 255, 0.35))
    # sprig with leaves
    R.polyline(cv, [(x1 - 2, 62), (x1 + 7, 55), (x1 + 12, 50)], 1.3, g2)
    wig = 0.12 if i else 0.0
    for (lx, ly, ln, wd, a) in ((x1 + 7, 55, 14, 6, -0.9 - wig), (x1 + 11, 51, 12, 5, -0.2 + wig)):
        pts = R.leaf_points(lx, ly, ln, wd, a)
        R.polygon(cv, R.leaf_points(lx, ly, ln + 1.5, wd + 2.2, a), OUT)
        R.polygon(cv, pts, R.Linear(lx, ly - 6, lx + 8, ly + 6, [(0, R.hexc('#a6e05a')), (1, g1)]))
    # peeking eyes
    ey = 78
    for ex in (27, 37):
        if i == 0:
            R.ellipse(cv, ex, ey, 3.2, 4.0, OUT)
            R.ellipse(cv, ex + 0.6, ey + 0.4, 1.8, 2.6, (255, 255, 255))
            R.circle(cv, ex + 1.0, ey - 0.8, 0.8, OUT)
        else:
            R.polyline(cv, [(ex - 3, ey), (ex, ey + 1.6), (ex + 3, ey)], 0.9, OUT)
    # grass tuft at the base
    for k in range(7):
        bx = 13 + k * 6.5
        R.polygon(cv, [(bx - 3, 93), (bx + 1 + (k % 2) * 2, 84 - (k % 3) * 2), (bx + 3, 93)], R.hexc('#4f9a32'))
    return R.outline(cv, 1.0, OUT)


def build(out_dir):
    sh = Sheet('ninja')

    def add(name, p, **kw):
        return sh.add(name, draw_ninja(p, **kw))

    # idle: gentle breathing and headband flutter
    idle = []
    for i in range(4):
        b = [0, 1, 2, 1][i]
        idle.append(add('ninja_idle_%d' % i, pose(hip_y=72 + b * 0.5, head_dy=b * 0.6, tail=i / 4.0, blink=(i == 3),
                                                   hands=((24, 67 + b * 0.6), (42, 66 + b * 0.6)),
                                                   feet=((25, 88.5), (38, 88.5)))))
    sh.clip('ninja_idle', idle, fps=6, loop=True)

    run = [add('ninja_run_%d' % i, run_pose(i)) for i in range(8)]
    sh.clip('ninja_run', run, fps=14, loop=True)

    jump = [
        add('ninja_jump_0', pose(hip_y=70, lean=0.1, feet=((26, 89), (36, 84)), foot_ang=(0.5, 0.2), knee=(1, 1),
                                 hands=((22, 50), (44, 48)), elbow=(-1, 1), tail=0.2, eyes='fierce')),
        add('ninja_jump_1', pose(hip_y=66, lean=0.05, feet=((25, 82), (38, 74)), foot_ang=(0.6, 0.3), knee=(1, 1),
                                 hands=((21, 48), (46, 52)), elbow=(-1, 1), tail=0.5, tail_up=0.0, eyes='fierce')),
    ]
    sh.clip('ninja_jump', jump, fps=10, loop=False)

    fall = [
        add('ninja_fall_%d' % i, pose(hip_y=68, lean=-0.05, feet=((26 - i, 86), (38 + i, 83)), foot_ang=(0.4, -0.2),
                                      hands=((18 + i, 44 - i * 2), (47 - i, 42 + i * 2)), elbow=(1, -1),
                                      tail=i * 0.5, tail_up=0.8, eyes='open'))
        for i in range(2)]
    sh.clip('ninja_fall', fall, fps=8, loop=True)

    # double jump: a tucked forward flip
    tuck = draw_ninja(pose(hip_y=70, lean=0.35, feet=((30, 76), (37, 73)), foot_ang=(0.9, 0.7), knee=(1, 1),
                           hands=((40, 66), (44, 63)), elbow=(1, 1), tail=0.3, eyes='fierce', head_dy=3))
    dj = []
    for i in range(4):
        rot = transform_flip(tuck, i * math.pi / 2)
        dj.append(sh.add('ninja_doublejump_%d' % i, rot))
    sh.clip('ninja_doublejump', dj, fps=16, loop=False)

    # wall grip: back pressed to a wall on the left of the frame, looking away from it
    wg = [add('ninja_wallgrip_%d' % i, pose(ox=24, hip_y=70 + i, lean=-0.08, feet=((13, 86), (24, 84 + i)),
                                             foot_ang=(-1.2, -0.3), knee=(-1, 1),
                                             hands=((10, 50 + i), (38, 62)), elbow=(-1, 1),
                                             tail=i * 0.5, tail_up=0.9, eyes='fierce'))
          for i in range(2)]
    sh.clip('ninja_wallgrip', wg, fps=6, loop=True)

    dash = []
    for i in range(3):
        cv = draw_ninja(pose(ox=28, hip_y=75, lean=0.7, head_dx=-1, head_dy=3,
                             feet=((12 + i, 87), (30, 88.5)), foot_ang=(0.3, 0.0), knee=(1, 1),
                             hands=((10, 66), (50, 66)), elbow=(-1, 1), tail=i / 3.0, tail_up=0.0, eyes='fierce'))
        streaks = R.Canvas(64, 96)
        for k, (y, ln) in enumerate(((52, 26), (66, 34), (80, 22))):
            x1 = 16 - ((i + k) % 3) * 4
            R.capsule(streaks, 0, y, x1, y, 1.6, (255, 255, 255, 0.75), r1=0.6)
        streaks.blit(cv, 0, 0)
        dash.append(sh.add('ninja_dash_%d' % i, streaks))
    sh.clip('ninja_dash', dash, fps=14, loop=True)

    throw = [
        add('ninja_throw_0', pose(hip_y=72, lean=-0.12, feet=((24, 88.5), (40, 88.5)), hands=((42, 68), (18, 44)),
                                  elbow=(-1, 1), tail=0.1, eyes='fierce', hold_shuriken=0.3)),
        add('ninja_throw_1', pose(hip_y=72, lean=0.2, feet=((22, 88.5), (42, 88.5)), hands=((22, 66), (56, 54)),
                                  elbow=(-1, -1), tail=0.4, eyes='fierce')),
        add('ninja_throw_2', pose(hip_y=72, lean=0.12, feet=((23, 88.5), (41, 88.5)), hands=((24, 67), (50, 68)),
                                  elbow=(-1, -1), tail=0.7, eyes='open')),
    ]
    sh.clip('ninja_throw', throw, fps=12, loop=False)

    hurt = add('ninja_hurt_0', pose(hip_y=72, lean=-0.3, head_dx=-2, feet=((24, 88.5), (38, 87)),
                                    hands=((14, 52), (46, 50)), elbow=(1, -1), tail=0.6, tail_up=0.3, eyes='pain', sword=True))
    sh.clip('ninja_hurt', [hurt], fps=1, loop=False)

    # death: knocked backwards, lands on the back
    death = []
    for i in range(5):
        eyes = 'pain' if i < 2 else 'x'
        p = pose(ox=84, hip_y=98 - 88 + 72 + 12, lean=-0.25, feet=((78, 112.5), (90, 111)),
                 hands=((68, 78), (98, 74)), elbow=(1, -1), tail=0.3 + 0.2 * i, tail_up=0.4, eyes=eyes, sword=False, shift=0)
        big = draw_ninja(p, w=128, h=128)
        ang = [0.0, -0.45, -1.0, -1.5, -1.57][i]
        rot = R.transform(big, ang, 1, 1, 84, 112, 128, 128, 0, 0)
        bot = max(y for y in range(128) if any(rot.buf[(y * 128 + x) * 4 + 3] > 40 for x in range(128)))
        y0 = 18 if i < 2 else min(32, max(0, bot - 94))
        frame = R.Canvas(128, 96)
        frame.paste(crop(rot, 0, y0, 128, 96), 0, 0)
        if i == 4:
            for k in range(3):
                a = k * 2.1
                R.polygon(frame, R.star_points(24 + k * 9, 54 - (k % 2) * 6, 4.5, 1.8, 5, a), R.hexc('#ffe066'))
        death.append(sh.add('ninja_death_%d' % i, frame, pivot=(84 / 128.0, 0.0)))
    sh.clip('ninja_death', death, fps=10, loop=False)

    st = [sh.add('bienhinh_goccay_%d' % i, build_stump(i)) for i in range(2)]
    sh.clip('bienhinh_goccay', st, fps=2, loop=True)

    puff = [sh.add('bienhinh_puff_%d' % i, build_puff(i), pivot=(0.5, 0.25)) for i in range(5)]
    sh.clip('bienhinh_puff', puff, fps=15, loop=False)

    # HUD/life portrait reused by other sheets
    sh.save(out_dir)
    return sh


def transform_flip(layer, ang):
    cx, cy = 34, 62
    return R.transform(layer, ang, 1, 1, cx, cy, 64, 96, 32 - cx, 52 - cy)


def crop(cv, x, y, w, h):
    out = R.Canvas(w, h)
    for yy in range(h):
        si = ((y + yy) * cv.w + x) * 4
        out.buf[yy * w * 4:(yy + 1) * w * 4] = cv.buf[si:si + w * 4]
    return out


def head_icon(size=64):
    """A ninja head portrait (HUD and life icon)."""
    cv = R.Canvas(64, 64)
    draw_tails(cv, 12, 22, pose(tail=0.2))
    draw_head(cv, 32, 34, pose())
    cv = R.outline(cv, 1.5, OUT)
    return cv if size == 64 else R.resize(cv, size, size)
