#!/usr/bin/python3
"""Draws the two window icons, 64 x 64 RGBA: corvinel.png (a C64 screen
waiting at READY.) and cratewright.png (a crate being packed with a disk).
Run with Debian's python3: /usr/bin/python3 make_icons.py"""
import pathlib
import sys

from PIL import ImageDraw

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "pictures"))
from common import BORDER, SCREEN, Canvas, text  # noqa: E402

SIZE = 64


def corvinel():
    c = Canvas(SIZE, SIZE)
    c.rounded((2, 3, 63, 63), 10, fill=(0, 0, 0, 90))
    c.rounded((1, 1, 62, 61), 10, fill=BORDER + (255,))
    c.rounded((5, 5, 58, 56), 3, fill=SCREEN + (255,))
    # A raster bar in warm colours across the lower screen.
    for i, colour in enumerate([(120, 40, 20), (200, 90, 30), (250, 180, 60), (255, 240, 160),
                                (250, 180, 60), (200, 90, 30), (120, 40, 20)]):
        c.rounded((5, 38 + i, 58, 39 + i), 0, fill=colour + (255,))
    image = c.result()
    draw = ImageDraw.Draw(image)
    text(draw, 8, 12, "READY.", 1, BORDER + (255,))
    draw.rectangle([8, 22, 15, 29], fill=BORDER + (255,))
    return image


def cratewright():
    c = Canvas(SIZE, SIZE)
    # The disk being packed sticks out of the crate's top.
    c.rounded((18, 2, 50, 34), 2, fill=(26, 26, 30, 255))
    c.rounded((22, 5, 46, 13), 1, fill=(246, 240, 222, 255))
    c.rounded((22, 5, 46, 7), 1, fill=(206, 52, 46, 255))
    c.ellipse((29, 17, 39, 27), fill=(92, 62, 40, 255))
    c.ellipse((32, 20, 36, 24), fill=(26, 26, 30, 255))
    c.rounded((4, 25, 61, 63), 3, fill=(0, 0, 0, 80))
    c.rounded((2, 22, 60, 60), 3, fill=(120, 74, 36, 255))
    for y in (22, 35, 48):  # planks with dark seams
        c.rounded((4, y + 1, 58, y + 11), 1, fill=(186, 128, 70, 255))
        c.line([(6, y + 4), (56, y + 4)], fill=(168, 112, 58, 255), width=0.6)
    c.line([(6, 57), (56, 25)], fill=(104, 62, 28, 255), width=5)
    c.line([(6, 56), (56, 24)], fill=(206, 150, 88, 255), width=2.5)
    for x, y in ((7, 27), (55, 27), (7, 53), (55, 53)):
        c.ellipse((x - 1.3, y - 1.3, x + 1.3, y + 1.3), fill=(70, 70, 76, 255))
    return c.result()


if __name__ == "__main__":
    corvinel().save(HERE / "corvinel.png", optimize=True)
    cratewright().save(HERE / "cratewright.png", optimize=True)
