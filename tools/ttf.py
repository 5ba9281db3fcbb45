# SPDX-License-Identifier: MIT
"""TrueType text for the content tools, rasterised by FreeType through Pillow.

Font(path) opens a font file; draw_text() paints a line of text into a raster.Canvas with a
colour or a gradient paint. Glyphs are rendered SUPERSAMPLE times larger and box-filtered down, so
sizes and positions may be fractional; the result depends only on the inputs (deterministic)."""
import raster
from raster import Image

from PIL import ImageDraw, ImageFont

SUPERSAMPLE = 4      # glyph mask resolution per output pixel, per axis
NOMINAL_UPEM = 2048  # units of advance() (text_width() divides by it)


class Font:
    def __init__(self, path):
        self.path = path
        self.upem = NOMINAL_UPEM
        self._sizes = {}
        self.ascent, self.descent = self._pil(NOMINAL_UPEM).getmetrics()

    def _pil(self, pixels):
        pixels = max(1, int(round(pixels)))
        f = self._sizes.get(pixels)
        if f is None:
            f = self._sizes[pixels] = ImageFont.truetype(self.path, pixels, layout_engine=ImageFont.Layout.BASIC)
        return f

    def glyph(self, ch):
        """The glyph key of a character (the character itself)."""
        return ch

    def advance(self, g):
        """Advance of a glyph key in font units (upem per em)."""
        return self._pil(NOMINAL_UPEM).getlength(g)

    def text_width(self, text, size, tracking=0.0):
        s = size / self.upem
        return sum(self.advance(self.glyph(c)) * s + tracking for c in text) - tracking

    def _render(self, text, x, y, size, tracking, w, h):
        """The text drawn SUPERSAMPLE times larger into an 'L' image of (w x h) output pixels."""
        ss = SUPERSAMPLE
        w = w or int(x + self.text_width(text, size, tracking) + size) + 1
        h = h or int(y + size) + 1
        big = Image.new('L', (w * ss, h * ss), 0)
        draw = ImageDraw.Draw(big)
        font = self._pil(size * ss)
        pen = x
        for ch in text:
            draw.text((pen * ss, y * ss), ch, fill=255, font=font, anchor='ls')
            pen += self.advance(ch) * size / self.upem + tracking
        return big

    def mask(self, text, x, y, size, tracking=0.0, w=None, h=None):
        """Coverage of the text (baseline at y, left edge at x) as an 'L' image of w x h pixels."""
        return self._render(text, x, y, size, tracking, w, h).reduce(SUPERSAMPLE)

    def text_contours(self, text, x, y, size, tracking=0.0):
        """The text as fillable contours (pixel coordinates, y down): one rectangle per run of
        covered mask cells, at the supersampled resolution. For raster.polygon and friends."""
        ss = SUPERSAMPLE
        big = self._render(text, x, y, size, tracking, None, None)
        px = big.load()
        res = []
        for yy in range(big.height):
            xx = 0
            while xx < big.width:
                if px[xx, yy] < 128:
                    xx += 1
                    continue
                x0 = xx
                while xx < big.width and px[xx, yy] >= 128:
                    xx += 1
                res.append([(x0 / ss, yy / ss), (xx / ss, yy / ss), (xx / ss, (yy + 1) / ss), (x0 / ss, (yy + 1) / ss)])
        return res


def draw_text(cv, font, text, x, y, size, paint, align='left', tracking=0.0):
    """Paints text with its baseline at y; align is 'left', 'center' or 'right' about x. paint is a
    colour or a callable paint (raster.Linear, raster.Radial)."""
    if align != 'left':
        w = font.text_width(text, size, tracking)
        x -= w / 2.0 if align == 'center' else w
    cov = font.mask(text, x, y, size, tracking, cv.w, cv.h)
    box = cov.getbbox()
    if not box:
        return
    const = not callable(paint)
    data = cov.tobytes()
    buf, w = cv.buf, cv.w
    x0, y0, x1, y1 = box
    for py in range(y0, y1):
        row = py * w
        for px in range(x0, x1):
            c = data[row + px]
            if c:
                col = paint if const else paint(px + 0.5, py + 0.5)
                raster._blend(buf, (row + px) * 4, col, c / 255.0)
