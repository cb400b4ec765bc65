#!/usr/bin/python3
"""Draws the plots' zoom pointers: 32 x 32 pictures, a magnifying glass
whose lens centre is the hot spot (12, 12), written next to this file as
cursorN-X-Y.png (resource N, hot spot X, Y), which EmbedImages.cmake
compiles in as cursor resources. 6001, the zoom into a marked area, has a
dotted rectangle beside the glass; 6002, the zoom along one axis, the glass
alone. Run from anywhere."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32
HOT = (12, 12)
RADIUS = 8
BLACK, WHITE, LENS = (0, 0, 0, 255), (255, 255, 255, 255), (210, 230, 255, 255)


def disc(pixels, cx, cy, radius, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            if math.hypot(x - cx, y - cy) <= radius:
                pixels[y][x] = colour


def bar(pixels, start, end, width, colour):
    """A thick line: every pixel within width / 2 of the segment."""
    (x0, y0), (x1, y1) = start, end
    length2 = (x1 - x0) ** 2 + (y1 - y0) ** 2
    for y in range(SIZE):
        for x in range(SIZE):
            t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / length2))
            if math.hypot(x - x0 - t * (x1 - x0), y - y0 - t * (y1 - y0)) <= width / 2:
                pixels[y][x] = colour


def glass(pixels):
    cx, cy = HOT
    # A white rim around the black outline keeps the pointer visible on any plot.
    bar(pixels, (cx + 5, cy + 5), (29, 29), 6, WHITE)
    bar(pixels, (cx + 5, cy + 5), (28, 28), 4, BLACK)
    disc(pixels, cx, cy, RADIUS + 2, WHITE)
    disc(pixels, cx, cy, RADIUS + 1, BLACK)
    disc(pixels, cx, cy, RADIUS - 1, LENS)
    # The cross in the lens marks the hot spot.
    for d in range(-3, 4):
        pixels[cy][cx + d] = BLACK
        pixels[cy + d][cx] = BLACK


def dotted_rectangle(pixels, left, top, right, bottom):
    for x in range(left, right + 1):
        for y in range(top, bottom + 1):
            if x in (left, right) or y in (top, bottom):
                pixels[y][x] = BLACK if (x + y) % 2 == 0 else WHITE


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def cursor(number, with_area):
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    if with_area:
        dotted_rectangle(pixels, 22, 1, 31, 10)
    glass(pixels)
    write_png(os.path.join(HERE, "cursor%d-%d-%d.png" % (number, HOT[0], HOT[1])), pixels)


cursor(6001, True)
cursor(6002, False)
