# SPDX-License-Identifier: MIT
"""Sprite sheet packer writing <sheet>.png + <sheet>.json in the game's atlas format."""
import json
import os

import raster


class Sheet:
    def __init__(self, name, ppu=64, pad=2, max_w=1024):
        self.name, self.ppu, self.pad, self.max_w = name, ppu, pad, max_w
        self.frames = []      # (name, canvas, pivot)
        self.clips = {}

    def add(self, name, cv, pivot=(0.5, 0.0)):
        self.frames.append((name, cv, pivot))
        return name

    def clip(self, name, frames, fps=10, loop=True):
        self.clips[name] = {"frames": list(frames), "fps": fps, "loop": loop}

    def pack(self):
        """Shelf packing, tallest first; returns (width, height, placements)."""
        order = sorted(range(len(self.frames)), key=lambda i: (-self.frames[i][1].h, i))
        pad = self.pad
        x = y = pad
        shelf_h = 0
        place = {}
        width = 0
        for i in order:
            cv = self.frames[i][1]
            if x + cv.w + pad > self.max_w:
                x = pad
                y += shelf_h + pad
                shelf_h = 0
            place[i] = (x, y)
            x += cv.w + pad
            width = max(width, x)
            shelf_h = max(shelf_h, cv.h)
        height = y + shelf_h + pad
        return width, height, place

    def save(self, out_dir, fixed_layout=None):
        if fixed_layout is None:
            w, h, place = self.pack()
        else:
            w, h, place = fixed_layout
        img = raster.Canvas(w, h)
        frames = {}
        for i, (name, cv, pivot) in enumerate(self.frames):
            x, y = place[i]
            img.paste(cv, x, y)
            frames[name] = {"rect": [x, y, cv.w, cv.h], "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}
        os.makedirs(out_dir, exist_ok=True)
        raster.save_png(img, os.path.join(out_dir, self.name + '.png'))
        doc = {"image": self.name + '.png', "pixelsPerUnit": self.ppu, "frames": frames, "clips": self.clips}
        with open(os.path.join(out_dir, self.name + '.json'), 'w') as f:
            json.dump(doc, f, indent=1)
            f.write('\n')
        return img
