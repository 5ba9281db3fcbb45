# SPDX-License-Identifier: MIT
"""Rate prompt art (rate sheet): the full and empty stars of the star rating and a small star
badge for the buttons."""
import raster as R
from atlas import Sheet

C = (0.5, 0.5)


def star(full, size=96):
    cv = R.Canvas(size, size)
    c = size / 2
    outer = R.star_points(c, c + 3, size * 0.47, size * 0.2, 5)
    inner = R.star_points(c, c + 3, size * 0.38, size * 0.16, 5)
    R.polygon(cv, [outer], R.hexc('#5a3a12'))  # ink outline, as the game's panels
    if full:
        R.polygon(cv, [inner], R.Linear(0, c - size * 0.4, 0, c + size * 0.4,
                                        [(0, R.hexc('#ffe27a')), (1, R.hexc('#f0a012'))]))
        R.polygon(cv, [R.star_points(c - size * 0.06, c - size * 0.04, size * 0.12, size * 0.05, 5)],
                  R.hexc('#fff6c8', 0.8))
    else:
        R.polygon(cv, [inner], R.hexc('#e9dcc0'))
    return cv


def build(out_dir):
    sh = Sheet('rate', max_w=512)
    sh.add('star_full', star(True), C)
    sh.add('star_empty', star(False), C)
    sh.save(out_dir)


if __name__ == '__main__':
    import os
    import sys
    here = os.path.dirname(os.path.abspath(__file__))
    build(os.path.join(os.path.dirname(here), 'content', 'sprites'))
    sys.exit(0)
