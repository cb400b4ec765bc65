#!/usr/bin/env python3
"""Writes the small PNG files the DIB reader's tests read, with the chunks
each test names, byte by byte (zlib and struct only), so that the reader is
checked against files no part of the program wrote.

Run from anywhere: python3 make_png_fixtures.py  (writes ../data/png/)."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "png")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(name, width, height, depth, colour, rows, extra=()):
    """rows: the packed bytes of each row (without the filter byte)."""
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    for kind, body in extra:
        if kind == b"IDAT":
            continue
        data += chunk(kind, body)
    data += chunk(b"IDAT", zlib.compress(raw))
    data += chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def pack(values, depth):
    out, acc, n = [], 0, 0
    for v in values:
        acc = (acc << depth) | v
        n += depth
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return out


os.makedirs(OUT, exist_ok=True)
# 2-bit grey, 3 x 2: levels 0 1 2 / 3 2 1, 2835 pixels per metre.
png("grey2.png", 3, 2, 2, 0, [pack([0, 1, 2], 2), pack([3, 2, 1], 2)],
    [(b"pHYs", struct.pack(">IIB", 2835, 2835, 1))])
# 8-bit palette of three colours, 2 x 2, background entry 1.
png("palette8.png", 2, 2, 8, 3, [[0, 1], [2, 0]],
    [(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255])), (b"bKGD", bytes([1]))])
# 8-bit RGB, 2 x 2, file gamma 1.0 (no sRGB mark).
png("rgb8.png", 2, 2, 8, 2, [[10, 20, 30, 40, 50, 60], [70, 80, 90, 128, 128, 128]],
    [(b"gAMA", struct.pack(">I", 100000))])
# 8-bit RGBA, 2 x 1: an opaque pixel and a clear one; background white.
png("rgba8.png", 2, 1, 8, 6, [[200, 100, 50, 255, 0, 0, 0, 0]],
    [(b"bKGD", struct.pack(">HHH", 255, 255, 255))])
# 16-bit RGB, 1 x 1: each channel's high byte is what stays.
png("rgb16.png", 1, 1, 16, 2, [[0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC]], [(b"sRGB", bytes([0]))])
