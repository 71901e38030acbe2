#!/usr/bin/env python3
"""Writes the city's small textures: the holographic props' pictograms, frames, alpha patterns and
banners, the traffic lamps' and the garage panels' emission maps, and the crosshairs.

    python3 tools/textures/city.py

Pictures are drawn in code (white shapes on transparent black, tinted by the materials) and written as
PNG with the standard library only. The PNGs are committed under assets/textures/city/.
"""

import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "textures", "city")


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def picture(w, h, inside):
    """`inside(u, v)` gives 0..1 coverage at a pixel centre (u, v in 0..1, v down)."""
    px = []
    for y in range(h):
        for x in range(w):
            a = max(0.0, min(1.0, inside((x + 0.5) / w, (y + 0.5) / h)))
            px += [255, 255, 255, int(a * 255 + 0.5)]
    return px


def disc(cx, cy, r):
    return lambda u, v: 1.0 if (u - cx) ** 2 + (v - cy) ** 2 <= r * r else 0.0


def ring(cx, cy, r0, r1):
    return lambda u, v: 1.0 if r0 * r0 <= (u - cx) ** 2 + (v - cy) ** 2 <= r1 * r1 else 0.0


def triangle(u, v):
    # An upward warning triangle with a border.
    def inside(u, v, m):
        return v <= 0.9 - m and v >= 0.1 + m + abs(u - 0.5) * 1.7
    return 1.0 if inside(u, v, 0) and not inside(u, v, 0.09) else 0.0


def union(*fs):
    return lambda u, v: max(f(u, v) for f in fs)


def rect(x0, y0, x1, y1):
    return lambda u, v: 1.0 if x0 <= u <= x1 and y0 <= v <= y1 else 0.0


def pictogram(i):
    """25 pictograms, told apart by a shape and a mark inside it."""
    outline = [triangle, ring(0.5, 0.5, 0.36, 0.45), rect(0.08, 0.08, 0.92, 0.92)][i % 3]
    if i % 3 == 2:
        outline = union(rect(0.08, 0.08, 0.92, 0.16), rect(0.08, 0.84, 0.92, 0.92),
                        rect(0.08, 0.08, 0.16, 0.92), rect(0.84, 0.08, 0.92, 0.92))
    k = i // 3
    marks = [disc(0.5, 0.6, 0.1), rect(0.46, 0.3, 0.54, 0.72), union(rect(0.3, 0.46, 0.7, 0.54), rect(0.46, 0.3, 0.54, 0.7)),
             ring(0.5, 0.55, 0.1, 0.17), union(disc(0.38, 0.55, 0.07), disc(0.62, 0.55, 0.07)),
             lambda u, v: 1.0 if abs((u - 0.5) - (v - 0.55)) < 0.05 and abs(u - 0.5) < 0.2 else 0.0,
             rect(0.32, 0.5, 0.68, 0.66), union(disc(0.5, 0.45, 0.08), rect(0.4, 0.55, 0.6, 0.72)),
             lambda u, v: 1.0 if (abs(u - 0.5) < 0.05 or abs(v - 0.55) < 0.05) and abs(u - 0.5) < 0.22 and abs(v - 0.55) < 0.22 else 0.0]
    if i == 0:
        return lambda u, v: 0.0  # NoSign: an empty picture
    return union(outline, marks[k % len(marks)])


def frame(i):
    if i == 10:
        return lambda u, v: 0.0  # NoFrame
    if i == 11:  # Reticle
        return union(ring(0.5, 0.5, 0.44, 0.48), rect(0.49, 0.0, 0.51, 0.15), rect(0.49, 0.85, 0.51, 1.0),
                     rect(0.0, 0.49, 0.15, 0.51), rect(0.85, 0.49, 1.0, 0.51))
    border = lambda u, v: 1.0 if min(u, v, 1 - u, 1 - v) < 0.06 else 0.0
    if i < 6:  # barrier, caution, danger, quarantine: striped borders that scroll
        w = 0.08 + 0.02 * i
        return lambda u, v: 1.0 if min(u, v, 1 - u, 1 - v) < 0.08 and ((u + v) / w) % 2 < 1 else 0.0
    dots = 4 + 2 * (i - 6)
    return union(border, lambda u, v: 1.0 if min(u, v, 1 - u, 1 - v) < 0.14 and int(u * dots + v * dots) % 2 == 0 else 0.0)


def pattern(i):
    if i == 0:
        return lambda u, v: 1.0
    if i == 1:
        return lambda u, v: 0.35 + 0.65 * (1.0 if (v * 16) % 1 < 0.6 else 0.0)
    return lambda u, v: 0.35 + 0.65 * (1.0 if ((u * 8) % 1 < 0.7 and (v * 8) % 1 < 0.7) else 0.0)


def banner(i):
    """16 tape strips: diagonal stripes of differing width, with blocks standing in for the words."""
    w = 0.05 + 0.012 * (i % 8)
    blocks = 3 + i % 5

    def f(u, v):
        if v < 0.12 or v > 0.88:
            return 1.0
        if 0.3 < v < 0.7:
            cell = (u * blocks * 3) % 3
            return 1.0 if cell < 1.6 and (i // 8 == 0 or cell > 0.4) else 0.15
        return 0.6 if ((u * 4 + v) / w) % 2 < 1 else 0.1
    return f


def main():
    os.makedirs(OUT, exist_ok=True)
    for i in range(25):
        png(os.path.join(OUT, f"sign{i:02d}.png"), 64, 64, picture(64, 64, pictogram(i)))
    for i in range(12):
        png(os.path.join(OUT, f"frame{i:02d}.png"), 64, 64, picture(64, 64, frame(i)))
    for i in range(3):
        png(os.path.join(OUT, f"pattern{i}.png"), 32, 32, picture(32, 32, pattern(i)))
    for i in range(16):
        png(os.path.join(OUT, f"banner{i:02d}.png"), 128, 32, picture(128, 32, banner(i)))
    # Lamp glass when lit: a bright disc with a soft rim.
    png(os.path.join(OUT, "lamp.png"), 32, 32,
        picture(32, 32, lambda u, v: max(0.0, 1.0 - max(0.0, math.hypot(u - 0.5, v - 0.5) - 0.3) * 6)))
    png(os.path.join(OUT, "arrow.png"), 32, 32, picture(32, 32, union(
        rect(0.2, 0.42, 0.65, 0.58), lambda u, v: 1.0 if 0.6 <= u <= 0.85 and abs(v - 0.5) < (0.85 - u) * 1.2 else 0.0)))
    # Garage panels: a green bar pattern when open, a red cross when closed (tinted by the panel's emission colour).
    png(os.path.join(OUT, "gate_open.png"), 32, 32, picture(32, 32, lambda u, v: 1.0 if (v * 6) % 1 < 0.5 else 0.2))
    png(os.path.join(OUT, "gate_closed.png"), 32, 32,
        picture(32, 32, lambda u, v: 1.0 if abs(u - v) < 0.12 or abs(u + v - 1) < 0.12 else 0.15))
    png(os.path.join(OUT, "crosshair.png"), 33, 33, picture(33, 33, union(ring(0.5, 0.5, 0.3, 0.38), disc(0.5, 0.5, 0.06))))
    yellow = picture(33, 33, union(ring(0.5, 0.5, 0.3, 0.38), disc(0.5, 0.5, 0.06)))
    for k in range(0, len(yellow), 4):
        yellow[k + 2] = 0
    png(os.path.join(OUT, "crosshair_yellow.png"), 33, 33, yellow)


if __name__ == "__main__":
    main()
