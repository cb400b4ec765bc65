#!/usr/bin/env python3
"""Writes two JCAMP-DX files over the same range with 100 and 50 points
(../data/jcamp/interp_100.jdx, interp_50.jdx) and what numpy's interp gives
for the 100-point series on the axis of the 50-point one
(interp_100_on_50.txt: one "x y" pair a line). Needs python3-numpy.
"""
import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "jcamp")


def write_block(name, first, last, ys):
    lines = ["##TITLE=%s" % name, "##JCAMP-DX=4.24", "##DATA TYPE=INFRARED SPECTRUM", "##XUNITS=1/CM",
             "##YUNITS=ABSORBANCE", "##FIRSTX=%r" % first, "##LASTX=%r" % last, "##XFACTOR=1",
             "##YFACTOR=0.001", "##NPOINTS=%d" % len(ys), "##XYDATA=(X++(Y..Y))"]
    step = (last - first) / (len(ys) - 1)
    for start in range(0, len(ys), 10):
        chunk = ys[start:start + 10]
        lines.append("%r " % (first + start * step) + " ".join(str(v) for v in chunk))
    lines.append("##END=")
    with open(os.path.join(OUT, name + ".jdx"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    x100 = np.linspace(400.0, 499.0, 100)
    y100 = [int(round(1000 * np.sin(i / 9.0) + 20 * i)) for i in range(100)]
    write_block("interp_100", 400.0, 499.0, y100)
    y50 = [int(round(500 * np.cos(i / 5.0))) for i in range(50)]
    write_block("interp_50", 400.0, 499.0, y50)
    # The grid as the reader builds it: k * (last - first) / (points - 1) + first, in float.
    grid = np.array([np.float32(k * (499.0 - 400.0) / 49 + 400.0) for k in range(50)], dtype=np.float64)
    expected = np.interp(grid, x100.astype(np.float32).astype(np.float64), np.array(y100) * 0.001)
    with open(os.path.join(OUT, "interp_100_on_50.txt"), "w") as f:
        f.write("# x numpy.interp(x, x100, y100 * 0.001)\n")
        for gx, gy in zip(grid, expected):
            f.write("%.9g %.9g\n" % (gx, gy))


if __name__ == "__main__":
    main()
