#!/usr/bin/python3
"""Draws the plots' tool pointers as 32 x 32 pictures, written next to this
file as cursorN-X-Y.png (resource N, hot spot X, Y), which EmbedImages.cmake
compiles in as cursor resources. The zoom pointers are a magnifying glass
whose lens centre is the hot spot (12, 12): 6001 and 12165, the zoom into a
marked area, have a dotted rectangle beside the glass; 6002 and 12164, the
zoom along one axis, the glass alone (6001 and 6002 for the OpenGL plots,
12165 and 12164 for the chart plots). The screen readers (12096 and 15144)
are a thin cross-hair with a gap round its middle (hot spot 15, 15), the
text tool (12158) an I-beam with a small "A" (hot spot 8, 15), the alarm
zone tool (12004) a cross-hair beside a shaded rectangle (hot spot 8, 8).
Run from anywhere."""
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


def blank():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def save(number, hot, pixels):
    write_png(os.path.join(HERE, "cursor%d-%d-%d.png" % (number, hot[0], hot[1])), pixels)


def cursor(number, with_area):
    pixels = blank()
    if with_area:
        dotted_rectangle(pixels, 22, 1, 31, 10)
    glass(pixels)
    save(number, HOT, pixels)


def cross(pixels, cx, cy, arm, gap):
    """A one-pixel black cross-hair with a white rim, open round its middle."""
    for colour, width in ((WHITE, 3), (BLACK, 1)):
        for d in range(gap, arm + 1):
            for s in (-1, 1):
                for w in range(-(width // 2), width // 2 + 1):
                    pixels[cy + w][cx + s * d] = colour
                    pixels[cy + s * d][cx + w] = colour


def reader(number):
    pixels = blank()
    cross(pixels, 15, 15, 14, 3)
    save(number, (15, 15), pixels)


def text_pointer():
    pixels = blank()
    # The I-beam: a stem with serifs, white-rimmed.
    for colour, grow in ((WHITE, 1), (BLACK, 0)):
        for y in range(5 - grow, 26 + grow):
            for x in range(8 - grow, 9 + grow):
                pixels[y][x] = colour
        for y in (5, 25):
            for x in range(5 - grow, 12 + grow):
                for g in range(-grow, grow + 1):
                    pixels[y + g][x] = colour
    # The "A" beside it.
    bar(pixels, (15, 27), (20, 15), 2, BLACK)
    bar(pixels, (20, 15), (25, 27), 2, BLACK)
    bar(pixels, (17, 23), (23, 23), 2, BLACK)
    save(12158, (8, 15), pixels)


def alarm_zone():
    pixels = blank()
    for y in range(14, 30):
        for x in range(14, 30):
            edge = x in (14, 29) or y in (14, 29)
            pixels[y][x] = BLACK if edge else ((255, 200, 200, 255) if (x + y) % 2 else WHITE)
    cross(pixels, 8, 8, 7, 0)
    save(12004, (8, 8), pixels)


cursor(6001, True)
cursor(6002, False)
cursor(12165, True)
cursor(12164, False)
reader(12096)
reader(15144)
text_pointer()
alarm_zone()
