# SPDX-License-Identifier: MIT
"""Effects sheet (particles, explosion) and UI sheet (touch buttons, HUD, boards, logos)."""
import math
import random

import raster as R
import ttf
from atlas import Sheet
from gen_ninja import OUT, head_icon, draw_shuriken
import gen_items

C = (0.5, 0.5)
FONT_BOLD = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'


def soft(size, col, hard=0.0):
    cv = R.Canvas(size, size)
    c = size / 2
    R.circle(cv, c, c, c, R.Radial(c, c, c, [(0, R.with_alpha(col, 1.0)), (hard, R.with_alpha(col, 0.8)), (1, R.with_alpha(col, 0.0))]))
    return cv


def spark(size=32, col=(255, 236, 150)):
    cv = soft(size, col, 0.1)
    c = size / 2
    R.polygon(cv, R.star_points(c, c, c - 1, 2.2, 4), (255, 255, 255, 0.95))
    return cv


def drop(size, c0, c1):
    cv = R.Canvas(size, size)
    c = size / 2
    pts = R.bezier((c, 2), (c + 4, 8), (c + 8, 12), (c + 8, 15), 8) + R.bezier((c + 8, 15), (c + 8, 22), (c - 8, 22), (c - 8, 15), 10) + \
        R.bezier((c - 8, 15), (c - 8, 12), (c - 4, 8), (c, 2), 8)
    R.polygon(cv, pts, R.Linear(0, 2, 0, 22, [(0, c0), (1, c1)]))
    R.ellipse(cv, c - 3, 14, 1.6, 2.6, (255, 255, 255, 0.6))
    return cv


def cloud(size, col, alpha=1.0, seed=1, n=7):
    cv = R.Canvas(size, size)
    rnd = random.Random(seed)
    c = size / 2
    for _ in range(n):
        a = rnd.uniform(0, 6.28)
        d = rnd.uniform(0, size * 0.18)
        r = rnd.uniform(size * 0.17, size * 0.27)
        x, y = c + math.cos(a) * d, c + math.sin(a) * d
        R.circle(cv, x, y, r, R.Radial(x - r * 0.3, y - r * 0.4, r * 1.5, [(0, R.with_alpha(R.shade(col, 0.3), alpha)), (1, R.with_alpha(R.shade(col, -0.15), alpha * 0.9))]))
    return cv


def chip(size, col, seed):
    cv = R.Canvas(size, size)
    rnd = random.Random(seed)
    c = size / 2
    pts = [(c + math.cos(a) * r, c + math.sin(a) * r * 0.6) for a, r in
           ((0.2, 9), (1.4, 6), (2.5, 8), (3.5, 5), (4.6, 9), (5.6, 6))]
    pts = [(x + rnd.uniform(-1, 1), y + rnd.uniform(-1, 1)) for x, y in pts]
    R.polygon(cv, pts, R.Linear(0, c - 6, 0, c + 6, [(0, R.shade(col, 0.3)), (1, R.shade(col, -0.3))]))
    return R.outline(cv, 0.8, R.shade(col, -0.6))


def leaf(size=32):
    cv = R.Canvas(size, size)
    R.polygon(cv, R.leaf_points(3, size / 2 + 2, size - 6, 11, -0.25), R.Linear(0, 8, size, 24, [(0, R.hexc('#b6ee7a')), (1, R.hexc('#3d8a2a'))]))
    R.capsule(cv, 4, size / 2 + 2, size - 6, size / 2 - 4, 0.6, R.hexc('#2f6e2a', 0.8))
    return cv


def explosion(k, size=128):
    cv = R.Canvas(size, size)
    c = size / 2
    t = (k + 1) / 6.0
    rnd = random.Random(11)
    fade = 1.0 if k < 3 else [0.8, 0.55, 0.3][k - 3]
    if k < 2:
        R.circle(cv, c, c, 20 + 28 * t, R.Radial(c, c, 20 + 28 * t, [(0, (255, 255, 240)), (0.5, R.hexc('#ffd23f')), (1, R.hexc('#ff6b1a', 0.0))]))
    for _ in range(10):
        a = rnd.uniform(0, 6.28)
        d = rnd.uniform(0.2, 1.0) * (8 + 34 * t)
        r = rnd.uniform(10, 18) * (0.6 + 0.8 * t) * (1.0 if k < 4 else 0.85)
        x, y = c + math.cos(a) * d, c + math.sin(a) * d - t * 8
        hot = max(0.0, 1.0 - t * 1.4)
        col0 = R.mix(R.hexc('#6b6b78'), R.hexc('#ffd23f'), hot)
        col1 = R.mix(R.hexc('#3a3a44'), R.hexc('#e8430c'), hot)
        R.circle(cv, x, y, r, R.Radial(x - r * 0.3, y - r * 0.4, r * 1.4, [(0, R.with_alpha(R.shade(col0, 0.3), fade)), (1, R.with_alpha(col1, fade))]))
    if k < 3:
        for j in range(8):
            a = j * math.pi / 4 + 0.3
            d0, d1 = 20 + 30 * t, 32 + 36 * t
            R.capsule(cv, c + math.cos(a) * d0, c + math.sin(a) * d0, c + math.cos(a) * d1, c + math.sin(a) * d1, 2.5, R.hexc('#fff1a8'), r1=0.8)
    return cv


def hit_flash(size=64):
    cv = R.Canvas(size, size)
    c = size / 2
    R.polygon(cv, R.star_points(c, c, c - 1, c * 0.35, 8, 0.2), R.hexc('#ffe066', 0.9))
    R.polygon(cv, R.star_points(c, c, c * 0.6, c * 0.22, 8, 0.6), (255, 255, 255))
    return cv


def ring_fx(size=96, col=(140, 255, 190)):
    cv = R.Canvas(size, size)
    c = size / 2
    R.ring(cv, c, c, c - 8, 8, R.with_alpha(col, 0.35))
    R.ring(cv, c, c, c - 8, 3, R.with_alpha(col, 0.9))
    return cv


def build_fx(out_dir):
    sh = Sheet('fx')
    sh.add('soft_dot', soft(32, (255, 255, 255)), C)
    sh.add('spark', spark(), C)
    sh.add('leaf', leaf(), C)
    sh.add('blood_drop', drop(24, R.hexc('#ff4d5a'), R.hexc('#9b0d1a')), C)
    sh.add('blood_drop_green', drop(24, R.hexc('#b6f25a'), R.hexc('#3f8a12')), C)
    sh.add('dust_puff', cloud(48, R.hexc('#c9a77c'), 0.85, 2), C)
    sh.add('stone_chip', chip(24, R.hexc('#9aa1ad'), 1), C)
    sh.add('wood_chip', chip(24, R.hexc('#c98544'), 2), C)
    sh.add('ceramic_shard', chip(24, R.hexc('#e8f0ff'), 3), C)
    sh.add('barrel_splinter', chip(24, R.hexc('#8a5a2b'), 4), C)
    sh.add('light_flash', soft(96, (255, 250, 210), 0.15), C)
    sh.add('smoke', cloud(64, R.hexc('#9ca3af'), 0.8, 5), C)
    sh.add('snow_puff', cloud(64, R.hexc('#eef4ff'), 0.95, 6), C)
    sh.add('heart_small', gen_items.heart(24), C)
    sh.add('gem_spark', spark(32, (160, 230, 255)), C)
    sh.add('revive_ring', ring_fx(), C)
    sh.add('hit_flash', hit_flash(), C)
    sh.add('coin_particle', gen_items.coin(24, 0), C)
    sh.clip('explosion', [sh.add('explosion_%d' % k, explosion(k), C) for k in range(6)], fps=14, loop=False)
    tb = R.Canvas(128, 40)
    R.rrect(tb, 0, 0, 128, 40, 20, (20, 20, 40, 0.55))
    sh.add('text_bg', tb, C)
    sh.save(out_dir)
    return sh


# -- UI ----------------------------------------------------------------------

WHITE = (255, 255, 255)


def button_base(size=160):
    cv = R.Canvas(size, size)
    c = size / 2
    r = c - 6
    R.circle(cv, c, c + 3, r, (0, 0, 0, 0.25))
    R.circle(cv, c, c, r, R.Radial(c, c - r * 0.5, r * 1.6, [(0, (70, 90, 140, 0.62)), (1, (15, 20, 45, 0.62))]))
    R.ring(cv, c, c, r - 2.5, 5, (255, 255, 255, 0.85))
    R.ellipse(cv, c, c - r * 0.55, r * 0.55, r * 0.2, (255, 255, 255, 0.12))
    return cv


def icon_layer(size, draw):
    ic = R.Canvas(size, size)
    draw(ic, size / 2.0)
    ic = R.outline(ic, 2.0, (20, 30, 60, 0.5))
    return ic


def btn(draw, size=160):
    cv = button_base(size)
    cv.blit(icon_layer(size, draw), 0, 0)
    return cv


def arrow(ic, c, d):
    pts = [(c - 30, c - 14), (c + 2, c - 14), (c + 2, c - 34), (c + 38, c), (c + 2, c + 34), (c + 2, c + 14), (c - 30, c + 14)]
    if d < 0:
        pts = [(2 * c - x, y) for x, y in pts]
    R.polygon(ic, pts, WHITE)


def jump_icon(ic, c):
    R.polygon(ic, [(c, c - 40), (c + 32, c - 4), (c + 12, c - 4), (c + 12, c + 22), (c - 12, c + 22), (c - 12, c - 4), (c - 32, c - 4)], WHITE)
    R.rrect(ic, c - 26, c + 30, c + 26, c + 38, 4, WHITE)


def star_icon(ic, c):
    R.polygon(ic, R.star_points(c, c, 42, 14, 4, 0.35), WHITE)
    R.circle(ic, c, c, 8, (90, 110, 160))


def dash_icon(ic, c):
    for k, x in enumerate((c - 28, c + 2)):
        R.polygon(ic, [(x, c - 30), (x + 26, c), (x, c + 30), (x - 10, c + 30), (x + 16, c), (x - 10, c - 30)], WHITE)
    for y in (-18, 0, 18):
        R.capsule(ic, c - 52, c + y, c - 36, c + y, 3, (255, 255, 255, 0.7))


def transform_icon(ic, c):
    # a small bamboo stump inside a swirl of smoke
    R.rrect(ic, c - 14, c - 14, c + 14, c + 32, 3, WHITE)
    R.rrect(ic, c - 18, c + 6, c + 18, c + 12, 3, (160, 180, 220))
    R.ellipse(ic, c, c - 16, 14, 5, (160, 180, 220))
    for a in range(3):
        ang = a * 2.1 - 0.6
        pts = [(c + math.cos(ang + t * 1.6) * (24 + t * 16), c - 6 + math.sin(ang + t * 1.6) * (24 + t * 16)) for t in [i / 8 for i in range(9)]]
        R.polyline(ic, pts, 4.5, WHITE, r_end=1.5)


def flag_icon(ic, c):
    R.capsule(ic, c - 22, c - 38, c - 22, c + 40, 5, WHITE)
    pts = [(c - 18, c - 36), (c + 6, c - 40), (c + 36, c - 30), (c + 36, c + 2), (c + 6, c - 8), (c - 18, c - 4)]
    R.polygon(ic, pts, WHITE)
    R.circle(ic, c + 10, c - 19, 7, (90, 110, 160))


def pause_icon(ic, c):
    R.rrect(ic, c - 26, c - 32, c - 8, c + 32, 4, WHITE)
    R.rrect(ic, c + 8, c - 32, c + 26, c + 32, 4, WHITE)


def dial(size=128, ring_only=False):
    cv = R.Canvas(size, size)
    c = size / 2
    if ring_only:
        R.ring(cv, c, c, c - 5, 7, (255, 255, 255, 0.95))
        R.ring(cv, c, c, c - 5, 9.5, (20, 30, 60, 0.35))
        R.ring(cv, c, c, c - 5, 7, (255, 255, 255, 0.95))
    else:
        R.circle(cv, c, c, c - 4, (10, 15, 35, 0.6))
    return cv


def bar(w, h, fill=True):
    cv = R.Canvas(w, h)
    if fill:
        R.rrect(cv, 0, 0, w, h, h / 2, R.Linear(0, 0, 0, h, [(0, R.hexc('#fff3b0')), (0.45, R.hexc('#ffd23f')), (1, R.hexc('#d98e04'))]))
        R.rrect(cv, h / 3, 3, w - h / 3, h * 0.38, h * 0.15, (255, 255, 255, 0.45))
    else:
        R.rrect(cv, 0, 0, w, h, h / 2, R.with_alpha(OUT, 0.8))
        R.rrect(cv, 2, 2, w - 2, h - 2, h / 2 - 2, (255, 255, 255))
        hole = R.Canvas(w, h)
        R.rrect(hole, 6, 6, w - 6, h - 6, h / 2 - 6, (0, 0, 0))
        for i in range(3, len(cv.buf), 4):
            cv.buf[i] = cv.buf[i] * (255 - hole.buf[i]) // 255
    return cv


def wood_panel(size=256):
    cv = R.Canvas(size, size)
    R.rrect(cv, 0, 4, size, size, 28, (0, 0, 0, 0.3))
    R.rrect(cv, 0, 0, size, size - 4, 28, R.hexc('#5a3518'))
    R.rrect(cv, 8, 8, size - 8, size - 12, 22, R.hexc('#c08040'))
    for k in range(6):
        y0 = 10 + k * (size - 22) / 6
        y1 = y0 + (size - 22) / 6
        R.rrect(cv, 12, y0 + 1, size - 12, y1 - 1, 4, R.Linear(0, y0, 0, y1, [(0, R.hexc('#e0a868')), (1, R.hexc('#b0703a'))]))
        R.polyline(cv, [(20, (y0 + y1) / 2), (size / 2, (y0 + y1) / 2 + 2), (size - 20, (y0 + y1) / 2 - 1)], 0.6, R.hexc('#8a5a2b', 0.6))
    for x, y in ((22, 22), (size - 22, 22), (22, size - 26), (size - 22, size - 26)):
        R.circle(cv, x, y, 5, R.hexc('#3b2a22'))
        R.circle(cv, x - 1, y - 1, 2.2, R.hexc('#d9b36c'))
    return cv


def paper_panel(size=256):
    cv = R.Canvas(size, size)
    R.rrect(cv, 0, 4, size, size, 24, (0, 0, 0, 0.25))
    R.rrect(cv, 0, 0, size, size - 4, 24, R.hexc('#7a3e1d'))
    R.rrect(cv, 6, 6, size - 6, size - 10, 20, R.Linear(0, 0, 0, size, [(0, R.hexc('#fff8e6')), (1, R.hexc('#f0dcb0'))]))
    R.rrect(cv, 16, 16, size - 16, size - 20, 14, R.hexc('#d9b36c', 0.0))
    R.ring(cv, size / 2, size / 2, 0.1, 0.1, (0, 0, 0, 0))
    for x0, y0, x1, y1 in ((18, 18, size - 18, 18), (18, size - 22, size - 18, size - 22)):
        R.capsule(cv, x0 + 8, y0, x1 - 8, y1, 1.2, R.hexc('#d62839', 0.8))
    return cv


def button_generic(w=256, h=96, top='#7ed957', bot='#2f8f2f'):
    cv = R.Canvas(w, h)
    R.rrect(cv, 0, 6, w, h, 28, (0, 0, 0, 0.3))
    R.rrect(cv, 0, 0, w, h - 6, 28, R.shade(R.hexc(bot), -0.35))
    R.rrect(cv, 4, 4, w - 4, h - 12, 24, R.Linear(0, 4, 0, h - 12, [(0, R.hexc(top)), (1, R.hexc(bot))]))
    R.rrect(cv, 18, 9, w - 18, 28, 10, (255, 255, 255, 0.35))
    return cv


def logo_title(font):
    w, h = 768, 300
    cv = R.Canvas(w, h)
    # bamboo stalks behind the lettering
    for x, ht, wd in ((70, 270, 26), (110, 230, 20), (690, 260, 26), (650, 220, 20)):
        R.rrect(cv, x - wd / 2, h - ht, x + wd / 2, h - 10, wd / 2, R.Linear(x - wd / 2, 0, x + wd / 2, 0, [(0, R.hexc('#2f7a2a')), (0.35, R.hexc('#9bd35a')), (1, R.hexc('#2a5f25'))]))
        for ny in range(h - ht + 40, h - 20, 55):
            R.rrect(cv, x - wd / 2 - 3, ny, x + wd / 2 + 3, ny + 6, 3, R.hexc('#2f6e2a'))
        for a, ln in ((-0.6, 40), (-2.5, 36), (-1.0, 30)):
            R.polygon(cv, R.leaf_points(x, h - ht + 14, ln, 12, a), R.Linear(x - 20, h - ht - 20, x + 20, h - ht + 20, [(0, R.hexc('#b6ee7a')), (1, R.hexc('#3d8a2a'))]))
    layer = R.Canvas(w, h)
    ttf.draw_text(layer, font, 'BAMBOO', w / 2, 140, 118, R.Linear(0, 50, 0, 140, [(0, R.hexc('#d4ff8a')), (1, R.hexc('#3da13a'))]), 'center', tracking=2)
    ttf.draw_text(layer, font, 'NINJA', w / 2, 262, 118, R.Linear(0, 170, 0, 262, [(0, R.hexc('#ff8a7a')), (1, R.hexc('#c8102e'))]), 'center', tracking=6)
    layer = R.outline(layer, 5, R.hexc('#1a1430'))
    layer = R.drop_shadow(layer, 0, 7, 0.35)
    cv.blit(layer, 0, 0)
    sh = R.Canvas(w, h)
    draw_shuriken(sh, 640, 70, 26, 0.3)
    cv.blit(R.outline(sh, 2, OUT), 0, 0)
    return cv


def logo_kesto(font):
    w, h = 512, 192
    cv = R.Canvas(w, h)
    R.rrect(cv, 8, 8, w - 8, h - 8, 40, R.Linear(0, 0, w, h, [(0, R.hexc('#ff7a18')), (1, R.hexc('#af002d'))]))
    R.rrect(cv, 20, 18, w - 20, 60, 20, (255, 255, 255, 0.18))
    R.circle(cv, 96, h / 2, 52, (255, 255, 255))
    ttf.draw_text(cv, font, 'K', 96, h / 2 + 30, 86, R.hexc('#c81d25'), 'center')
    ttf.draw_text(cv, font, 'Kesto', 320, h / 2 + 34, 96, (255, 255, 255), 'center')
    return cv


def build_ui(out_dir):
    font = ttf.Font(FONT_BOLD)
    sh = Sheet('ui', max_w=1024)
    sh.add('btn_left', btn(lambda ic, c: arrow(ic, c, -1)), C)
    sh.add('btn_right', btn(lambda ic, c: arrow(ic, c, 1)), C)
    sh.add('btn_jump', btn(jump_icon), C)
    sh.add('btn_shuriken', btn(star_icon), C)
    sh.add('btn_dash', btn(dash_icon), C)
    sh.add('btn_transform', btn(transform_icon), C)
    sh.add('btn_checkpoint', btn(flag_icon), C)
    sh.add('btn_pause', btn(pause_icon, 128), C)
    sh.add('hud_coin', gen_items.coin(48, 0), C)
    sh.add('hud_gem', gen_items.gem(48, 1), C)
    sh.add('hud_scroll', gen_items.scroll(48), C)
    sh.add('hud_heart', gen_items.heart(48), C)
    sh.add('hud_ninja', head_icon(64), C)
    sh.add('dial_fill', dial(), C)
    sh.add('dial_ring', dial(ring_only=True), C)
    sh.add('bar_fill', bar(256, 32), (0.0, 0.5))
    sh.add('bar_border', bar(264, 40, fill=False), (0.0, 0.5))
    sh.add('panel_wood', wood_panel(), C)
    sh.add('panel_paper', paper_panel(), C)
    sh.add('button_normal', button_generic(), C)
    sh.add('button_orange', button_generic(top='#ffc24b', bot='#e0731a'), C)
    sh.add('button_red', button_generic(top='#ff7a7a', bot='#c8102e'), C)
    sh.add('logo_title', logo_title(font), C)
    sh.add('logo_kesto', logo_kesto(font), C)
    track = R.Canvas(320, 24)
    R.rrect(track, 0, 0, 320, 24, 12, (20, 20, 40, 0.6))
    R.rrect(track, 3, 3, 317, 21, 9, (255, 255, 255, 0.25))
    sh.add('slider_track', track, C)
    knob = R.Canvas(48, 48)
    R.circle(knob, 24, 26, 20, (0, 0, 0, 0.3))
    R.circle(knob, 24, 24, 20, R.Radial(18, 16, 30, [(0, (255, 255, 255)), (1, R.hexc('#c9d3df'))]))
    R.ring(knob, 24, 24, 19, 2.5, R.hexc('#5d6778'))
    sh.add('slider_knob', knob, C)
    sh.add('fade', R.Canvas(8, 8, (255, 255, 255)), C)
    sh.save(out_dir)
    return sh
