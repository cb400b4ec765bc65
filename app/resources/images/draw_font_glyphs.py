#!/usr/bin/python3
"""Draws the font list's two glyphs (bitmap 12001, 32 x 15 pixels): the
device-font glyph at x 0 (a small printer) and the TrueType glyph at x 16
(two overlapping T's). Both are dark on white, as the list copies them
with AND onto its rows. Plain Python (zlib) writes the PNG; run from
anywhere, it writes next to itself."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH, HEIGHT = 32, 15


def draw():
    pixels = [[(255, 255, 255)] * WIDTH for _ in range(HEIGHT)]

    def box(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                pixels[y][x] = colour

    def frame(x0, y0, x1, y1, colour):
        box(x0, y0, x1, y0, colour)
        box(x0, y1, x1, y1, colour)
        box(x0, y0, x0, y1, colour)
        box(x1, y0, x1, y1, colour)

    # The printer: paper above, the body, the output slot and a lamp.
    frame(4, 2, 11, 6, (64, 64, 64))
    box(1, 6, 14, 11, (160, 160, 160))
    frame(1, 6, 14, 11, (32, 32, 32))
    box(4, 9, 11, 9, (32, 32, 32))
    box(12, 7, 12, 7, (0, 128, 0))
    # Two T's, the back one lighter, the front one dark.
    for left, colour in ((16 + 7, (128, 128, 128)), (16 + 1, (0, 0, 96))):
        box(left, 2, left + 7, 3, colour)
        box(left + 3, 2, left + 4, 12, colour)
    return pixels


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    with open(os.path.join(HERE, "strip12001.png"), "wb") as out:
        out.write(png(draw()))
