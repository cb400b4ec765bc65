#!/usr/bin/env python3
"""Writes the MAT fixtures of the MATLAB reader's tests into ../data/matlab/.

Run make_matlab_octave_fixtures.m with Octave first (it writes the octave_*
files); this script then writes the scipy.io.savemat files, big-endian copies
of little-endian files (checked equal under scipy.io.loadmat), a version 7.3
file (HDF5 made by h5py, the MAT header text in its 512-byte user block) and,
for every file, NAME.expected: the table the reader must produce, computed
from what scipy.io.loadmat reads. Lines: "size C R", then one line per cell
that holds something: "column row n value" (a number) or "column row t text".
In a level 4 file NaN and infinities give empty cells, so they have no line;
a level 5 file passes them to the table as numbers, which the table keeps as
its missing value -99. "--expected" writes the NAME.expected files alone,
from the MAT files as they are.

Debian packages: python3-scipy, python3-numpy, python3-h5py. The tests never
run this script.
"""
import io
import os
import struct
import zlib

import numpy as np
import scipy.io as sio
import scipy.sparse as sp

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "matlab")

NAME_ROLES = ("VARNAM", "VARNUM", "OBSNAM", "OBSNUM")


def path(name):
    return os.path.join(OUT, name + ".mat")


def cell_number(cells, column, row, value, finite_only=True):
    value = float(value)
    if np.isfinite(value):
        cells[(column, row)] = ("n", repr(value))
    elif not finite_only:
        cells[(column, row)] = ("n", repr(-99.0))


def level5_table(path):
    """The table of a level 5 file: the name arrays around the data arrays,
    which stand one below the other in file order."""
    loaded = sio.loadmat(path, chars_as_strings=True)
    arrays = [(k, v) for k, v in loaded.items() if not k.startswith("__")]
    role = {}
    for name, value in arrays:
        for prefix in NAME_ROLES:
            if name.startswith(prefix) and prefix not in role:
                role[prefix] = (name, value)
    role_names = {v[0] for v in role.values()}
    data = [(n, v) for n, v in arrays if n not in role_names and not (isinstance(v, np.ndarray) and v.dtype.kind == "U")]
    left = ("OBSNAM" in role) + ("OBSNUM" in role)
    top = ("VARNAM" in role) + ("VARNUM" in role)
    cells = {}
    rows, columns = top, 0
    for name, value in data:
        dense = value.toarray() if sp.issparse(value) else np.asarray(value)
        m, n = dense.shape
        if m * n == 0:
            m = n = 0
        for c in range(n):
            for r in range(m):
                cell_number(cells, left + 1 + c, rows + 1 + r, dense[r, c], finite_only=False)
        rows += m
        columns = max(columns, n)
    columns += left
    if "VARNAM" in role:
        for k, text in enumerate(role["VARNAM"][1]):
            if text:
                cells[(left + 1 + k, 1)] = ("t", str(text).split("\0")[0])
    if "VARNUM" in role:
        values = np.asarray(role["VARNUM"][1])
        for c in range(values.shape[1]):
            cell_number(cells, left + 1 + c, 2 if "VARNAM" in role else 1, values[0, c])
    if "OBSNAM" in role:
        for k, text in enumerate(role["OBSNAM"][1]):
            if text:
                cells[(1, top + 1 + k)] = ("t", str(text).split("\0")[0])
    if "OBSNUM" in role:
        values = np.asarray(role["OBSNUM"][1])
        for r in range(values.shape[0]):
            cell_number(cells, 2 if "OBSNAM" in role else 1, top + 1 + r, values[r, 0])
    return columns, rows, cells


def level4_names_table(path):
    """A level 4 file in the name-matrix layout: the data from column 3, row
    2; OBSNUM in column 1, OBSNAM in column 2, VARNAM in row 1."""
    loaded = sio.loadmat(path, chars_as_strings=True)
    data = [v for k, v in loaded.items() if not k.startswith("__") and k not in NAME_ROLES]
    x = np.asarray(data[-1], dtype=float)
    m, n = x.shape
    cells = {}
    for c in range(n):
        for r in range(m):
            cell_number(cells, 3 + c, 2 + r, x[r, c])
    for r, value in enumerate(np.asarray(loaded["OBSNUM"], dtype=float)[:, 0]):
        cell_number(cells, 1, 2 + r, value)
    for r, text in enumerate(loaded["OBSNAM"]):
        if text:
            cells[(2, 2 + r)] = ("t", str(text))
    for c, text in enumerate(loaded["VARNAM"]):
        if text:
            cells[(3 + c, 1)] = ("t", str(text))
    return n + 2, m + 1, cells


def level4_single_table(path):
    loaded = sio.loadmat(path)
    (value,) = [v for k, v in loaded.items() if not k.startswith("__")]
    x = np.asarray(value, dtype=float)
    m, n = x.shape
    cells = {}
    for c in range(n):
        for r in range(m):
            cell_number(cells, 1 + c, 1 + r, x[r, c])
    return n, m, cells


def write_expected(name, table):
    columns, rows, cells = table
    with open(os.path.join(OUT, name + ".expected"), "w", encoding="utf-8", newline="\n") as out:
        out.write(f"size\t{columns}\t{rows}\n")
        for (column, row), (kind, text) in sorted(cells.items(), key=lambda item: (item[0][1], item[0][0])):
            out.write(f"{column}\t{row}\t{kind}\t{text}\n")


# ---- Big-endian copies -------------------------------------------------------

SIZES = {1: 1, 2: 1, 3: 2, 4: 2, 5: 4, 6: 4, 7: 4, 9: 8, 12: 8, 13: 8, 16: 1, 17: 2, 18: 4}


def swap_values(data, width):
    if width == 1:
        return data
    return b"".join(data[k:k + width][::-1] for k in range(0, len(data), width))


def level5_element_to_big(data, position):
    """One element at position of little-endian bytes; its big-endian form and
    where the next element starts."""
    first, = struct.unpack_from("<I", data, position)
    if first >> 16:
        kind, count = first & 0xFFFF, first >> 16
        body = data[position + 4:position + 8]
        swapped = swap_values(body[:count], SIZES[kind]) + body[count:]
        return struct.pack(">HH", count, kind) + swapped, position + 8
    kind, count = struct.unpack_from("<II", data, position)
    body = data[position + 8:position + 8 + count]
    padded = (count + 7) & ~7
    if kind == 14:
        inner, at = b"", 0
        while at < count:
            piece, at = level5_element_to_big(body, at)
            inner += piece
        converted = inner
    elif kind == 15:
        inflated = zlib.decompress(body)
        piece, _ = level5_element_to_big(inflated, 0)
        converted = zlib.compress(piece)
        padded = count
    else:
        converted = swap_values(body, SIZES[kind])
    tail = data[position + 8 + len(body):position + 8 + padded] if kind != 15 else b""
    return struct.pack(">II", kind, len(converted) if kind == 15 else count) + converted + tail, position + 8 + padded


def level5_to_big(source, target):
    data = open(source, "rb").read()
    header = bytearray(data[:128])
    header[124:126] = header[124:126][::-1]
    header[126:128] = b"MI"
    out, at = bytes(header), 128
    while at < len(data):
        piece, at = level5_element_to_big(data, at)
        out += piece
    open(target, "wb").write(out)


def level4_to_big(source, target):
    data = open(source, "rb").read()
    out, at = b"", 0
    sizes = [8, 4, 4, 2, 2, 1]
    while at < len(data):
        kind, rows, columns, imagf, namlen = struct.unpack_from("<5i", data, at)
        width = sizes[kind // 10 % 10]
        count = rows * columns * (2 if imagf and kind % 10 != 2 else 1)
        out += struct.pack(">5i", kind + 1000, rows, columns, imagf, namlen)
        at += 20
        out += data[at:at + namlen]
        at += namlen
        out += swap_values(data[at:at + count * width], width)
        at += count * width
    open(target, "wb").write(out)


def same_under_loadmat(first, second):
    a, b = sio.loadmat(first), sio.loadmat(second)
    keys = [k for k in a if not k.startswith("__")]
    assert keys == [k for k in b if not k.startswith("__")], (first, second)
    for k in keys:
        x, y = a[k], b[k]
        if sp.issparse(x):
            x, y = x.toarray(), y.toarray()
        same_type = x.dtype.newbyteorder("=") == y.dtype.newbyteorder("=")
        assert same_type and np.array_equal(x, y, equal_nan=x.dtype.kind == "f"), (first, k)


def level4_record(kind, rows, columns, name, values):
    header = struct.pack("<5i", kind, rows, columns, 0, len(name) + 1)
    return header + name.encode() + b"\0" + struct.pack("<%dd" % len(values), *values)


def write_exported_list(target):
    """What the writer makes of a list with one text identifier column
    ("s1", "s2", "s10"), one numeric identifier row (10, 20) and the values
    [[1.5, 2], [missing, 4], [5, -6.25]]: "DATA", "OBSID1", "VARID1"."""
    nan = struct.unpack("<d", bytes.fromhex("000000000000f8ff"))[0]
    data = level4_record(0, 3, 2, "DATA", [1.5, nan, 5.0, 2.0, 4.0, -6.25])
    texts = ["s1 ", "s2 ", "s10"]
    chars = [float(ord(text[j])) for j in range(3) for text in texts]
    obsid = level4_record(1, 3, 3, "OBSID1", chars)
    varid = level4_record(0, 2, 1, "VARID1", [10.0, 20.0])
    open(target, "wb").write(data + obsid + varid)
    loaded = sio.loadmat(target)
    assert loaded["DATA"].shape == (3, 2) and np.isnan(loaded["DATA"][1, 0])
    assert list(loaded["OBSID1"]) == ["s1 ", "s2 ", "s10"], loaded["OBSID1"]
    assert loaded["VARID1"].shape == (2, 1) and list(loaded["VARID1"][:, 0]) == [10.0, 20.0]


def main():
    os.makedirs(OUT, exist_ok=True)

    x = np.array([[1.5, -2.0], [3.25, np.nan], [1234567.8, np.inf]])
    sio.savemat(path("scipy5_single"), {"X": x})
    sio.savemat(path("scipy5_single_z"), {"X": x}, do_compression=True)
    named = np.arange(15, dtype=float).reshape(5, 3) / 4 - 1
    varnam = np.array(["wn 1000", "wn 1002", "Ångström"])
    obsnam = np.array(["a", "b", "c", "d", "e"])
    sio.savemat(path("scipy5_names_z"), {"X": named, "VARNAM": varnam, "OBSNAM": obsnam}, do_compression=True)
    sio.savemat(path("scipy5_all_names"), {"OBSNUM": np.array([[7.0], [8.0], [9.0], [10.0], [11.0]]),
                                           "VARNAM": varnam, "X": named, "VARNUM": np.array([[1.0, 2.0, 3.0]]),
                                           "OBSNAM": obsnam})
    sio.savemat(path("scipy5_types_z"), {
        "A": np.array([[-1, 5], [127, -128]], dtype=np.int8),
        "B": np.array([[4000000000, 7]], dtype=np.uint32),
        "C": np.array([[0.5, -0.125, np.nan]], dtype=np.float32),
        "D": np.array([[-9007199254740993]], dtype=np.int64),
        "E": np.array([[True, False]]),
        "F": np.array([[65535, 1]], dtype=np.uint16),
    }, do_compression=True)
    sparse = sp.csc_matrix(([5.0, 7.0], ([0, 2], [0, 1])), shape=(3, 3))
    sio.savemat(path("scipy5_sparse"), {"S": sparse})
    sio.savemat(path("scipy4_single"), {"A": np.array([[1.0, 2.0, 3.0], [4.0, 5.5, -6.0]])}, format="4")
    sio.savemat(path("scipy4_names"), {"X": named, "OBSNUM": np.array([[7.0], [8.0], [9.0], [10.0], [11.0]]),
                                       "OBSNAM": np.array(["a1", "b2", "c3", "d4", "e5"]),
                                       "VARNAM": np.array(["v1", "v2", "v3"])}, format="4")

    level5_to_big(path("scipy5_single"), path("big5_single"))
    level5_to_big(path("scipy5_names_z"), path("big5_names_z"))
    level5_to_big(path("scipy5_sparse"), path("big5_sparse"))
    level4_to_big(path("scipy4_single"), path("big4_single"))
    level4_to_big(path("octave_v4"), path("big4_octave"))
    for little, big in (("scipy5_single", "big5_single"), ("scipy5_names_z", "big5_names_z"),
                        ("scipy5_sparse", "big5_sparse"), ("scipy4_single", "big4_single"),
                        ("octave_v4", "big4_octave")):
        same_under_loadmat(path(little), path(big))

    write_exported_list(path("written_list"))

    import h5py
    with h5py.File(path("matlab73"), "w", userblock_size=512) as h5:
        h5.create_dataset("X", data=np.ones((2, 3)))
    with open(path("matlab73"), "r+b") as f:
        text = b"MATLAB 7.3 MAT-file, Platform: GLNXA64, Created on: Thu Dec 17 12:00:00 2026 HDF5 schema 1.00 ."
        f.write(text.ljust(116, b" ") + b"\0" * 8 + b"\x00\x02IM")

    write_all_expected()


def write_all_expected():
    for name in ("scipy5_single", "scipy5_single_z", "scipy5_names_z", "scipy5_all_names", "scipy5_sparse",
                 "big5_single", "big5_names_z", "big5_sparse", "octave_v6", "octave_v7", "octave_v7_several",
                 "scipy5_types_z"):
        write_expected(name, level5_table(path(name)))
    for name in ("scipy4_single", "big4_single"):
        write_expected(name, level4_single_table(path(name)))
    for name in ("scipy4_names", "octave_v4", "big4_octave"):
        write_expected(name, level4_names_table(path(name)))


if __name__ == "__main__":
    import sys
    if "--expected" in sys.argv[1:]:
        write_all_expected()
    else:
        main()
