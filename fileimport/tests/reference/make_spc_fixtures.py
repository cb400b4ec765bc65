#!/usr/bin/env python3
"""Writes the Galactic SPC fixtures of the file-import tests into ../data/spc/.

Files are built from the SPC layouts (little-endian; new format: 512-byte
header, a 32-byte sub-header per spectrum; old format: 256-byte header).
For the old-format files, whose layout spc_reference.mjs is not asked
about, this script also writes the expected values (<name>.spcref, the
format spc_reference.mjs writes for the new-format files):

    spectra N
    x <value> ...      (one line per spectrum)
    y <value> ...

Run: python3 make_spc_fixtures.py && node spc_reference.mjs
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "spc")


def new_header(flags, exponent, points, first, last, subfiles, version=0x4B):
    header = bytearray(512)
    header[0] = flags
    header[1] = version
    header[3] = exponent & 0xFF
    struct.pack_into("<iddi", header, 4, points, first, last, subfiles)
    return bytes(header)


def sub_header(exponent):
    sub = bytearray(32)
    sub[1] = exponent & 0xFF
    return bytes(sub)


def values(kind, ys):
    if kind == "float":
        return struct.pack("<%df" % len(ys), *ys)
    if kind == "int16":
        return struct.pack("<%dh" % len(ys), *ys)
    return struct.pack("<%di" % len(ys), *ys)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def new_file(name, flags, exponent, first, last, spectra, kind, sub_exponents=None, xs=None):
    points = len(spectra[0])
    data = new_header(flags, exponent, points, first, last, len(spectra))
    if xs is not None:
        data += struct.pack("<%df" % len(xs), *xs)
    for i, ys in enumerate(spectra):
        data += sub_header(sub_exponents[i] if sub_exponents else exponent)
        data += values(kind, ys)
    write(name, data)
    return data


def old_file(name, exponent, first, last, ys, kind):
    header = bytearray(256)
    header[0] = 0x01 if kind == "int16" else 0
    header[1] = 0x4D
    struct.pack_into("<hfff", header, 2, exponent, float(len(ys)), first, last)
    if kind == "int32":
        # The high 16-bit half of each integer is stored first.
        body = b"".join(struct.pack("<HH", (y >> 16) & 0xFFFF, y & 0xFFFF) for y in ys)
    else:
        body = values(kind, ys)
    write(name, bytes(header) + body)
    # The expected values, computed from the layout.
    f32 = lambda v: struct.unpack("<f", struct.pack("<f", v))[0]
    first32, last32 = f32(first), f32(last)
    n = len(ys)
    xs = [first32 + k * (last32 - first32) / (n - 1.0) for k in range(n)]
    if kind == "float":
        yv = [f32(y) for y in ys]
    elif kind == "int16":
        yv = [y / 2.0 ** (16 - exponent) for y in ys]
    else:
        yv = [y / 2.0 ** (32 - exponent) for y in ys]
    with open(os.path.join(OUT, name.replace(".spc", ".spcref")), "w") as f:
        f.write("spectra 1\n")
        f.write("x " + " ".join(repr(v) for v in xs) + "\n")
        f.write("y " + " ".join(repr(v) for v in yv) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    # New format, read by spc-parser for the reference.
    new_file("float_single.spc", 0x00, 0x80, 400.0, 404.0, [[0.5, -1.25, 3.0, 1e-3, 123.456]], "float")
    new_file("int16_single.spc", 0x01, 10, 1000.0, 1500.0, [[-1, 0, 1, 32767, -32768, 1234]], "int16")
    new_file("int16_exp16.spc", 0x01, 16, 1.0, 3.0, [[-1, 2, -300]], "int16")
    new_file("int32_single.spc", 0x00, 20, 0.25, 1.75, [[-1, 0, 2**31 - 1, -2**31, 123456789, 77]], "int32")
    new_file("int32_exp32.spc", 0x00, 32, 10.0, 12.0, [[-1, 5, -40000]], "int32")
    new_file("run7.spc", 0x04, 0x80, 400.0, 403.0,
             [[1.0, 2.0, 3.0, 4.0], [5.5, 6.5, 7.5, 8.5], [-1.0, -2.0, -3.0, -4.0]], "float",
             sub_exponents=[0x80, 0x80, 0x80])
    new_file("run8_int.spc", 0x04, 8, 100.0, 400.0, [[256, -512, 1024, 3], [7, 8, 9, 10]], "int32",
             sub_exponents=[8, 12])
    new_file("storedx.spc", 0x80, 0x80, 400.0, 420.0, [[1.0, 2.0, 3.0, 4.0, 5.0]], "float",
             xs=[400.0, 401.5, 403.0, 410.0, 420.0])
    new_file("storedx_multi.spc", 0x84, 0x80, 400.0, 420.0, [[1.0, 2.0, 3.0, 4.0, 5.0], [6.0, 7.0, 8.0, 9.0, 10.0]],
             "float", sub_exponents=[0x80, 0x80], xs=[400.0, 401.5, 403.0, 410.0, 420.0])
    # Old format: expected values from this script.
    old_file("old_int32.spc", 16, 200.0, 204.0, [65536, -65536, 98304, 1, -1], "int32")
    old_file("old_int16.spc", 16, 10.0, 13.0, [-1, 0, 5, 32767], "int16")
    old_file("old_float.spc", -128, 5.0, 7.0, [0.25, -0.5, 9.0], "float")
    # Files that import together or not.
    new_file("pair_400.spc", 0x00, 0x80, 400.0, 404.0, [[1, 2, 3, 4, 5]], "float")
    new_file("pair_400b.spc", 0x00, 0x80, 400.0000001, 404.0000001, [[6, 7, 8, 9, 10]], "float")
    new_file("pair_401.spc", 0x00, 0x80, 401.0, 405.0, [[6, 7, 8, 9, 10]], "float")
    # Refused files.
    write("version_4c.spc", new_header(0x00, 0x80, 1, 1.0, 1.0, 1, version=0x4C) + bytes(36))
    write("version_5a.spc", new_header(0x00, 0x80, 1, 1.0, 1.0, 1, version=0x5A) + bytes(36))
    write("gcms.spc", new_header(0x40, 0x80, 1, 1.0, 1.0, 1) + bytes(36))
    whole = open(os.path.join(OUT, "float_single.spc"), "rb").read()
    write("cut_mid_spectrum.spc", whole[:-6])
    write("huge_point_count.spc", new_header(0x00, 0x80, 2000000000, 1.0, 2.0, 1) + bytes(512))
    write("huge_subfile_count.spc", new_header(0x04, 0x80, 4, 1.0, 4.0, 100000000) + bytes(48))
    write("zero_subfiles.spc", new_header(0x00, 0x80, 2000000000, 1.0, 2.0, 0) + bytes(64))
    write("short_header.spc", new_header(0x00, 0x80, 4, 1.0, 4.0, 1)[:300])


if __name__ == "__main__":
    main()
