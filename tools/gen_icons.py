#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Launcher and window icons: a round bamboo-forest badge with a shuriken, drawn with the same
shapes and palette as the sprites, at every hicolor size (content/icons/bamboo-ninja-N.png).

Usage: python3 tools/gen_icons.py    (deterministic: no random draws)"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import raster as R                          # noqa: E402
from gen_ninja import OUT, RED, RED_D       # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256, 512)
OUT_DIR = os.path.join(os.path.dirname(HERE), 'content', 'icons')

SKY_TOP = R.hexc('#dff3d2')
SKY_BOTTOM = R.hexc('#7cc36a')
STALK = R.hexc('#3f8f3a')
STALK_L = R.hexc('#8fd16f')
STALK_D = R.hexc('#24592a')


def stalk(cv, x, y0, y1, w, s):
    """A bamboo stalk between y0 and y1 (icon units scaled by s) with its nodes."""
    R.rrect(cv, (x - w / 2 - 1.2) * s, y0 * s, (x + w / 2 + 1.2) * s, y1 * s, 1.5 * s, OUT)
    R.rrect(cv, (x - w / 2) * s, y0 * s, (x + w / 2) * s, y1 * s, 1.2 * s,
            R.Linear((x - w / 2) * s, 0, (x + w / 2) * s, 0, [(0, STALK_L), (0.45, STALK), (1, STALK_D)]))
    y = y0 + 9
    while y < y1 - 2:
        R.capsule(cv, (x - w / 2) * s, y * s, (x + w / 2) * s, y * s, 0.9 * s, STALK_D)
        y += 13


def shuriken(cv, x, y, r, s, rot):
    pts = R.star_points(x * s, y * s, r * s, r * 0.38 * s, 4, rot)
    R.polygon(cv, R.star_points(x * s, y * s, (r + 2.2) * s, (r * 0.38 + 2.2) * s, 4, rot), OUT)
    R.polygon(cv, pts, R.Linear((x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s,
                                [(0, (236, 242, 250)), (1, (120, 130, 150))]))
    R.circle(cv, x * s, y * s, r * 0.22 * s, OUT)


def icon(size):
    """Drawn in a 64-unit square, scaled to `size` pixels."""
    s = size / 64.0
    cv = R.Canvas(size, size)
    R.circle(cv, 32 * s, 32 * s, 31 * s, OUT)
    R.circle(cv, 32 * s, 32 * s, 29 * s, R.Linear(0, 4 * s, 0, 60 * s, [(0, SKY_TOP), (1, SKY_BOTTOM)]))
    # stalks clipped to the badge: drawn on their own layer, then kept inside the circle
    layer = R.Canvas(size, size)
    stalk(layer, 18, 0, 64, 7, s)
    stalk(layer, 44, 0, 64, 6, s)
    mask = R.Canvas(size, size)
    R.circle(mask, 32 * s, 32 * s, 29 * s, (255, 255, 255))
    for i in range(3, len(layer.buf), 4):
        layer.buf[i] = layer.buf[i] * mask.buf[i] // 255
    cv.blit(layer, 0, 0)
    # the headband knot's tails fluttering behind the star
    R.polyline(cv, [(14 * s, 44 * s), (22 * s, 40 * s), (30 * s, 42 * s)], 2.6 * s, OUT)
    R.polyline(cv, [(14 * s, 44 * s), (22 * s, 40 * s), (30 * s, 42 * s)], 1.6 * s,
               R.Linear(0, 38 * s, 0, 46 * s, [(0, RED), (1, RED_D)]))
    shuriken(cv, 36, 36, 17, s, math.radians(12))
    R.ellipse(cv, 22 * s, 14 * s, 9 * s, 3.5 * s, (255, 255, 255, 0.35), angle=-0.5)
    return cv


def build(out_dir=OUT_DIR):
    os.makedirs(out_dir, exist_ok=True)
    for size in SIZES:
        R.save_png(icon(size), os.path.join(out_dir, 'bamboo-ninja-%d.png' % size))


if __name__ == '__main__':
    build()
