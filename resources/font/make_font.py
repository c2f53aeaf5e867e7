#!/usr/bin/python3
"""Builds C64_Pro-STYLE.otf (CFF outlines) from the pixel cells in glyphs.txt.

Run with Debian's python3 (it has fontTools): /usr/bin/python3 make_font.py
Every lit pixel becomes a square of 128 units at 1024 units per em, so at
8 pixels per em each cell lands exactly on the pixel grid.
"""
import pathlib
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen

HERE = pathlib.Path(__file__).resolve().parent
UNITS_PER_EM = 1024
PIXEL = UNITS_PER_EM // 8
ASCENT = 7 * PIXEL   # rows 0-6 stand above the baseline
DESCENT = 1 * PIXEL  # row 7 hangs below it
FAMILY = "Corvinel 64"


def read_cells(path):
    """Returns {code point: 8 row strings}, composites already laid together."""
    glyphs, shapes, composites = {}, {}, []
    lines = [l.rstrip("\n") for l in path.read_text(encoding="utf-8").splitlines()]
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("shape "):
            _, name, at = line.split()
            rows = []
            while i < len(lines) and lines[i] and lines[i][0] in ".#":
                rows.append(lines[i])
                i += 1
            shapes[name] = (int(at[1:]), rows)
            continue
        head, _, parts = line.partition(" = ")
        code = int(head.split()[0][2:], 16)
        if parts:
            composites.append((code, parts.split()))
            continue
        glyphs[code] = lines[i:i + 8]
        i += 8
    for code, parts in composites:
        cell = [["."] * 8 for _ in range(8)]
        for part in parts:
            if part in shapes:
                at, rows = shapes[part]
            else:
                at, rows = 0, glyphs[ord(part)]
            for r, row in enumerate(rows):
                for c, ch in enumerate(row):
                    if ch == "#":
                        cell[at + r][c] = "#"
        glyphs[code] = ["".join(row) for row in cell]
    for code, rows in glyphs.items():
        if len(rows) != 8 or any(len(r) != 8 or set(r) - set(".#") for r in rows):
            sys.exit(f"bad cell for U+{code:04X}")
    return glyphs


def outline(rows, pen):
    """Traces the lit pixels' outer edges into closed contours (counter-clockwise
    outside, as CFF expects), so neighbouring squares leave no seams."""
    lit = {(c, r) for r in range(8) for c in range(8) if rows[r][c] == "#"}
    # Unit edges between pixel corners, y up, the bottom of row 7 at 0.
    edges = {}
    for c, r in lit:
        y0 = 7 - r
        square = [((c, y0), (c + 1, y0)), ((c + 1, y0), (c + 1, y0 + 1)),
                  ((c + 1, y0 + 1), (c, y0 + 1)), ((c, y0 + 1), (c, y0))]
        for a, b in square:
            if (b, a) in edges:
                del edges[(b, a)]  # shared with a lit neighbour: inside
            else:
                edges[(a, b)] = True
    starts = {}
    for a, b in edges:
        starts.setdefault(a, []).append(b)
    while starts:
        first = next(iter(starts))
        loop = [first]
        prev, point = None, first
        while True:
            nexts = starts[point]
            # Where two contours touch at a corner, turn left to keep them apart.
            nxt = nexts[0]
            if len(nexts) > 1 and prev is not None:
                dx, dy = point[0] - prev[0], point[1] - prev[1]
                left = (point[0] - dy, point[1] + dx)
                nxt = left if left in nexts else nexts[0]
            nexts.remove(nxt)
            if not nexts:
                del starts[point]
            prev, point = point, nxt
            if point == first:
                break
            loop.append(point)
        # Drop points in the middle of straight runs.
        corners = [p for k, p in enumerate(loop)
                   if (p[0] - loop[k - 1][0]) * (loop[(k + 1) % len(loop)][1] - p[1])
                   != (p[1] - loop[k - 1][1]) * (loop[(k + 1) % len(loop)][0] - p[0])]
        def units(p):
            return (p[0] * PIXEL, p[1] * PIXEL - DESCENT)
        pen.moveTo(units(corners[0]))
        for p in corners[1:]:
            pen.lineTo(units(p))
        pen.closePath()


def build(glyphs, out):
    order = [".notdef"] + [f"uni{c:04X}" for c in sorted(glyphs)]
    cmap = {c: f"uni{c:04X}" for c in glyphs}
    charstrings, metrics = {}, {}
    empty = T2CharStringPen(0, None)
    charstrings[".notdef"] = empty.getCharString()
    metrics[".notdef"] = (0, 0)  # a missing character takes no room
    for code, rows in sorted(glyphs.items()):
        pen = T2CharStringPen(8 * PIXEL, None)
        outline(rows, pen)
        name = f"uni{code:04X}"
        charstrings[name] = pen.getCharString()
        lit_columns = [c for c in range(8) if any(r[c] == "#" for r in rows)]
        metrics[name] = (8 * PIXEL, min(lit_columns) * PIXEL if lit_columns else 0)

    fb = FontBuilder(UNITS_PER_EM, isTTF=False)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupCFF(FAMILY.replace(" ", ""), {"FullName": FAMILY}, charstrings, {})
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                       "copyright": "Drawn for Corvinel"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT,
                sxHeight=5 * PIXEL, sCapHeight=7 * PIXEL)
    fb.setupPost(isFixedPitch=1)
    fb.save(str(out))


if __name__ == "__main__":
    build(read_cells(HERE / "glyphs.txt"), HERE / "C64_Pro-STYLE.otf")
