#!/usr/bin/env python3
"""Writes the OPUS fixtures of the OPUS reader's tests into ../data/opus/,
byte by byte from the layout the reader relies on (all little-endian): a
24-byte header (magic 0A 0A FE FE, directory offset at 12, entry count at
20), 12-byte directory entries (type word, length, offset), parameter blocks
of 8-byte parameter headers (three letters and a zero, int16 type, int16 size
in 16-bit words) with their values, and the data block of 32-bit floats.
The tests never run this script.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "opus")


def parameter(name, kind, value):
    if kind == "i":
        data = struct.pack("<i", value)
    elif kind == "d":
        data = struct.pack("<d", value)
    else:
        data = value.encode("latin-1") + b"\0"
        data += b"\0" * (-len(data) % 4)
    return name.encode() + b"\0" + struct.pack("<hh", 0, len(data) // 2) + data


def block(parameters):
    return b"".join(parameter(*p) for p in parameters) + b"END\0" + struct.pack("<hh", 0, 0)


def type_word(value_kind, spectrum_kind, block_class):
    return value_kind | spectrum_kind << 2 | block_class << 4


def opus_file(points, first, last, unit="WN", scale=1.0, dpf=1, sample="Sample", form="Powder",
              date="17/12/2026", time="12:00:00", spectrum_kind=3, values=None):
    if values is None:
        values = [0.5 + (k % 17) / 8 for k in range(points)]
    status = block([("DPF", "i", dpf), ("NPT", "i", points), ("FXV", "d", first), ("LXV", "d", last),
                    ("CSF", "d", scale), ("DXU", "s", unit)])
    sample_block = block([("SNM", "s", sample), ("SFM", "s", form), ("DAT", "s", date), ("TIM", "s", time),
                          ("XYZ", "i", 7)])
    data = struct.pack("<%df" % points, *values)
    entries = [(type_word(0, 0, 10), sample_block), (type_word(3, spectrum_kind, 1), status),
               (type_word(3, spectrum_kind, 0), data)]
    offset = 24 + 12 * len(entries)
    directory, body = b"", b""
    for word, content in entries:
        directory += struct.pack("<III", word, len(content) // 4, offset + len(body))
        body += content
    header = b"\x0a\x0a\xfe\xfe" + b"\0" * 8 + struct.pack("<III", 24, 0, len(entries))
    return header + directory + body


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as out:
        out.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("opus_a.0", opus_file(1024, 4000.0, 400.0, scale=2.0, sample="Aspirin", values=[k / 4 for k in range(1024)]))
    write("opus_b.0", opus_file(1024, 3999.0, 400.0, sample="Ibuprofen"))
    write("opus_c.0", opus_file(1024, 4000.0, 400.0000001, unit="XYZ"))
    write("opus_2048.0", opus_file(2048, 4000.0, 400.0))
    write("opus_single_channel.0", opus_file(16, 4000.0, 400.0, spectrum_kind=1))
    write("opus_int32.0", opus_file(16, 4000.0, 400.0, dpf=2))
    write("opus_short.0", b"\x0a\x0a\xfe\xfe" + b"\0" * 10)
    write("not_opus.0", b"plain text, not a spectrum\n")


if __name__ == "__main__":
    main()
