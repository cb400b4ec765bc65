#!/usr/bin/python3
"""Writes data/icon_strip_16x15.png, the image-strip fixture of the command
bar tests: five 16 x 15 slots side by side (80 x 15, RGBA). Slot k is filled
with RGB(40k + 20, 200 - 30k, 10k); its top-left pixel is magenta (the mask
colour, read as transparent) and its bottom-right pixel is white at alpha 128.
Plain zlib and struct, so it needs nothing beyond the standard library."""
import os
import struct
import zlib

W, H, SLOT = 80, 15, 16


def pixel(x, y):
    k, sx = divmod(x, SLOT)
    if sx == 0 and y == 0:
        return (255, 0, 255, 255)
    if sx == SLOT - 1 and y == H - 1:
        return (255, 255, 255, 128)
    return (40 * k + 20, 200 - 30 * k, 10 * k, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icon_strip_16x15.png")
with open(out, "wb") as f:
    f.write(png)
