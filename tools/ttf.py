"""Minimal TrueType outline reader (glyf/loca/cmap format 4/hmtx) for drawing
text with raster.polygon. Handles simple and offset-only composite glyphs."""
import struct

import raster


class Font:
    def __init__(self, path):
        with open(path, 'rb') as f:
            self.d = d = f.read()
        num, = struct.unpack('>H', d[4:6])
        self.tables = {}
        for i in range(num):
            tag, _, off, ln = struct.unpack('>4sIII', d[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode('latin-1')] = (off, ln)
        head = self.tables['head'][0]
        self.upem, = struct.unpack('>H', d[head + 18:head + 20])
        self.loc_long = struct.unpack('>h', d[head + 50:head + 52])[0] == 1
        maxp = self.tables['maxp'][0]
        self.nglyphs, = struct.unpack('>H', d[maxp + 4:maxp + 6])
        hhea = self.tables['hhea'][0]
        self.ascent, self.descent = struct.unpack('>hh', d[hhea + 4:hhea + 8])
        self.nhm, = struct.unpack('>H', d[hhea + 34:hhea + 36])
        self._cmap()
        self.cache = {}

    def _cmap(self):
        d = self.d
        base = self.tables['cmap'][0]
        n, = struct.unpack('>H', d[base + 2:base + 4])
        self.cmap = {}
        for i in range(n):
            pid, eid, off = struct.unpack('>HHI', d[base + 4 + 8 * i:base + 12 + 8 * i])
            if pid == 3 and eid == 1:
                t = base + off
                if struct.unpack('>H', d[t:t + 2])[0] != 4:
                    continue
                segx2, = struct.unpack('>H', d[t + 6:t + 8])
                seg = segx2 // 2
                ends = struct.unpack('>%dH' % seg, d[t + 14:t + 14 + segx2])
                starts = struct.unpack('>%dH' % seg, d[t + 16 + segx2:t + 16 + 2 * segx2])
                deltas = struct.unpack('>%dh' % seg, d[t + 16 + 2 * segx2:t + 16 + 3 * segx2])
                roff_pos = t + 16 + 3 * segx2
                roffs = struct.unpack('>%dH' % seg, d[roff_pos:roff_pos + segx2])
                for s in range(seg):
                    for c in range(starts[s], min(ends[s], 0x2FFF) + 1):
                        if roffs[s] == 0:
                            g = (c + deltas[s]) & 0xFFFF
                        else:
                            p = roff_pos + 2 * s + roffs[s] + 2 * (c - starts[s])
                            g, = struct.unpack('>H', d[p:p + 2])
                            if g:
                                g = (g + deltas[s]) & 0xFFFF
                        self.cmap[c] = g
                return

    def advance(self, g):
        off = self.tables['hmtx'][0]
        i = min(g, self.nhm - 1)
        return struct.unpack('>H', self.d[off + 4 * i:off + 4 * i + 2])[0]

    def _loca(self, g):
        off = self.tables['loca'][0]
        d = self.d
        if self.loc_long:
            a, b = struct.unpack('>II', d[off + 4 * g:off + 4 * g + 8])
        else:
            a, b = struct.unpack('>HH', d[off + 2 * g:off + 2 * g + 4])
            a, b = a * 2, b * 2
        return a, b

    def contours(self, g):
        """Glyph outline as lists of (x, y) font-unit points (y up), curves flattened."""
        if g in self.cache:
            return self.cache[g]
        d = self.d
        a, b = self._loca(g)
        if a == b:
            self.cache[g] = []
            return []
        p = self.tables['glyf'][0] + a
        nc, = struct.unpack('>h', d[p:p + 2])
        out = []
        if nc < 0:
            q = p + 10
            while True:
                flags, gi = struct.unpack('>HH', d[q:q + 4])
                q += 4
                if flags & 1:
                    dx, dy = struct.unpack('>hh', d[q:q + 4]); q += 4
                else:
                    dx, dy = struct.unpack('>bb', d[q:q + 2]); q += 2
                if flags & 8:
                    q += 2
                elif flags & 0x40:
                    q += 4
                elif flags & 0x80:
                    q += 8
                for c in self.contours(gi):
                    out.append([(x + dx, y + dy) for x, y in c])
                if not flags & 0x20:
                    break
            self.cache[g] = out
            return out
        ends = struct.unpack('>%dH' % nc, d[p + 10:p + 10 + 2 * nc])
        q = p + 10 + 2 * nc
        ilen, = struct.unpack('>H', d[q:q + 2])
        q += 2 + ilen
        npts = ends[-1] + 1
        flags = []
        while len(flags) < npts:
            f = d[q]; q += 1
            flags.append(f)
            if f & 8:
                r = d[q]; q += 1
                flags.extend([f] * r)
        xs, ys = [], []
        v = 0
        for f in flags:
            if f & 2:
                dv = d[q]; q += 1
                v += dv if f & 16 else -dv
            elif not f & 16:
                v += struct.unpack('>h', d[q:q + 2])[0]; q += 2
            xs.append(v)
        v = 0
        for f in flags:
            if f & 4:
                dv = d[q]; q += 1
                v += dv if f & 32 else -dv
            elif not f & 32:
                v += struct.unpack('>h', d[q:q + 2])[0]; q += 2
            ys.append(v)
        start = 0
        for e in ends:
            pts = [(xs[i], ys[i], flags[i] & 1) for i in range(start, e + 1)]
            start = e + 1
            out.append(_flatten(pts))
        self.cache[g] = out
        return out

    def glyph(self, ch):
        return self.cmap.get(ord(ch), 0)

    def text_width(self, text, size, tracking=0.0):
        s = size / self.upem
        return sum(self.advance(self.glyph(c)) * s + tracking for c in text) - tracking

    def text_contours(self, text, x, y, size, tracking=0.0):
        """Contours (pixel coordinates, y down) of text with its baseline at y."""
        s = size / self.upem
        res = []
        for ch in text:
            g = self.glyph(ch)
            for c in self.contours(g):
                res.append([(x + px * s, y - py * s) for px, py in c])
            x += self.advance(g) * s + tracking
        return res


def _flatten(pts):
    n = len(pts)
    if n == 0:
        return []
    # find an on-curve start point
    k = next((i for i in range(n) if pts[i][2]), None)
    if k is None:
        x0 = (pts[0][0] + pts[1][0]) / 2.0
        y0 = (pts[0][1] + pts[1][1]) / 2.0
        pts = [(x0, y0, 1)] + pts
        n += 1
        k = 0
    seq = pts[k:] + pts[:k]
    out = [(seq[0][0], seq[0][1])]
    cur = (seq[0][0], seq[0][1])
    ctrl = None
    for x, y, on in seq[1:] + [seq[0]]:
        if on:
            if ctrl is None:
                out.append((x, y))
            else:
                out.extend(_quad(cur, ctrl, (x, y)))
                ctrl = None
            cur = (x, y)
        else:
            if ctrl is not None:
                mid = ((ctrl[0] + x) / 2.0, (ctrl[1] + y) / 2.0)
                out.extend(_quad(cur, ctrl, mid))
                cur = mid
            ctrl = (x, y)
    return out


def _quad(p0, p1, p2, n=8):
    r = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        r.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
    return r


def draw_text(cv, font, text, x, y, size, paint, align='left', tracking=0.0):
    if align != 'left':
        w = font.text_width(text, size, tracking)
        x -= w / 2.0 if align == 'center' else w
    raster.polygon(cv, font.text_contours(text, x, y, size, tracking), paint)
