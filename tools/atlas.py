# SPDX-License-Identifier: MIT
"""Sprite sheet packer writing <sheet>.png + <sheet>.json in the game's atlas format."""
import json
import os

import raster


def extrude_edges(img, x, y, w, h, n):
    """Repeat the border rows and columns of the frame at (x, y, w, h) n pixels outward (corners too)."""
    b, iw = img.buf, img.w
    for yy in range(max(0, y - n), min(img.h, y + h + n)):
        sy = min(max(yy, y), y + h - 1)
        row = (sy * iw) * 4
        dst = (yy * iw) * 4
        if yy != sy:
            b[dst + x * 4:dst + (x + w) * 4] = b[row + x * 4:row + (x + w) * 4]
        left, right = b[row + x * 4:row + x * 4 + 4], b[row + (x + w - 1) * 4:row + (x + w) * 4]
        for k in range(1, n + 1):
            if x - k >= 0:
                b[dst + (x - k) * 4:dst + (x - k + 1) * 4] = left
            if x + w - 1 + k < iw:
                b[dst + (x + w - 1 + k) * 4:dst + (x + w + k) * 4] = right


class Sheet:
    def __init__(self, name, ppu=64, pad=2, max_w=1024, extrude=0):
        """extrude: copy each frame's border pixels this far out into its padding (at most pad,
        or half the gap in a fixed layout), so that smoothing at a frame's edge samples the frame
        itself and not its neighbour in the sheet (tiles drawn side by side show no seam)."""
        self.name, self.ppu, self.pad, self.max_w, self.extrude = name, ppu, pad, max_w, extrude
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
            if self.extrude:
                extrude_edges(img, x, y, cv.w, cv.h, self.extrude)
            frames[name] = {"rect": [x, y, cv.w, cv.h], "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}
        os.makedirs(out_dir, exist_ok=True)
        raster.save_png(img, os.path.join(out_dir, self.name + '.png'))
        doc = {"image": self.name + '.png', "pixelsPerUnit": self.ppu, "frames": frames, "clips": self.clips}
        with open(os.path.join(out_dir, self.name + '.json'), 'w') as f:
            json.dump(doc, f, indent=1)
            f.write('\n')
        return img
