# SPDX-License-Identifier: MIT
"""Tiny RGBA raster library: anti-aliased shapes, gradients, outlines, PNG I/O.

PNG files go through Pillow (Debian's python3-pil, installed by scripts/setup.sh). Colours are (r, g, b) or (r, g, b, a) with r, g, b in
0..255 and a in 0..1. Coordinates are pixels, y grows downwards, pixel (x, y)
covers [x, x+1) x [y, y+1) and is sampled at its centre.
"""
import math
import sys

try:
    from PIL import Image
except ImportError:  # a Python of its own (pyenv, venv) beside the system one holding python3-pil
    sys.path.append('/usr/lib/python3/dist-packages')
    from PIL import Image


def hexc(s, a=1.0):
    s = s.lstrip('#')
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


def mix(c0, c1, t):
    a0 = c0[3] if len(c0) > 3 else 1.0
    a1 = c1[3] if len(c1) > 3 else 1.0
    return (c0[0] + (c1[0] - c0[0]) * t, c0[1] + (c1[1] - c0[1]) * t,
            c0[2] + (c1[2] - c0[2]) * t, a0 + (a1 - a0) * t)


def shade(c, k):
    """k > 0 lightens towards white, k < 0 darkens towards black."""
    a = c[3] if len(c) > 3 else 1.0
    if k >= 0:
        return (c[0] + (255 - c[0]) * k, c[1] + (255 - c[1]) * k, c[2] + (255 - c[2]) * k, a)
    k = 1 + k
    return (c[0] * k, c[1] * k, c[2] * k, a)


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def _stops_eval(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        if t <= stops[i][0]:
            t0, c0 = stops[i - 1]
            t1, c1 = stops[i]
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 1.0)
    return stops[-1][1]


class Linear:
    """Linear gradient paint from (x0, y0) to (x1, y1) through colour stops."""

    def __init__(self, x0, y0, x1, y1, stops):
        self.x0, self.y0 = x0, y0
        dx, dy = x1 - x0, y1 - y0
        l2 = dx * dx + dy * dy or 1.0
        self.kx, self.ky = dx / l2, dy / l2
        if not isinstance(stops[0][0], (int, float)):
            n = len(stops) - 1
            stops = [(i / n, c) for i, c in enumerate(stops)]
        self.stops = [(t, c if len(c) > 3 else (c[0], c[1], c[2], 1.0)) for t, c in stops]
        # quantised lookup table keeps per-pixel cost low
        self.lut = [_stops_eval(self.stops, i / 255.0) for i in range(256)]

    def __call__(self, x, y):
        t = (x - self.x0) * self.kx + (y - self.y0) * self.ky
        i = int(t * 255)
        return self.lut[0 if i < 0 else (255 if i > 255 else i)]


class Radial:
    def __init__(self, cx, cy, r, stops):
        self.cx, self.cy, self.r = cx, cy, r
        if not isinstance(stops[0][0], (int, float)):
            n = len(stops) - 1
            stops = [(i / n, c) for i, c in enumerate(stops)]
        self.stops = [(t, c if len(c) > 3 else (c[0], c[1], c[2], 1.0)) for t, c in stops]
        self.lut = [_stops_eval(self.stops, i / 255.0) for i in range(256)]

    def __call__(self, x, y):
        t = math.hypot(x - self.cx, y - self.cy) / self.r
        i = int(t * 255)
        return self.lut[255 if i > 255 else i]


class Canvas:
    def __init__(self, w, h, color=None):
        self.w, self.h = w, h
        if color is None:
            self.buf = bytearray(w * h * 4)
        else:
            a = color[3] if len(color) > 3 else 1.0
            px = bytes((int(color[0]), int(color[1]), int(color[2]), int(a * 255 + 0.5)))
            self.buf = bytearray(px * (w * h))

    # -- pixel level -------------------------------------------------------
    def blend(self, x, y, c, cov=1.0):
        if x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        _blend(self.buf, (y * self.w + x) * 4, c, cov)

    def get(self, x, y):
        i = (y * self.w + x) * 4
        b = self.buf
        return (b[i], b[i + 1], b[i + 2], b[i + 3] / 255.0)

    def fill_row(self, y, x0, x1, c):
        """Opaque-or-not span fill with whole pixels [x0, x1)."""
        x0 = max(0, x0)
        x1 = min(self.w, x1)
        if x1 <= x0 or y < 0 or y >= self.h:
            return
        a = c[3] if len(c) > 3 else 1.0
        if a >= 0.999:
            i = (y * self.w + x0) * 4
            self.buf[i:i + (x1 - x0) * 4] = bytes((int(c[0]), int(c[1]), int(c[2]), 255)) * (x1 - x0)
        else:
            for x in range(x0, x1):
                _blend(self.buf, (y * self.w + x) * 4, c, 1.0)

    def copy(self):
        cv = Canvas(self.w, self.h)
        cv.buf[:] = self.buf
        return cv

    def blit(self, src, dx, dy, opacity=1.0):
        """Composite src over self with its top-left at (dx, dy)."""
        dx, dy = int(round(dx)), int(round(dy))
        sb, db = src.buf, self.buf
        for sy in range(src.h):
            y = sy + dy
            if y < 0 or y >= self.h:
                continue
            for sx in range(src.w):
                x = sx + dx
                if x < 0 or x >= self.w:
                    continue
                si = (sy * src.w + sx) * 4
                a = sb[si + 3]
                if a == 0:
                    continue
                _blend(db, (y * self.w + x) * 4, (sb[si], sb[si + 1], sb[si + 2], a / 255.0), opacity)

    def paste(self, src, dx, dy):
        """Copy src pixels (no blending) into self at (dx, dy)."""
        for sy in range(src.h):
            y = sy + dy
            if 0 <= y < self.h:
                x0 = max(0, dx)
                x1 = min(self.w, dx + src.w)
                if x1 > x0:
                    di = (y * self.w + x0) * 4
                    si = (sy * src.w + (x0 - dx)) * 4
                    self.buf[di:di + (x1 - x0) * 4] = src.buf[si:si + (x1 - x0) * 4]

    def multiply_alpha(self, k):
        b = self.buf
        for i in range(3, len(b), 4):
            if b[i]:
                b[i] = int(b[i] * k + 0.5)

    def save(self, path):
        save_png(self, path)


def _blend(buf, i, c, cov):
    a = (c[3] if len(c) > 3 else 1.0) * cov
    if a <= 0.002:
        return
    da = buf[i + 3]
    if da == 0 or a >= 0.998:
        if a >= 0.998:
            buf[i] = int(c[0]); buf[i + 1] = int(c[1]); buf[i + 2] = int(c[2]); buf[i + 3] = 255
            return
        buf[i] = int(c[0]); buf[i + 1] = int(c[1]); buf[i + 2] = int(c[2])
        buf[i + 3] = int(a * 255 + 0.5)
        return
    dA = da / 255.0
    oa = a + dA * (1 - a)
    k = a / oa
    r0, g0, b0 = buf[i], buf[i + 1], buf[i + 2]
    buf[i] = int(r0 + (c[0] - r0) * k + 0.5)
    buf[i + 1] = int(g0 + (c[1] - g0) * k + 0.5)
    buf[i + 2] = int(b0 + (c[2] - b0) * k + 0.5)
    buf[i + 3] = int(oa * 255 + 0.5)


# -- SDF shapes -------------------------------------------------------------

def fill_sdf(cv, bbox, sdf, paint, alpha=1.0):
    x0, y0, x1, y1 = bbox
    x0 = max(0, int(math.floor(x0)) - 1)
    y0 = max(0, int(math.floor(y0)) - 1)
    x1 = min(cv.w, int(math.ceil(x1)) + 1)
    y1 = min(cv.h, int(math.ceil(y1)) + 1)
    const = not callable(paint)
    buf, w = cv.buf, cv.w
    for py in range(y0, y1):
        fy = py + 0.5
        base = py * w
        for px in range(x0, x1):
            d = sdf(px + 0.5, fy)
            if d >= 0.5:
                continue
            cov = 1.0 if d <= -0.5 else 0.5 - d
            c = paint if const else paint(px + 0.5, fy)
            _blend(buf, (base + px) * 4, c, cov * alpha)


def circle(cv, cx, cy, r, paint, alpha=1.0):
    def sdf(x, y):
        return math.hypot(x - cx, y - cy) - r
    fill_sdf(cv, (cx - r, cy - r, cx + r, cy + r), sdf, paint, alpha)


def ring(cv, cx, cy, r, width, paint, alpha=1.0):
    hw = width / 2.0

    def sdf(x, y):
        return abs(math.hypot(x - cx, y - cy) - r) - hw
    R = r + hw
    fill_sdf(cv, (cx - R, cy - R, cx + R, cy + R), sdf, paint, alpha)


def ellipse(cv, cx, cy, rx, ry, paint, angle=0.0, alpha=1.0):
    ca, sa = math.cos(angle), math.sin(angle)
    irx, iry = 1.0 / rx, 1.0 / ry

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        u = dx * ca + dy * sa
        v = -dx * sa + dy * ca
        k0 = math.hypot(u * irx, v * iry)
        if k0 < 1e-6:
            return -min(rx, ry)
        k1 = math.hypot(u * irx * irx, v * iry * iry)
        return k0 * (k0 - 1.0) / k1
    R = max(rx, ry)
    fill_sdf(cv, (cx - R, cy - R, cx + R, cy + R), sdf, paint, alpha)


def rrect(cv, x0, y0, x1, y1, rad, paint, angle=0.0, alpha=1.0):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - rad, (y1 - y0) / 2.0 - rad
    ca, sa = math.cos(angle), math.sin(angle)

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        u = abs(dx * ca + dy * sa) - hx
        v = abs(-dx * sa + dy * ca) - hy
        out = math.hypot(max(u, 0.0), max(v, 0.0))
        return out + min(max(u, v), 0.0) - rad
    R = math.hypot(x1 - x0, y1 - y0) / 2.0 if angle else 0
    if angle:
        fill_sdf(cv, (cx - R, cy - R, cx + R, cy + R), sdf, paint, alpha)
    else:
        fill_sdf(cv, (x0, y0, x1, y1), sdf, paint, alpha)


def capsule(cv, ax, ay, bx, by, r0, paint, r1=None, alpha=1.0):
    """Thick line from a to b, radius r0 at a and r1 at b (round caps)."""
    if r1 is None:
        r1 = r0
    vx, vy = bx - ax, by - ay
    l2 = vx * vx + vy * vy or 1e-9

    def sdf(x, y):
        px, py = x - ax, y - ay
        t = (px * vx + py * vy) / l2
        t = 0.0 if t < 0 else (1.0 if t > 1 else t)
        return math.hypot(px - vx * t, py - vy * t) - (r0 + (r1 - r0) * t)
    R = max(r0, r1)
    fill_sdf(cv, (min(ax, bx) - R, min(ay, by) - R, max(ax, bx) + R, max(ay, by) + R), sdf, paint, alpha)


def polyline(cv, pts, r, paint, alpha=1.0, r_end=None):
    """Round-jointed stroke of radius r along pts, drawn in one pass (no overlap
    darkening). r_end tapers the radius linearly towards the last point."""
    segs = []
    n = len(pts) - 1
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        ra = r if r_end is None else r + (r_end - r) * i / n
        rb = r if r_end is None else r + (r_end - r) * (i + 1) / n
        vx, vy = bx - ax, by - ay
        segs.append((ax, ay, vx, vy, vx * vx + vy * vy or 1e-9, ra, rb))

    def sdf(x, y):
        best = 1e9
        for ax, ay, vx, vy, l2, ra, rb in segs:
            px, py = x - ax, y - ay
            t = (px * vx + py * vy) / l2
            t = 0.0 if t < 0 else (1.0 if t > 1 else t)
            d = math.hypot(px - vx * t, py - vy * t) - (ra + (rb - ra) * t)
            if d < best:
                best = d
        return best
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    R = max(r, r_end or 0)
    fill_sdf(cv, (min(xs) - R, min(ys) - R, max(xs) + R, max(ys) + R), sdf, paint, alpha)


# -- polygons (scanline, non-zero winding) ------------------------------------

def poly_coverage(contours, w, h, ss=5):
    """Yield (y, x0, covs) rows of coverage for the contours, clipped to w x h."""
    edges = []
    ymin, ymax, xmin, xmax = 1e9, -1e9, 1e9, -1e9
    for c in contours:
        n = len(c)
        for i in range(n):
            x0, y0 = c[i]
            x1, y1 = c[(i + 1) % n]
            xmin = min(xmin, x0); xmax = max(xmax, x0)
            ymin = min(ymin, y0); ymax = max(ymax, y0)
            if y0 == y1:
                continue
            d = 1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
                d = -1
            edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), d))
    if not edges:
        return
    bx0 = max(0, int(math.floor(xmin)))
    bx1 = min(w, int(math.ceil(xmax)) + 1)
    if bx1 <= bx0:
        return
    nx = bx1 - bx0
    wgt = 1.0 / ss
    for py in range(max(0, int(math.floor(ymin))), min(h, int(math.ceil(ymax)) + 1)):
        acc = [0.0] * (nx + 2)
        diff = [0.0] * (nx + 2)
        hit = False
        for s in range(ss):
            sy = py + (s + 0.5) / ss
            xs = [(x0 + (sy - y0) * dx, d) for (y0, y1, x0, dx, d) in edges if y0 <= sy < y1]
            if len(xs) < 2:
                continue
            xs.sort()
            wind = 0
            for k in range(len(xs) - 1):
                wind += xs[k][1]
                if wind == 0:
                    continue
                xa = xs[k][0] - bx0
                xb = xs[k + 1][0] - bx0
                if xa < 0:
                    xa = 0.0
                if xb > nx:
                    xb = float(nx)
                if xb <= xa:
                    continue
                hit = True
                ia, ib = int(xa), int(xb)
                if ia == ib:
                    acc[ia] += (xb - xa) * wgt
                else:
                    acc[ia] += (ia + 1 - xa) * wgt
                    diff[ia + 1] += wgt
                    diff[ib] -= wgt
                    acc[ib] += (xb - ib) * wgt
        if not hit:
            continue
        run = 0.0
        for i in range(nx + 1):
            run += diff[i]
            acc[i] += run
        yield py, bx0, acc[:nx]


def polygon(cv, contours, paint, alpha=1.0):
    """Fill one contour (list of points) or several (list of lists)."""
    if contours and isinstance(contours[0][0], (int, float)):
        contours = [contours]
    const = not callable(paint)
    buf, w = cv.buf, cv.w
    for py, x0, covs in poly_coverage(contours, cv.w, cv.h):
        fy = py + 0.5
        base = py * w
        for i, c in enumerate(covs):
            if c <= 0.002:
                continue
            if c > 1:
                c = 1.0
            px = x0 + i
            col = paint if const else paint(px + 0.5, fy)
            _blend(buf, (base + px) * 4, col, c * alpha)


def star_points(cx, cy, r_out, r_in, n, rot=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ngon(cx, cy, rx, ry, n=48, rot=0.0):
    return [(cx + rx * math.cos(rot + 2 * math.pi * i / n), cy + ry * math.sin(rot + 2 * math.pi * i / n))
            for i in range(n)]


def rotate_pts(pts, cx, cy, ang):
    ca, sa = math.cos(ang), math.sin(ang)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in pts]


def bezier(p0, p1, p2, p3, n=16):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def leaf_points(x, y, length, width, ang, n=10):
    """Pointed leaf from its base (x, y) towards angle ang."""
    pts = []
    for i in range(n + 1):
        t = i / n
        pts.append((t * length, math.sin(math.pi * t) ** 0.8 * width / 2 * (1 - 0.3 * t)))
    for i in range(n - 1, 0, -1):
        t = i / n
        pts.append((t * length, -math.sin(math.pi * t) ** 0.8 * width / 2 * (1 - 0.3 * t)))
    ca, sa = math.cos(ang), math.sin(ang)
    return [(x + u * ca - v * sa, y + u * sa + v * ca) for u, v in pts]


# -- layer operations --------------------------------------------------------

def outline(layer, radius, color, pad_check=True):
    """Return a new canvas: layer with a solid outline of `radius` px under it."""
    w, h = layer.w, layer.h
    INF = 1e9
    b = layer.buf
    d = [INF] * (w * h)
    for i in range(w * h):
        a = b[i * 4 + 3]
        if a >= 250:
            d[i] = 0.0
        elif a > 8:
            d[i] = 1.0 - a / 255.0
    s2 = 1.41421356
    # two-pass chamfer distance
    for y in range(h):
        row = y * w
        for x in range(w):
            i = row + x
            v = d[i]
            if x > 0 and d[i - 1] + 1 < v:
                v = d[i - 1] + 1
            if y > 0:
                j = i - w
                if d[j] + 1 < v:
                    v = d[j] + 1
                if x > 0 and d[j - 1] + s2 < v:
                    v = d[j - 1] + s2
                if x < w - 1 and d[j + 1] + s2 < v:
                    v = d[j + 1] + s2
            d[i] = v
    for y in range(h - 1, -1, -1):
        row = y * w
        for x in range(w - 1, -1, -1):
            i = row + x
            v = d[i]
            if x < w - 1 and d[i + 1] + 1 < v:
                v = d[i + 1] + 1
            if y < h - 1:
                j = i + w
                if d[j] + 1 < v:
                    v = d[j] + 1
                if x < w - 1 and d[j + 1] + s2 < v:
                    v = d[j + 1] + s2
                if x > 0 and d[j - 1] + s2 < v:
                    v = d[j - 1] + s2
            d[i] = v
    out = Canvas(w, h)
    ob = out.buf
    ca = color[3] if len(color) > 3 else 1.0
    cr, cg, cb = int(color[0]), int(color[1]), int(color[2])
    lim = radius + 1.0
    for i in range(w * h):
        v = d[i]
        if v < lim:
            a = lim - v
            if a > 1:
                a = 1.0
            ob[i * 4] = cr; ob[i * 4 + 1] = cg; ob[i * 4 + 2] = cb
            ob[i * 4 + 3] = int(a * ca * 255 + 0.5)
    out.blit(layer, 0, 0)
    return out


def transform(layer, ang=0.0, sx=1.0, sy=1.0, cx=None, cy=None, out_w=None, out_h=None, ox=0.0, oy=0.0):
    """Rotate/scale layer about (cx, cy) (bilinear, premultiplied), mapping the
    centre to (cx + ox, cy + oy) of an out_w x out_h canvas."""
    w, h = layer.w, layer.h
    if cx is None:
        cx, cy = w / 2.0, h / 2.0
    ow = out_w or w
    oh = out_h or h
    out = Canvas(ow, oh)
    b, ob = layer.buf, out.buf
    ca, sa = math.cos(ang), math.sin(ang)
    tx, ty = cx + ox, cy + oy
    for y in range(oh):
        for x in range(ow):
            dx, dy = x + 0.5 - tx, y + 0.5 - ty
            u = (dx * ca + dy * sa) / sx + cx - 0.5
            v = (-dx * sa + dy * ca) / sy + cy - 0.5
            if u < -1 or v < -1 or u >= w or v >= h:
                continue
            x0, y0 = int(math.floor(u)), int(math.floor(v))
            fx, fy = u - x0, v - y0
            r = g = bl = a = 0.0
            for (xx, yy, wt) in ((x0, y0, (1 - fx) * (1 - fy)), (x0 + 1, y0, fx * (1 - fy)),
                                 (x0, y0 + 1, (1 - fx) * fy), (x0 + 1, y0 + 1, fx * fy)):
                if 0 <= xx < w and 0 <= yy < h and wt > 0:
                    i = (yy * w + xx) * 4
                    pa = b[i + 3] * wt
                    if pa:
                        r += b[i] * pa; g += b[i + 1] * pa; bl += b[i + 2] * pa; a += pa
            if a > 0.5:
                i = (y * ow + x) * 4
                ob[i] = min(255, int(r / a + 0.5)); ob[i + 1] = min(255, int(g / a + 0.5))
                ob[i + 2] = min(255, int(bl / a + 0.5)); ob[i + 3] = min(255, int(a + 0.5))
    return out


def downscale(layer, factor):
    """Box-filter shrink by an integer factor (premultiplied)."""
    w, h = layer.w // factor, layer.h // factor
    out = Canvas(w, h)
    b, ob, W = layer.buf, out.buf, layer.w
    n = factor * factor
    for y in range(h):
        for x in range(w):
            r = g = bl = a = 0
            for yy in range(y * factor, y * factor + factor):
                i = (yy * W + x * factor) * 4
                for _ in range(factor):
                    pa = b[i + 3]
                    r += b[i] * pa; g += b[i + 1] * pa; bl += b[i + 2] * pa; a += pa
                    i += 4
            if a:
                j = (y * w + x) * 4
                ob[j] = r // a; ob[j + 1] = g // a; ob[j + 2] = bl // a; ob[j + 3] = a // n
    return out


def resize(layer, w, h):
    """Bilinear resize to w x h."""
    return transform(layer, 0.0, w / layer.w, h / layer.h, layer.w / 2.0, layer.h / 2.0, w, h,
                     w / 2.0 - layer.w / 2.0, h / 2.0 - layer.h / 2.0)


def tint(layer, color, amount):
    b = layer.buf
    for i in range(0, len(b), 4):
        if b[i + 3]:
            b[i] = int(b[i] + (color[0] - b[i]) * amount)
            b[i + 1] = int(b[i + 1] + (color[1] - b[i + 1]) * amount)
            b[i + 2] = int(b[i + 2] + (color[2] - b[i + 2]) * amount)


def drop_shadow(layer, dx, dy, alpha):
    """Return layer with a flat dark copy offset by (dx, dy) under it."""
    out = Canvas(layer.w, layer.h)
    sh = layer.copy()
    b = sh.buf
    for i in range(0, len(b), 4):
        b[i] = b[i + 1] = b[i + 2] = 0
        b[i + 3] = int(b[i + 3] * alpha)
    out.blit(sh, dx, dy)
    out.blit(layer, 0, 0)
    return out


# -- PNG (Pillow) -------------------------------------------------------------

def save_png(cv, path):
    """Writes the canvas as an 8-bit RGBA PNG (Pillow's encoder, fixed compression level, no
    metadata: the same pixels give the same file). A file that already holds exactly these pixels
    is left as it is, so regenerating changes only the assets whose pixels changed."""
    data = bytes(cv.buf)
    try:
        with Image.open(path) as old:
            if old.size == (cv.w, cv.h) and old.convert('RGBA').tobytes() == data:
                return
    except (OSError, ValueError):
        pass  # missing or unreadable: written anew
    Image.frombytes('RGBA', (cv.w, cv.h), data).save(path, format='PNG', compress_level=9)


def load_png(path):
    """Loads any PNG Pillow reads (palette, grey, RGB, RGBA, interlaced) as an RGBA canvas."""
    with Image.open(path) as img:
        rgba = img.convert('RGBA')
        cv = Canvas(rgba.width, rgba.height)
        cv.buf[:] = rgba.tobytes()
    return cv
