#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Regenerate every generated asset under content/ and the asset contact sheet.

Usage: python3 tools/generate_content.py [--no-audio] [--no-sprites]
Python with Pillow (python3-pil, for PNG files and font rendering); deterministic (fixed seeds)."""
import json
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import raster as R            # noqa: E402
import ttf                    # noqa: E402
import gen_ninja              # noqa: E402
import gen_items              # noqa: E402
import gen_tiles              # noqa: E402
import gen_fx_ui              # noqa: E402
import gen_backgrounds        # noqa: E402
import gen_enemies            # noqa: E402
import gen_enemy_prefabs      # noqa: E402
import gen_menus              # noqa: E402
import gen_rate_art           # noqa: E402
import gen_traps              # noqa: E402
import gen_trap_prefabs       # noqa: E402
import gen_disguises          # noqa: E402
import gen_audio              # noqa: E402
import gen_icons              # noqa: E402

ROOT = os.path.dirname(HERE)
CONTENT = os.path.join(ROOT, 'content')
SPRITES = os.path.join(CONTENT, 'sprites')
FONT_DIR = '/usr/share/fonts/truetype/dejavu'


def contact_sheet(path):
    font = ttf.Font(os.path.join(FONT_DIR, 'DejaVuSans-Bold.ttf'))
    themes = ['forest', 'mountain', 'snow', 'fortress']
    sheets = ['ninja', 'enemies', 'traps', 'items', 'tiles'] + ['tiles_' + t for t in themes] + ['fx', 'ui', 'backgrounds'] + \
        ['backgrounds_' + t for t in themes]
    imgs = []
    for s in sheets:
        img = R.load_png(os.path.join(SPRITES, s + '.png'))
        if s.startswith('backgrounds'):
            # show the layers composited into one scene instead of the raw strip
            frames = json.load(open(os.path.join(SPRITES, s + '.json')))['frames']
            comp = R.Canvas(1024, 576)
            for k in range(6):
                x, y, w, h = frames['bg_%02d' % k]['rect']
                sub = R.Canvas(w, h)
                for yy in range(h):
                    i = ((y + yy) * img.w + x) * 4
                    sub.buf[yy * w * 4:(yy + 1) * w * 4] = img.buf[i:i + w * 4]
                comp.blit(sub, 0, 576 - h)
            img = comp
        if img.w > 1100:
            img = R.downscale(img, 2)
        imgs.append((s, img))
    W = 1060
    H = sum(img.h + 44 for _, img in imgs) + 20
    cv = R.Canvas(W, H, (236, 240, 232))
    y = 10
    for name, img in imgs:
        ttf.draw_text(cv, font, name, 12, y + 26, 22, (40, 50, 70))
        y += 36
        # checkerboard under transparent sprites
        for ty in range(0, img.h, 16):
            for tx in range(0, img.w, 16):
                if (tx // 16 + ty // 16) % 2:
                    for yy in range(ty, min(ty + 16, img.h)):
                        cv.fill_row(y + yy, 16 + tx, 16 + min(tx + 16, img.w), (214, 222, 214))
        cv.blit(img, 16, y)
        y += img.h + 8
    os.makedirs(os.path.dirname(path), exist_ok=True)
    R.save_png(cv, path)


def main():
    t0 = time.time()
    do_audio = '--no-audio' not in sys.argv
    do_sprites = '--no-sprites' not in sys.argv
    if do_sprites:
        gen_ninja.build(SPRITES)
        gen_items.build(SPRITES)
        gen_tiles.build(SPRITES, os.path.join(CONTENT, 'levels'))
        gen_fx_ui.build_fx(SPRITES)
        gen_fx_ui.build_ui(SPRITES)
        gen_backgrounds.build(SPRITES)
        gen_enemies.build(SPRITES)
        gen_enemy_prefabs.build(ROOT)
        gen_menus.build(SPRITES)
        gen_rate_art.build(SPRITES)
        gen_traps.build(SPRITES)
        gen_trap_prefabs.build(ROOT)
        gen_disguises.build(SPRITES)
        gen_icons.build()
        print('sprites done in %.1f s' % (time.time() - t0))
        contact_sheet(os.path.join(ROOT, 'docs', 'screenshots', 'asset_sheet.png'))
        print('contact sheet done in %.1f s' % (time.time() - t0))
    fonts = os.path.join(CONTENT, 'fonts')
    os.makedirs(fonts, exist_ok=True)
    for f in ('DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'):
        shutil.copyfile(os.path.join(FONT_DIR, f), os.path.join(fonts, f))
    lic = '/usr/share/doc/fonts-dejavu-core/copyright'
    if os.path.exists(lic):
        shutil.copyfile(lic, os.path.join(fonts, 'LICENSE-DejaVu.txt'))
    if do_audio:
        gen_audio.build(os.path.join(CONTENT, 'audio'))
        print('audio done in %.1f s' % (time.time() - t0))


if __name__ == '__main__':
    main()
