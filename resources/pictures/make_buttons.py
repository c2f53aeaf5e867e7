#!/usr/bin/python3
"""Draws the loader's button pictures, 200 x 200 with transparency:
Floppy5.png, Floppy3.png (load) and Competition Pro.png, Quickshot.png (start).
Run with Debian's python3: /usr/bin/python3 make_buttons.py"""
from PIL import Image, ImageDraw, ImageFilter

from common import HERE, Canvas, text

SIZE = 200


def blurred_shadow(c, box, opacity=110, blur=6, ellipse=True):
    layer = c.layer()
    if ellipse:
        layer.ellipse(box, fill=(0, 0, 0, opacity))
    else:
        layer.rounded(box, 8, fill=(0, 0, 0, opacity))
    c.image.alpha_composite(layer.image.filter(ImageFilter.GaussianBlur(blur * c.ss)))


def gloss(c, box, radius, strength=60):
    """A soft diagonal sheen over a box, clipped to its rounded shape."""
    x0, y0, x1, y1 = (v * c.ss for v in box)
    w, h = int(x1 - x0), int(y1 - y0)
    sheen = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(sheen)
    for i in range(w + h):
        level = max(0, strength - abs(i - (w + h) * 0.32) * strength / ((w + h) * 0.22))
        d.line([(i, 0), (i - h, h)], fill=int(level), width=2)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius * c.ss, fill=255)
    sheen = Image.composite(sheen, Image.new("L", (w, h), 0), mask)
    white = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    white.putalpha(sheen)
    c.image.alpha_composite(white, (int(x0), int(y0)))


def cut(c, box, ellipse=False):
    """Punches a hole through everything drawn so far."""
    x0, y0, x1, y1 = (v * c.ss for v in box)
    alpha = c.image.getchannel("A")
    d = ImageDraw.Draw(alpha)
    (d.ellipse if ellipse else d.rectangle)([x0, y0, x1, y1], fill=0)
    c.image.putalpha(alpha)


def label_text(image, x, y, string, colour):
    text(ImageDraw.Draw(image), x, y, string, 1, colour)


def floppy5():
    c = Canvas(SIZE, SIZE)
    blurred_shadow(c, (14, 16, 194, 196), opacity=120, blur=5, ellipse=False)
    c.rounded((10, 10, 190, 190), 5, fill=(28, 28, 32, 255))
    c.rounded((12, 12, 188, 188), 4, outline=(58, 58, 66, 255), width=1)
    # Media showing through the sleeve: the hub ring, the head slot, the index hole.
    media = (92, 62, 40, 255)
    c.ellipse((72, 72, 128, 128), fill=(18, 18, 20, 255))
    c.ellipse((75, 75, 125, 125), fill=media)
    c.ellipse((82, 82, 118, 118), fill=(128, 92, 60, 255))
    c.rounded((89, 134, 111, 184), 11, fill=(14, 14, 16, 255))
    c.rounded((91, 136, 109, 182), 9, fill=media)
    c.line([(94, 148), (94, 170)], fill=(120, 86, 56, 255), width=1.5)
    c.ellipse((131, 96, 141, 106), fill=(14, 14, 16, 255))
    c.ellipse((133, 98, 139, 104), fill=media)
    # Label with a coloured band across its top.
    c.rounded((28, 18, 172, 62), 2, fill=(246, 240, 222, 255))
    c.rounded((28, 18, 172, 25), 2, fill=(206, 52, 46, 255))
    for y in (40, 50):
        c.line([(34, y), (166, y)], fill=(150, 170, 210, 255), width=0.7)
    gloss(c, (10, 10, 190, 190), 5, strength=46)
    cut(c, (89, 89, 111, 111), ellipse=True)   # the spindle hole goes right through
    cut(c, (185, 38, 191, 52))                 # write-protect notch
    image = c.result()
    label_text(image, 36, 31, "CORVINEL", (24, 40, 130, 255))
    label_text(image, 36, 42, "GAME DISK 1", (24, 40, 130, 255))
    label_text(image, 124, 52, "SIDE A", (140, 40, 40, 255))
    return image


def floppy3():
    c = Canvas(SIZE, SIZE)
    body = (34, 70, 150, 255)
    blurred_shadow(c, (20, 14, 190, 196), opacity=120, blur=5, ellipse=False)
    outline = [(16, 14), (176, 14), (186, 24), (186, 190), (16, 190)]  # one corner cut off
    c.polygon([(x, y) for x, y in outline], fill=body)
    c.polygon([(x + 1, y + 1) for x, y in outline[:1]] + outline[1:2] + outline[2:3], fill=body)
    c.line(outline + [outline[0]], fill=(24, 50, 112, 255), width=1.2)
    # Recess the shutter slides in, then the metal shutter with its window.
    c.rounded((50, 14, 150, 76), 2, fill=(26, 54, 118, 255))
    c.rounded((60, 12, 146, 74), 2, fill=(196, 200, 208, 255))
    c.rounded((60, 12, 146, 18), 1, fill=(226, 230, 236, 255))
    c.rounded((60, 68, 146, 74), 1, fill=(150, 154, 162, 255))
    c.rounded((94, 22, 116, 64), 2, fill=(40, 40, 44, 255))
    c.rounded((97, 25, 113, 61), 2, fill=(92, 62, 40, 255))
    # Label across the lower part, the write-protect window and a guide arrow.
    c.rounded((34, 98, 170, 186), 3, fill=(248, 248, 244, 255))
    c.rounded((34, 98, 170, 108), 3, fill=(238, 196, 48, 255))
    for y in (140, 154, 168):
        c.line([(42, y), (162, y)], fill=(170, 180, 200, 255), width=0.7)
    c.rounded((22, 170, 30, 182), 1, fill=(10, 14, 30, 255))
    c.polygon([(24, 24), (34, 24), (29, 32)], fill=(70, 110, 190, 255))
    gloss(c, (16, 14, 186, 190), 3, strength=40)
    image = c.result()
    label_text(image, 44, 118, "CORVINEL", (30, 30, 90, 255))
    label_text(image, 44, 130, "GAME DISK", (30, 30, 90, 255))
    label_text(image, 132, 176, "HD", (30, 30, 90, 255))
    return image


def red_button(c, cx, cy, rx, ry, depth):
    """A round push button seen from above and in front."""
    c.ellipse((cx - rx, cy - ry + depth, cx + rx, cy + ry + depth), fill=(120, 12, 14, 255))
    c.rounded((cx - rx, cy, cx + rx, cy + depth), 0, fill=(150, 18, 20, 255))
    c.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=(222, 38, 36, 255))
    c.ellipse((cx - rx * 0.6, cy - ry * 0.7, cx + rx * 0.1, cy - ry * 0.1), fill=(250, 120, 110, 255))


def competition_pro():
    c = Canvas(SIZE, SIZE)
    blurred_shadow(c, (22, 150, 186, 196), opacity=140, blur=5)
    # Base: a rounded block, its top lit from the upper left.
    c.rounded((20, 118, 180, 184), 18, fill=(16, 16, 20, 255))
    c.rounded((20, 104, 180, 164), 18, fill=(44, 44, 52, 255))
    c.rounded((24, 107, 176, 158), 15, outline=(78, 78, 90, 255), width=1.5)
    red_button(c, 46, 124, 15, 8, 5)
    red_button(c, 154, 124, 15, 8, 5)
    # Rubber boot around the foot of the stick.
    for i, (w, y) in enumerate([(30, 136), (25, 130), (20, 124), (15, 118)]):
        shade = 26 + i * 8
        c.ellipse((100 - w, y - 8, 100 + w, y + 8), fill=(shade, shade, shade + 4, 255))
    # Shaft and knob.
    c.polygon([(94, 120), (106, 120), (105, 52), (95, 52)], fill=(30, 30, 36, 255))
    c.polygon([(96, 120), (99, 120), (99, 52), (97, 52)], fill=(96, 96, 108, 255))
    c.ellipse((78, 20, 122, 62), fill=(20, 20, 24, 255))
    c.ellipse((82, 22, 120, 58), fill=(40, 40, 48, 255))
    c.ellipse((88, 27, 104, 40), fill=(140, 140, 156, 255))
    c.ellipse((91, 29, 99, 35), fill=(220, 220, 232, 255))
    gloss(c, (20, 104, 180, 164), 18, strength=34)
    return c.result()


def quickshot():
    c = Canvas(SIZE, SIZE)
    blurred_shadow(c, (24, 158, 184, 198), opacity=140, blur=5)
    # Suction feet under the base, then the base itself.
    for x in (40, 160):
        c.ellipse((x - 13, 176, x + 13, 190), fill=(60, 62, 70, 255))
    c.rounded((22, 132, 178, 184), 14, fill=(16, 16, 20, 255))
    c.rounded((22, 120, 178, 170), 14, fill=(46, 46, 54, 255))
    c.rounded((26, 123, 174, 166), 11, outline=(80, 80, 92, 255), width=1.5)
    red_button(c, 48, 138, 13, 7, 4)
    # Auto-fire slider.
    c.rounded((128, 142, 160, 150), 3, fill=(20, 20, 24, 255))
    c.rounded((132, 140, 142, 150), 2, fill=(200, 200, 210, 255))
    # Grip: a tapered handle with finger ridges on its front side.
    grip = [(88, 146), (114, 146), (118, 110), (122, 70), (124, 42), (118, 28), (100, 24),
            (86, 30), (80, 46), (84, 60), (80, 72), (84, 84), (80, 96), (84, 108), (82, 122)]
    c.ellipse((80, 136, 122, 154), fill=(22, 22, 26, 255))
    c.polygon(grip, fill=(30, 30, 36, 255))
    c.polygon([(100, 30), (108, 30), (110, 140), (102, 140)], fill=(54, 54, 64, 255))
    c.polygon([(104, 32), (107, 32), (108, 138), (105, 138)], fill=(110, 110, 124, 255))
    for y in (60, 72, 84, 96, 108):
        c.line([(81, y), (88, y - 2)], fill=(70, 70, 82, 255), width=1.5)
    # Trigger on the front, thumb button on top.
    c.polygon([(80, 40), (70, 44), (70, 52), (82, 54)], fill=(190, 28, 30, 255))
    c.ellipse((92, 14, 124, 32), fill=(130, 14, 16, 255))
    c.ellipse((92, 10, 124, 28), fill=(222, 38, 36, 255))
    c.ellipse((98, 12, 110, 19), fill=(250, 120, 110, 255))
    gloss(c, (22, 120, 178, 170), 14, strength=30)
    return c.result()


if __name__ == "__main__":
    floppy5().save(HERE / "Floppy5.png", optimize=True)
    floppy3().save(HERE / "Floppy3.png", optimize=True)
    competition_pro().save(HERE / "Competition Pro.png", optimize=True)
    quickshot().save(HERE / "Quickshot.png", optimize=True)
