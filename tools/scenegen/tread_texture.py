#!/usr/bin/env python3
"""Writes assets/textures/excavator-tread.png: the excavator's track plates, a picture that repeats along
its V axis (dark plates with raised grousers), so that scrolling its offset through one unit looks
continuous. Run it again only after changing the picture; the PNG is committed."""

import os
import struct
import zlib

W, H = 32, 32


def pixel(x, y):
    # A grouser across every plate (8 rows of 32), a seam between plates, a little wear at the edges.
    row = y % 8
    if row in (0, 1):
        v = 120
    elif row == 7:
        v = 28
    else:
        v = 58
    if x < 2 or x >= W - 2:
        v -= 12
    return (v, v, int(v * 0.95), 255)


def png(width, height, px):
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *px(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    root = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    path = os.path.join(root, "assets", "textures", "excavator-tread.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png(W, H, pixel))
