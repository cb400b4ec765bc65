#!/usr/bin/env python3
"""NSAS fixtures written from the format's tables: spectra files (".da"),
constituents files (".cn") and the cells the reader must give for each
(data/nsas/*.cells: "size" columns rows, then column, row, text).

Run from fileimport/tests:  python3 reference/make_nsas_fixtures.py"""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "nsas")


def header(model, number, name, points, first, end, constituents):
    h = bytearray(80)
    struct.pack_into("<hh", h, 0, model, number)
    h[4:14] = name.encode().ljust(10, b"\0")[:10]
    struct.pack_into("<hhh", h, 14, points, first, end)
    struct.pack_into("<h", h, 30, constituents)
    struct.pack_into("<hhh", h, 64, 23, 5, 17)      # written as 17-05-23
    struct.pack_into("<hhh", h, 70, 8, 30, 5)       # 08:30:05
    return bytes(h)


def record(spectrum, points, first, end, constituents, name):
    values = [spectrum + 0.25 * k for k in range(points)]
    data = struct.pack("<%df" % points, *values)
    padded = data.ljust(int(math.ceil(len(data) / 128.0)) * 128, b"\0")
    return header(7, 100 + spectrum, name, points, first, end, constituents) + bytes(48) + padded, values


def number_text(value):
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def write_case(name, spectra, constituents=None, names=None):
    """spectra: (points, first, end) per spectrum."""
    count_constituents = len(constituents[0]) if constituents else 0
    blob = b""
    rows = []
    for index, (points, first, end) in enumerate(spectra, start=1):
        data, values = record(index, points, first, end, count_constituents, " S%d " % index)
        blob += data
        rows.append((points, first, end, values))
    with open(os.path.join(OUT, name + ".da"), "wb") as f:
        f.write(blob)
    if constituents is not None:
        cn = b""
        if names is not None:
            record_names = b"".join(n.encode().ljust(10, b"\0") for n in names)
            cn += record_names.ljust(384, b"\0")
        for values in constituents:
            cn += struct.pack("<%df" % len(values), *values).ljust(128, b"\0")
        with open(os.path.join(OUT, name + ".cn"), "wb") as f:
            f.write(cn)

    # The expected table.
    steps = {(end - first) / points for points, first, end in spectra}
    assert len(steps) == 1
    step = steps.pop()
    common_first = min(first for _, first, _ in spectra)
    common_last = min(end - (end - first) / points for points, first, end in spectra)
    grid = int((common_last - common_first) / step + 1)
    columns = grid + 4 + (count_constituents if constituents is not None else 0)
    cells = {(1, 1): "/Instrument model 7", (1, 2): "SampleNo", (2, 2): "SpectrumNo", (3, 2): "SampleName",
             (4, 2): "Time"}
    for j in range(grid):
        cells[(5 + j, 2)] = "w" + ("%g" % (common_first + j * step))
    if constituents is not None and names is not None:
        for k, constituent in enumerate(names):
            cells[(5 + grid + k, 2)] = constituent
    for index, (points, first, end, values) in enumerate(rows, start=1):
        row = 2 + index
        cells[(1, row)] = str(index)
        cells[(2, row)] = str(100 + index)
        cells[(3, row)] = "S%d" % index
        cells[(4, row)] = "17-05-23 08:30:05"
        taken = 0
        for j in range(grid):
            wavelength = int(common_first + j * step)
            if first <= wavelength <= end and taken < points:
                cells[(5 + j, row)] = number_text(values[taken])
                taken += 1
        if constituents is not None:
            for k, value in enumerate(constituents[index - 1]):
                cells[(5 + grid + k, row)] = number_text(value)
    with open(os.path.join(OUT, name + ".cells"), "w") as f:
        f.write("size\t%d\t%d\n" % (columns, len(spectra) + 2))
        for (column, row), text in sorted(cells.items(), key=lambda item: (item[0][1], item[0][0])):
            if text:
                f.write("%d\t%d\t%s\n" % (column, row, text))


def main():
    os.makedirs(OUT, exist_ok=True)
    # Same step and end, the second starting later: one grid from 1000.
    write_case("shared", [(10, 1000, 1100), (8, 1020, 1100)],
               constituents=[[1.5, 2.5, 3.5], [4.5, 5.5, 6.5]], names=["Protein", "Fat", "Water"])
    # 32 points fill one block: the next header follows at once.
    write_case("points32", [(32, 1000, 1320), (32, 1000, 1320), (32, 1000, 1320)])
    # The second spectrum runs past the grid; the third must still be right.
    write_case("past_grid", [(10, 1000, 1100), (40, 1000, 1400), (10, 1000, 1100)])
    # Constituents without a name record.
    write_case("nonames", [(10, 1000, 1100), (10, 1000, 1100)], constituents=[[1.0, 2.0], [3.0, 4.0]])
    # Refused headers: no points; another step in the second spectrum;
    # more constituents than a value record holds.
    for name, spectra, constituents in (("no_points", [(0, 1000, 1100)], 0),
                                        ("other_step", [(10, 1000, 1100), (10, 1000, 1200)], 0),
                                        ("many_constituents", [(10, 1000, 1100)], 33)):
        blob = b""
        for index, (points, first, end) in enumerate(spectra, start=1):
            blob += header(7, index, "x", points, first, end, constituents) + bytes(48) + bytes(
                int(math.ceil(4 * points / 128.0)) * 128)
        with open(os.path.join(OUT, name + ".da"), "wb") as f:
            f.write(blob)
    # A constituents file of no known size.
    with open(os.path.join(OUT, "shared.da"), "rb") as f:
        shared = f.read()
    with open(os.path.join(OUT, "badcn.da"), "wb") as f:
        f.write(shared)
    with open(os.path.join(OUT, "badcn.cn"), "wb") as f:
        f.write(bytes(3 * 128))


if __name__ == "__main__":
    main()
