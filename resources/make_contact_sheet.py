#!/usr/bin/python3
"""Lays the nine loader pictures out on one sheet over the loader's border
colour, each under its name: docs/contact_sheet.png.
Run with Debian's python3: /usr/bin/python3 make_contact_sheet.py"""
import pathlib
import sys

from PIL import Image, ImageDraw

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "pictures"))
from common import BORDER, SCREEN, text  # noqa: E402

MARGIN, LABEL = 20, 24
LARGE = ["c64bg.png", "c64_1.png", "c64_2.png", "amiga500.png"]
BUTTONS = ["Floppy5.png", "Floppy3.png", "Competition Pro.png", "Quickshot.png"]


def main():
    width = MARGIN * 3 + 480 * 2
    height = MARGIN + 2 * (LABEL + 300 + MARGIN) + (LABEL + 32 + MARGIN) + (LABEL + 200 + MARGIN)
    sheet = Image.new("RGBA", (width, height), BORDER + (255,))
    draw = ImageDraw.Draw(sheet)

    def place(name, image, x, y, scale=2):
        text(draw, x, y + (16 - 8 * scale), name, scale, SCREEN + (255,))
        sheet.alpha_composite(image, (x, y + LABEL))

    y = MARGIN
    for i, name in enumerate(LARGE):  # the 960 x 600 pictures at half size
        image = Image.open(HERE / "pictures" / name).convert("RGBA").resize((480, 300), Image.LANCZOS)
        place(name, image, MARGIN + (i % 2) * (480 + MARGIN), y)
        if i % 2:
            y += LABEL + 300 + MARGIN
    place("rasterbar.png", Image.open(HERE / "pictures" / "rasterbar.png").convert("RGBA"), MARGIN, y)
    y += LABEL + 32 + MARGIN
    step = (width - 2 * MARGIN - 200) // 3
    for i, name in enumerate(BUTTONS):  # full size, under names small enough to fit
        place(name, Image.open(HERE / "pictures" / name).convert("RGBA"), MARGIN + i * step, y, scale=1)

    out = HERE.parent / "docs" / "contact_sheet.png"
    out.parent.mkdir(exist_ok=True)
    sheet.save(out, optimize=True)


if __name__ == "__main__":
    main()
