#!/usr/bin/env python3
"""Writes the HPLC ChemStation fixtures of the file-import tests into
../data/chemstation/, built from the format's layouts: headers and
chromatogram data big-endian, spectrum records little-endian, texts as a
length byte followed by bytes or UTF-16LE units.

    v8_a.ch, v8_b.ch   version 8, 6 points each, start 60 s, step 2^2/20 s
    v8_points.ch       version 8, 7 points (another resolution)
    v8_shifted.ch      version 8, 6 points from 61 s (another start)
    v8_long.ch         version 8, header of 6 points but 7 values
    v30.ch             version 30, step 1/2 s, a 0x8000 escape
    v130.ch            version 130 (sub-version 130), wide texts
    spectra.uv         version 131, multiplier 0.5, records C, A and C with
                       an escape, a non-ASCII UTF-16 sample name
    nomult.uv          version 30: no multiplier in the header
"""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "chemstation")


def narrow(buf, offset, text):
    data = text.encode("ascii")
    buf[offset] = len(data)
    buf[offset + 1:offset + 1 + len(data)] = data


def wide(buf, offset, text):
    data = text.encode("utf-16-le")
    buf[offset] = len(data) // 2
    buf[offset + 1:offset + 1 + len(data)] = data


def header(size, version, block, start=0, end=0, spectra=0, scaling=1):
    buf = bytearray(size)
    narrow(buf, 0, str(version))
    struct.pack_into(">i", buf, 264, block)
    struct.pack_into(">i", buf, 278, spectra)
    struct.pack_into(">i", buf, 282, start)
    struct.pack_into(">i", buf, 286, end)
    struct.pack_into(">i", buf, 314, scaling)
    return buf


def big_endian_values(values):
    """Block header word 0x1000 | count, then deltas; None is the escape to an absolute value."""
    out = bytearray()
    out += struct.pack(">H", 0x1000 | len(values))
    for v in values:
        if isinstance(v, tuple):
            out += struct.pack(">hi", -32768, v[1])
        else:
            out += struct.pack(">h", v)
    out += struct.pack(">H", 0)
    return bytes(out)


def old_chromatogram(name, version, start, end, values, step_fields, label="Time", signal="DAD1 A",
                     multiplier=2.0, date="12 Mar,  2021   10:11", sample="Sample A"):
    buf = header(1024, version, 3, start, end)
    narrow(buf, 24, sample)
    narrow(buf, 178, date)
    narrow(buf, 218, label)
    for offset, fmt, value in step_fields:
        struct.pack_into(fmt, buf, offset, value)
    narrow(buf, 580, signal)
    struct.pack_into(">d", buf, 644, multiplier)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(bytes(buf) + big_endian_values(values))


def main():
    os.makedirs(OUT, exist_ok=True)
    v8_step = [(530, ">i", 2)]  # 2^2 / 20 = 0.2 s
    old_chromatogram("v8_a.ch", 8, 60000, 61000, [10, 1, 1, -2, 5, 0], v8_step)
    old_chromatogram("v8_b.ch", 8, 60000, 61000, [20, 2, 2, 2, 2, 2], v8_step, sample="Sample B")
    old_chromatogram("v8_points.ch", 8, 60000, 61200, [1] * 7, v8_step)
    old_chromatogram("v8_shifted.ch", 8, 61000, 62000, [1] * 6, v8_step)
    old_chromatogram("v8_long.ch", 8, 60000, 61000, [1] * 7, v8_step)
    old_chromatogram("v30.ch", 30, 0, 2000, [3, ("abs", 100000), 1, 1, -1], [(530, ">h", 1), (532, ">h", 2)],
                     multiplier=0.25, date=",Mar 12", signal="")

    # Newer generation: sub-version as wide text at 326, texts wide.
    buf = header(5120, 130, 11, 0, 9000)
    wide(buf, 326, "130")
    wide(buf, 858, "Probe \u00c4\u00df \u03bc")
    wide(buf, 2391, "13-Mar-21,  09:00")
    wide(buf, 2533, "Zeit")
    struct.pack_into(">h", buf, 4122, 3)
    struct.pack_into(">h", buf, 4124, 1)  # 3 s
    wide(buf, 4172, "VWD1")
    struct.pack_into(">d", buf, 4732, 1.5)
    with open(os.path.join(OUT, "v130.ch"), "wb") as f:
        f.write(bytes(buf) + big_endian_values([4, 4, -8, 1]))

    # Spectrum file: three records over 200..202 nm in steps of 1 nm.
    def record(marker, time, values, compressed, extra=b""):
        body = bytearray()
        for v in values:
            if compressed:
                if isinstance(v, tuple):
                    body += struct.pack("<hi", -32768, v[1])
                else:
                    body += struct.pack("<h", v)
            else:
                body += struct.pack("<i", v)
        head = struct.pack("<2shihhhhh", marker + b"\x00", 18 + len(extra) + len(body), time, 4000, 4040, 20, 0,
                           len(extra))
        return head + extra + bytes(body)

    records = (record(b"C", 1500, [10, 1, 1], True) + record(b"A", 3000, [7, 8, 9], False) +
               record(b"C", 4500, [("abs", 70000), -1, 2], True, extra=b"\x01\x02"))
    buf = header(5120, 131, 11, spectra=3, scaling=0)
    wide(buf, 326, "131")
    wide(buf, 858, "Probe \u00c4\u00df \u03bc")
    wide(buf, 2391, "14-Mar-21,  08:00")
    wide(buf, 2533, "Welle")
    struct.pack_into(">d", buf, 3085, 0.5)
    wide(buf, 3093, "DAD")
    with open(os.path.join(OUT, "spectra.uv"), "wb") as f:
        f.write(bytes(buf) + records)
    buf = header(1024, 30, 3, spectra=1)
    with open(os.path.join(OUT, "nomult.uv"), "wb") as f:
        f.write(bytes(buf) + record(b"A", 1000, [5, -6, 7], False))


if __name__ == "__main__":
    main()
