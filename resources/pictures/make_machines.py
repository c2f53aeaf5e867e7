#!/usr/bin/python3
"""Draws the three computer pictures: c64_1.png (the first C64 model),
c64_2.png (the later, flat C64) and amiga500.png. They are grey so that the
loader's cycling tint colours them, and transparent around the machine.
Run with Debian's python3: /usr/bin/python3 make_machines.py"""
import math

from PIL import Image, ImageChops

from common import HERE, Camera, Canvas, grey, soft_shadow

WIDTH, HEIGHT = 960, 600
# The machine stays between the start-up text and the prompt band (rows 534-565).
FIT = (70, 190, 890, 506)
BAND_TOP = 534
LIGHT = (-0.35, -0.55, 0.76)
KEY = 1.9  # key pitch in centimetres


def normalise(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


LIGHT = normalise(LIGHT)


class Machine:
    """Collects faces in world space, then draws those facing the camera in
    the order they were added, fitted into FIT."""

    def __init__(self, camera):
        self.camera = camera
        self.faces = []  # (points, normal, base grey level, edge highlight)
        self.shadow = None
        d = (camera.sy * camera.cp, camera.cy * camera.cp, -camera.sp)
        self.view = d

    def face(self, points, normal, level, edge=False, always=False):
        n = normalise(normal)
        if not always and sum(a * b for a, b in zip(n, self.view)) >= 0:
            return
        lit = 0.58 + 0.42 * max(0.0, sum(a * b for a, b in zip(n, LIGHT)))
        self.faces.append((points, level * lit, edge))

    def flat(self, points, level, normal=(0, 0, 1)):
        """A mark drawn on a surface (it faces the camera whenever the surface does)."""
        self.face(points, normal, level, always=True)

    def draw(self):
        raw = [[self.camera.project(p) for p in pts] for pts, _, _ in self.faces]
        xs = [x for poly in raw for x, _ in poly]
        ys = [y for poly in raw for _, y in poly]
        scale = min((FIT[2] - FIT[0]) / (max(xs) - min(xs)), (FIT[3] - FIT[1]) / (max(ys) - min(ys)))
        ox = (FIT[0] + FIT[2]) / 2 - scale * (max(xs) + min(xs)) / 2
        oy = FIT[3] - scale * max(ys)

        def fit(poly):
            return [(ox + x * scale, oy + y * scale) for x, y in poly]

        canvas = Canvas(WIDTH, HEIGHT, ss=3)
        if self.shadow:
            soft_shadow(canvas, fit([self.camera.project(p) for p in self.shadow]), 170, 9)
        for poly, (_, level, edge) in zip(raw, self.faces):
            pts = fit(poly)
            canvas.polygon(pts, fill=grey(level))
            if edge:  # a thin light line on the leading edge catches the light
                canvas.line([pts[-1], pts[0]], fill=grey(min(255, level * 1.25)), width=1.2)
        image = canvas.result()
        # Fade what spills toward the band (only the shadow does) to nothing above it.
        alpha = image.getchannel("A")
        fade = Image.new("L", image.size, 255)
        for y in range(BAND_TOP - 20, HEIGHT):
            level = max(0, BAND_TOP - y) * 255 // 20
            fade.paste(level, (0, y, WIDTH, y + 1))
        image.putalpha(ImageChops.multiply(alpha, fade))
        return image


def extrude(m, profile, x0, x1, level, end_level=None):
    """A body of constant cross-section: the profile is (y, z) from the bottom
    front over the top to the bottom back."""
    for (ya, za), (yb, zb) in zip(profile, profile[1:]):
        normal = (0, -(zb - za), yb - ya)
        m.face([(x0, ya, za), (x1, ya, za), (x1, yb, zb), (x0, yb, zb)], normal, level, edge=True)
    cap = end_level if end_level is not None else level
    m.face([(x1, y, z) for y, z in profile], (1, 0, 0), cap)
    m.face([(x0, y, z) for y, z in reversed(profile)], (-1, 0, 0), cap)
    # The light comes from the upper left, so the shadow falls right and forward.
    m.shadow = [(x0 + 1.5, profile[0][0] - 2.5, 0), (x1 + 2.5, profile[0][0] - 2.5, 0),
                (x1 + 2.5, profile[-1][0] - 1, 0), (x0 + 1.5, profile[-1][0] - 1, 0)]


def surface(profile):
    """Height of the top at depth y, following the profile."""
    def z_at(y):
        top = [p for p in profile if p[1] > 0]
        for (ya, za), (yb, zb) in zip(top, top[1:]):
            if ya <= y <= yb and yb > ya:
                return za + (zb - za) * (y - ya) / (yb - ya)
        return top[-1][1]
    return z_at


def plate(m, z_at, x0, y0, x1, y1, level, lift=0.02):
    """A flat mark on the top surface: a recess, a name plate, a lamp."""
    pts = [(x0, y0, z_at(y0) + lift), (x1, y0, z_at(y0) + lift),
           (x1, y1, z_at(y1) + lift), (x0, y1, z_at(y1) + lift)]
    slope = (z_at(y1) - z_at(y0)) / (y1 - y0)
    m.flat(pts, level, normal=(0, -slope, 1))


def keyboard(m, z_at, rows, x_left, y_front, level, legend=None, height=0.8):
    """Key caps on the top surface. rows: from the front, each a list of
    (offset, width) in key units; offsets None follow the previous key."""
    caps = []
    for r, row in enumerate(rows):
        x = 0.0
        for item in row:
            offset, width, cap_level = item if len(item) == 3 else (*item, level)
            if offset is not None:
                x = offset
            caps.append((r, x, width, cap_level))
            x += width
    # Back rows first, and left to right, so nearer caps cover farther ones.
    for r, x, width, cap_level in sorted(caps, key=lambda c: (-c[0], c[1])):
        gap = 0.08 * KEY
        bx0 = x_left + x * KEY + gap
        bx1 = x_left + (x + width) * KEY - gap
        by0 = y_front + r * KEY + gap
        by1 = y_front + (r + 1) * KEY - gap
        zb0, zb1 = z_at(by0), z_at(by1)
        inset, front_inset = 0.16 * KEY, 0.26 * KEY
        tx0, tx1 = bx0 + inset, bx1 - inset
        ty0, ty1 = by0 + front_inset, by1 - inset * 0.6
        zt0, zt1 = z_at(ty0) + height, z_at(ty1) + height
        top = [(tx0, ty0, zt0), (tx1, ty0, zt0), (tx1, ty1, zt1), (tx0, ty1, zt1)]
        m.face([(bx0, by1, zb1), (bx1, by1, zb1), top[2], top[3]], (0, 1, 0.3), cap_level * 0.8)
        m.face([(bx0, by0, zb0), (bx0, by1, zb1), top[3], top[0]], (-1, 0, 0.3), cap_level * 0.82)
        m.face([(bx1, by0, zb0), top[1], top[2], (bx1, by1, zb1)], (1, 0, 0.3), cap_level * 0.82)
        m.face([(bx0, by0, zb0), (bx1, by0, zb0), top[1], top[0]], (0, -1, 0.6), cap_level * 0.86)
        slope = (zt1 - zt0) / (ty1 - ty0)
        m.face(top, (0, -slope, 1), cap_level, edge=True)
        if legend is not None:  # a small printed mark on the cap
            lx, ly = tx0 + 0.12 * KEY, ty1 - 0.2 * KEY
            plate_pts = [(lx, ly - 0.16 * KEY, z_at(ly - 0.16 * KEY) + height + 0.01),
                         (lx + 0.18 * KEY, ly - 0.16 * KEY, z_at(ly - 0.16 * KEY) + height + 0.01),
                         (lx + 0.18 * KEY, ly, z_at(ly) + height + 0.01),
                         (lx, ly, z_at(ly) + height + 0.01)]
            m.flat(plate_pts, legend)


def c64_rows(function):
    """The C64's keys from the space bar back; function keys in their own column."""
    f = [(16.6, 1.5, function)]
    return [
        [(3.5, 9)],
        [(0, 1), (None, 1.5)] + [(None, 1)] * 10 + [(None, 1.5), (None, 1), (None, 1)] + f,
        [(0, 1), (None, 1)] + [(None, 1)] * 12 + [(None, 2)] + f,
        [(0, 1.5)] + [(None, 1)] * 13 + [(None, 1.5)] + f,
        [(0, 1)] * 1 + [(None, 1)] * 15 + f,
    ]


def breadbin():
    camera = Camera(yaw=-16, pitch=44, distance=95, focal=900, centre=(0, 0))
    m = Machine(camera)
    w = 40.4
    x0, x1 = -w / 2, w / 2
    # The rounded back that gave the first model its nickname.
    profile = [(0, 0), (0, 3.2), (0.7, 3.8), (16.4, 7.0), (17.8, 7.5), (19.2, 7.5), (20.4, 7.0),
               (21.2, 6.0), (21.7, 4.6), (21.9, 3.0), (21.9, 0)]
    profile = [(y - 10.8, z) for y, z in profile]
    extrude(m, profile, x0, x1, 214, end_level=190)
    z_at = surface(profile)
    front = -10.8 + 1.5
    plate(m, z_at, x0 + 2.2, front - 0.3, x0 + 2.2 + 18.3 * KEY, front + 5 * KEY + 0.3, 70)
    keyboard(m, z_at, c64_rows(228), x0 + 2.4, front, 150, legend=220)
    # Name plate at the back left, with its stripes, and the power lamp.
    plate(m, z_at, x0 + 2.4, front + 5 * KEY + 1.0, x0 + 15, front + 5 * KEY + 2.4, 96)
    for i, level in enumerate((250, 220, 190, 160, 130)):
        plate(m, z_at, x0 + 11 + i * 0.7, front + 5 * KEY + 1.1, x0 + 11.5 + i * 0.7,
              front + 5 * KEY + 2.3, level, lift=0.04)
    plate(m, z_at, x1 - 3.4, front + 5 * KEY + 1.3, x1 - 2.2, front + 5 * KEY + 1.9, 255, lift=0.04)
    return m.draw()


def flat_c64():
    camera = Camera(yaw=-16, pitch=44, distance=95, focal=900, centre=(0, 0))
    m = Machine(camera)
    w = 40.4
    x0, x1 = -w / 2, w / 2
    profile = [(0, 0), (0, 2.2), (0.4, 2.6), (16.6, 4.9), (22.4, 4.9), (22.8, 4.4), (22.8, 0)]
    profile = [(y - 11.4, z) for y, z in profile]
    extrude(m, profile, x0, x1, 236, end_level=206)
    z_at = surface(profile)
    front = -11.4 + 1.3
    plate(m, z_at, x0 + 2.2, front - 0.3, x0 + 2.2 + 18.3 * KEY, front + 5 * KEY + 0.3, 120)
    keyboard(m, z_at, c64_rows(214), x0 + 2.4, front, 176, legend=236)
    # Moulded ridges across the flat back, the badge and the power lamp.
    back = front + 5 * KEY + 1.5
    for i in range(4):
        y = back + 1.0 + i * 0.9
        plate(m, z_at, x0 + 18, y, x1 - 2.5, y + 0.3, 196)
    plate(m, z_at, x0 + 2.4, back + 0.6, x0 + 14, back + 2.2, 150)
    plate(m, z_at, x1 - 3.4, front + 5 * KEY + 0.5, x1 - 2.2, front + 5 * KEY + 1.0, 255, lift=0.04)
    return m.draw()


def amiga500():
    camera = Camera(yaw=-16, pitch=44, distance=105, focal=900, centre=(0, 0))
    m = Machine(camera)
    w = 47.0
    x0, x1 = -w / 2, w / 2
    profile = [(0, 0), (0, 2.5), (0.5, 2.9), (14.2, 5.0), (14.9, 6.0), (32.4, 6.0),
               (33.0, 5.4), (33.0, 0)]
    profile = [(y - 16.5, z) for y, z in profile]
    extrude(m, profile, x0, x1, 232, end_level=200)
    z_at = surface(profile)
    front = -16.5 + 1.0
    key, dark = 216, 170  # light letter keys, darker modifiers and function keys
    rows = [
        [(0, 1.5, dark), (None, 1.5, dark), (None, 9), (None, 1.5, dark), (None, 1.5, dark),
         (16.0, 1, dark), (None, 1, dark), (None, 1, dark), (19.5, 2), (None, 1), (None, 1, dark)],
        [(0, 2.5, dark)] + [(None, 1)] * 10 + [(None, 2.5, dark), (17.0, 1, dark),
                                              (19.5, 1), (None, 1), (None, 1), (None, 1, dark)],
        [(0, 1, dark), (None, 1, dark)] + [(None, 1)] * 11 + [(None, 2, dark),
                                                               (19.5, 1), (None, 1), (None, 1), (None, 1, dark)],
        [(0, 2, dark)] + [(None, 1)] * 12 + [(None, 1, dark), (19.5, 1), (None, 1), (None, 1), (None, 1, dark)],
        [(0, 1.5)] + [(None, 1)] * 12 + [(None, 1.5, dark), (16.0, 1.5, dark), (None, 1.5, dark),
                                        (19.5, 1, dark), (None, 1, dark), (None, 1, dark), (None, 1, dark)],
    ]
    plate(m, z_at, x0 + 1.4, front - 0.3, x0 + 1.4 + 23.8 * KEY, front + 5.8 * KEY + 0.2, 110)
    keyboard(m, z_at, rows, x0 + 1.6, front, key, height=0.7)
    # The wide function keys sit in their own row, a half step back.
    fkeys = [[(0, 1.5, dark)] + [(1.9 + i * 1.25, 1.25, dark) for i in range(5)]
             + [(8.5 + i * 1.25, 1.25, dark) for i in range(5)]]
    keyboard(m, z_at, [[]] * 5 + fkeys, x0 + 1.6, front + 0.4, key, height=0.6)
    # Vents across the raised back, the lamps, and the drive in the right side.
    for i in range(9):
        y = 1.5 + i * 1.1
        plate(m, z_at, x0 + 4, y, x0 + 22, y + 0.45, 120)
    plate(m, z_at, x1 - 10.5, -1.2, x1 - 8.8, -0.6, 255, lift=0.04)
    plate(m, z_at, x1 - 7.8, -1.2, x1 - 6.1, -0.6, 240, lift=0.04)
    slot = [(x1 + 0.01, -3.5, 3.0), (x1 + 0.01, 6.5, 3.0), (x1 + 0.01, 6.5, 3.6), (x1 + 0.01, -3.5, 3.6)]
    m.face(slot, (1, 0, 0), 60)
    m.face([(x1 + 0.01, 7.5, 2.9), (x1 + 0.01, 9.3, 2.9), (x1 + 0.01, 9.3, 3.7), (x1 + 0.01, 7.5, 3.7)],
           (1, 0, 0), 150)
    return m.draw()


if __name__ == "__main__":
    breadbin().save(HERE / "c64_1.png", optimize=True)
    flat_c64().save(HERE / "c64_2.png", optimize=True)
    amiga500().save(HERE / "amiga500.png", optimize=True)
