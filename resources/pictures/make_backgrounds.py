#!/usr/bin/python3
"""Draws c64bg.png (the start-up screen over a circuit board) and
rasterbar.png. Run with Debian's python3: /usr/bin/python3 make_backgrounds.py"""
import random

from PIL import Image, ImageDraw, ImageFilter

from common import BORDER, HERE, SCREEN, Canvas, text

WIDTH, HEIGHT = 960, 600
CHAR = 24            # one character cell at three times the font's size
FIRST_ROW_Y = 21     # text rows lie on 21 + 24k, so the loader's cursor at y 141 follows "READY."
SCREEN_BOTTOM = FIRST_ROW_Y + 8 * CHAR
BORDER_BOTTOM = SCREEN_BOTTOM + 30

BOARD = (18, 78, 46)
TRACE = (44, 128, 72)
COPPER = (196, 170, 96)


def circuit_board(rng):
    """A green board with traces, vias, chips and a few parts, drawn at 3x."""
    c = Canvas(WIDTH, HEIGHT, ss=3, background=BOARD + (255,))
    # Uneven solder mask: big soft blotches of lighter and darker green.
    mottle = Image.new("RGBA", c.image.size, (0, 0, 0, 0))
    md = ImageDraw.Draw(mottle)
    for _ in range(40):
        x, y, r = rng.uniform(0, WIDTH * 3), rng.uniform(0, HEIGHT * 3), rng.uniform(60, 240)
        tone = (40, 110, 70, 50) if rng.random() < 0.5 else (6, 40, 22, 60)
        md.ellipse([x - r, y - r, x + r, y + r], fill=tone)
    c.image.alpha_composite(mottle.filter(ImageFilter.GaussianBlur(60)))

    # Traces on an 8-pixel grid: straight runs with 45-degree bends.
    pitch = 8
    for _ in range(200):
        x = rng.randrange(0, WIDTH // pitch) * pitch
        y = rng.randrange(BORDER_BOTTOM // pitch, HEIGHT // pitch + 1) * pitch
        points = [(x, y)]
        dx, dy = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1)])
        for _ in range(rng.randint(2, 5)):
            run = rng.randint(3, 18) * pitch
            x += dx * run
            y += dy * run
            points.append((x, y))
            if dx == 0 or dy == 0:  # bend by 45 degrees, then straighten again
                ndx, ndy = (dx or rng.choice([-1, 1]), dy or rng.choice([-1, 1]))
                step = rng.randint(1, 4) * pitch
                x += ndx * step
                y += ndy * step
                points.append((x, y))
                dx, dy = (ndx, 0) if dx else (0, ndy)
        width = rng.choice([1.5, 1.5, 2, 3])
        c.line(points, fill=(*TRACE, 255), width=width + 1.2)
        c.line(points, fill=(70, 160, 96, 255), width=max(0.6, width - 0.8))
        for end in (points[0], points[-1]):
            if rng.random() < 0.7:
                ex, ey = end
                c.ellipse([ex - 3.2, ey - 3.2, ex + 3.2, ey + 3.2], fill=(*COPPER, 255))
                c.ellipse([ex - 1.4, ey - 1.4, ex + 1.4, ey + 1.4], fill=(20, 24, 20, 255))

    def chip(x, y, pins, label, wide=False):
        w = pins * 8 + 6
        h = 34 if wide else 24
        for i in range(pins):  # legs on both long sides
            px = x + 7 + i * 8
            c.rounded([px - 2, y - 6, px + 2, y + 2], 1, fill=(190, 194, 200, 255))
            c.rounded([px - 2, y + h - 2, px + 2, y + h + 6], 1, fill=(170, 174, 180, 255))
        c.rounded([x + 3, y + 3, x + w + 3, y + h + 3], 3, fill=(0, 0, 0, 110))
        c.rounded([x, y, x + w, y + h], 3, fill=(28, 28, 32, 255))
        c.rounded([x + 1, y + 1, x + w - 1, y + 4], 2, fill=(52, 52, 58, 255))
        c.ellipse([x + 4, y + h / 2 - 3, x + 10, y + h / 2 + 3], fill=(16, 16, 18, 255))
        chip_labels.append((x + 14, y + h / 2 - 4, label))

    def capacitor(x, y, r):
        c.ellipse([x - r + 2, y - r + 2, x + r + 2, y + r + 2], fill=(0, 0, 0, 110))
        c.ellipse([x - r, y - r, x + r, y + r], fill=(36, 70, 150, 255))
        c.ellipse([x - r + 2, y - r + 2, x + r - 2, y + r - 2], fill=(170, 176, 186, 255))
        c.line([(x - r * 0.6, y), (x + r * 0.6, y)], fill=(110, 114, 120, 255), width=1.2)
        c.line([(x, y - r * 0.6), (x, y + r * 0.6)], fill=(110, 114, 120, 255), width=1.2)

    def resistor(x, y, vertical=False):
        bands = [(150, 90, 40), (20, 20, 20), (200, 40, 40), (210, 170, 60)]
        if vertical:
            c.line([(x, y - 14), (x, y + 14)], fill=(180, 184, 190, 255), width=1.5)
            c.rounded([x - 4, y - 9, x + 4, y + 9], 3, fill=(214, 196, 150, 255))
            for i, band in enumerate(bands):
                c.rounded([x - 4, y - 7 + i * 4, x + 4, y - 5.5 + i * 4], 0, fill=(*band, 255))
        else:
            c.line([(x - 14, y), (x + 14, y)], fill=(180, 184, 190, 255), width=1.5)
            c.rounded([x - 9, y - 4, x + 9, y + 4], 3, fill=(214, 196, 150, 255))
            for i, band in enumerate(bands):
                c.rounded([x - 7 + i * 4, y - 4, x - 5.5 + i * 4, y + 4], 0, fill=(*band, 255))

    chip_labels = []
    chip(40, 300, 20, "6510", wide=True)
    chip(760, 290, 14, "6581", wide=True)
    chip(60, 470, 12, "6526")
    chip(790, 460, 12, "6526")
    chip(420, 380, 16, "ROM")
    chip(330, 262, 8, "RAM")
    chip(560, 262, 8, "RAM")
    for x in range(230, 700, 70):
        capacitor(x, 258 + (x // 70) % 2 * 6, 7)
    for x, y in [(260, 430), (700, 520), (215, 520), (900, 400), (300, 505)]:
        capacitor(x, y, 11)
    for x in range(520, 650, 26):
        resistor(x, 590)
    for y in range(380, 470, 22):
        resistor(30, y, vertical=True)
        resistor(930, y, vertical=True)
    # A crystal in its metal can.
    c.rounded([640, 420, 690, 440], 10, fill=(0, 0, 0, 100))
    c.rounded([636, 416, 686, 436], 10, fill=(200, 204, 210, 255))
    c.rounded([640, 419, 682, 424], 3, fill=(236, 238, 240, 255))

    image = c.result()
    # Darker toward the edges, so the machine in front draws the eye.
    vignette = Image.new("L", image.size, 0)
    ImageDraw.Draw(vignette).ellipse([-120, 120, WIDTH + 120, HEIGHT + 260], fill=255)
    vignette = vignette.filter(ImageFilter.GaussianBlur(120))
    dark = Image.new("RGBA", image.size, (0, 12, 4, 255))
    image = Image.composite(image, Image.blend(image, dark, 0.55), vignette)
    draw = ImageDraw.Draw(image)
    for x, y, label in chip_labels:
        text(draw, round(x), round(y), label, 1, (200, 200, 190, 255))
    text(draw, 820, 580, "CORVINEL", 1, (220, 226, 200, 255))
    text(draw, 820, 590, "REV A", 1, (220, 226, 200, 255))
    return image


def c64_background():
    rng = random.Random(1982)
    image = circuit_board(rng)
    # The screen casts a soft shadow on the board below its border.
    shadow = Image.new("RGBA", image.size, (0, 0, 0, 0))
    ImageDraw.Draw(shadow).rectangle([0, 0, WIDTH, BORDER_BOTTOM + 6], fill=(0, 0, 0, 180))
    image.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(8)))

    # A calmer strip behind the prompt and its raster bar (rows 534-565).
    strip = Image.new("RGBA", image.size, (0, 0, 0, 0))
    ImageDraw.Draw(strip).rectangle([0, 528, WIDTH, 571], fill=(0, 10, 4, 150))
    image.alpha_composite(strip.filter(ImageFilter.GaussianBlur(4)))

    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, WIDTH - 1, SCREEN_BOTTOM - 1], fill=SCREEN + (255,))
    draw.rectangle([0, SCREEN_BOTTOM, WIDTH - 1, BORDER_BOTTOM - 1], fill=BORDER + (255,))
    lines = {0: "    **** COMMODORE 64 BASIC V2 ****",
             2: " 64K RAM SYSTEM  38911 BASIC BYTES FREE",
             4: "READY."}
    for row, line in lines.items():
        text(draw, 0, FIRST_ROW_Y + row * CHAR, line, 3, BORDER + (255,))
    return image


def raster_bar():
    """Grey bands two rows high, brightest in the middle rows, as a raster bar
    of the day stepped through its shades one line pair at a time."""
    image = Image.new("RGBA", (WIDTH, 32), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    for band in range(16):
        distance = min(band, 15 - band)  # 0 at the edges, 7 in the middle
        level = round(255 * ((distance + 1) / 8) ** 1.6)
        draw.rectangle([0, band * 2, WIDTH - 1, band * 2 + 1], fill=(level, level, level, 255))
    return image


if __name__ == "__main__":
    c64_background().save(HERE / "c64bg.png", optimize=True)
    raster_bar().save(HERE / "rasterbar.png", optimize=True)
