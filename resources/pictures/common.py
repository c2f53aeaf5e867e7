"""Helpers the picture scripts share: the glyph cells of our font, supersampled
drawing, and a small perspective camera for the machines."""
import math
import pathlib
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "font"))
from make_font import read_cells  # noqa: E402

CELLS = read_cells(HERE.parent / "font" / "glyphs.txt")

# The loader's own colours, so the pictures sit in its palette.
BORDER = (134, 122, 222)
SCREEN = (72, 58, 170)


def text(draw, x, y, string, scale, fill):
    """Draws text with the font's pixel cells, each pixel a scale x scale block."""
    for i, ch in enumerate(string):
        rows = CELLS.get(ord(ch))
        if rows is None:
            continue
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == "#":
                    px = x + (i * 8 + c) * scale
                    py = y + r * scale
                    draw.rectangle([px, py, px + scale - 1, py + scale - 1], fill=fill)


class Canvas:
    """An RGBA layer drawn at SS times the size and shrunk at the end, which
    smooths every edge without blurring the shapes."""

    def __init__(self, width, height, ss=4, background=(0, 0, 0, 0)):
        self.ss = ss
        self.size = (width, height)
        self.image = Image.new("RGBA", (width * ss, height * ss), background)
        self.draw = ImageDraw.Draw(self.image)

    def s(self, points):
        return [(x * self.ss, y * self.ss) for x, y in points]

    def polygon(self, points, fill, outline=None, width=1):
        self.draw.polygon(self.s(points), fill=fill)
        if outline is not None:
            pts = self.s(points)
            self.draw.line(pts + [pts[0]], fill=outline, width=max(1, round(width * self.ss)), joint="curve")

    def ellipse(self, box, fill=None, outline=None, width=1):
        x0, y0, x1, y1 = box
        self.draw.ellipse([x0 * self.ss, y0 * self.ss, x1 * self.ss, y1 * self.ss],
                          fill=fill, outline=outline, width=max(1, round(width * self.ss)))

    def rounded(self, box, radius, fill=None, outline=None, width=1):
        x0, y0, x1, y1 = box
        self.draw.rounded_rectangle([x0 * self.ss, y0 * self.ss, x1 * self.ss, y1 * self.ss],
                                    radius=radius * self.ss, fill=fill, outline=outline,
                                    width=max(1, round(width * self.ss)))

    def line(self, points, fill, width=1):
        self.draw.line(self.s(points), fill=fill, width=max(1, round(width * self.ss)), joint="curve")

    def layer(self):
        return Canvas(*self.size, ss=self.ss)

    def result(self):
        return self.image.resize(self.size, Image.LANCZOS)


def soft_shadow(canvas, points, opacity, blur):
    """A blurred dark shape under an object, so it stands on what is behind it."""
    shadow = canvas.layer()
    shadow.polygon(points, fill=(0, 0, 0, opacity))
    blurred = shadow.image.filter(ImageFilter.GaussianBlur(blur * canvas.ss))
    canvas.image.alpha_composite(blurred)


def grey(level, alpha=255):
    level = max(0, min(255, round(level)))
    return (level, level, level, alpha)


class Camera:
    """Looks at a machine on a table from in front, a little to the right and
    above. World x runs right, y away from the viewer, z up (centimetres)."""

    def __init__(self, yaw, pitch, distance, focal, centre):
        self.cy, self.sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        self.cp, self.sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
        self.distance, self.focal, self.centre = distance, focal, centre

    def project(self, p):
        x, y, z = p
        xr = x * self.cy - y * self.sy
        yr = x * self.sy + y * self.cy
        up = z * self.cp + yr * self.sp
        depth = yr * self.cp - z * self.sp
        k = self.focal / (self.distance + depth)
        return (self.centre[0] + xr * k, self.centre[1] - up * k)
