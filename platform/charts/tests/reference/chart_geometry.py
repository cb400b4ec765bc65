#!/usr/bin/python3
"""Expected pixel geometry of the 2D chart types, from the layout rules of
platform/charts/README.md, for the fixtures of ChartTypesTest.cpp.

Layout of every fixture: a 400 x 300 window, no header, footer or legend,
margins left 50, right 30, top 20, bottom 40, so the plot rectangle is
(50, 20) - (370, 260). Axis ranges are fixed by the test.
Prints the C++ tables the test holds."""
import numpy as np

PLOT = dict(left=50, top=20, right=370, bottom=260)


def xpix(x, lo, hi):
    return PLOT["left"] + (x - lo) / (hi - lo) * (PLOT["right"] - PLOT["left"])


def ypix(y, lo, hi):
    return PLOT["bottom"] - (y - lo) / (hi - lo) * (PLOT["bottom"] - PLOT["top"])


def bars():
    # 3 sets x 4 points at x = 1..4, x axis 0.5..4.5, y axis 0..12, origin 0;
    # cluster width 60 per cent of the spacing, overlap 20 (stored 120).
    xs = np.array([1.0, 2.0, 3.0, 4.0])
    ys = np.array([[2, 4, 6, 8], [3, 7, 5, 1], [10, 9, 11, 12]], dtype=float)
    spacing = np.min(np.diff(np.sort(xs)))
    cluster = (xpix(1 + spacing / 2, 0.5, 4.5) - xpix(1 - spacing / 2, 0.5, 4.5)) * 60 / 100
    f = 20 / 100
    n = ys.shape[0]
    bar = cluster / (n - (n - 1) * f)
    base = ypix(0, 0, 12)
    rows = []
    for s in range(n):
        for p, x in enumerate(xs):
            left = xpix(x, 0.5, 4.5) - cluster / 2 + s * bar * (1 - f)
            top = min(ypix(ys[s, p], 0, 12), base)
            bottom = max(ypix(ys[s, p], 0, 12), base)
            rows.append((s, p, left, top, left + bar, bottom))
    print("// set, point, left, top, right, bottom")
    for r in rows:
        print("{%d, %d, %.4f, %.4f, %.4f, %.4f}," % r)


def hilo():
    # One series of four sets at x = 1..4, x axis 0..5, y axis 0..20; point
    # 2 (from 0) has a -99 lower end and is left out.
    xs = [1, 2, 3, 4]
    upper = [12, 15, 9, 18]
    lower = [8, 11, -99, 10]
    print("// x, line top (set 1), line bottom (set 2), whisker left, whisker right")
    for x, u, l in zip(xs, upper, lower):
        if l == -99 or u == -99:
            continue
        px = xpix(x, 0, 5)
        print("{%.4f, %.4f, %.4f, %.4f, %.4f}," % (px, ypix(u, 0, 20), ypix(l, 0, 20), px - 4, px + 4))


def bubbles():
    # Sizes 1, 4 and 9 (a fourth point has size -99); bubble type 1 (areas
    # proportional to sizes), minimum 6, maximum 60 pixels across.
    sizes = np.array([1, 4, 9])
    d = np.maximum(60 * np.sqrt(sizes / sizes.max()), 6)
    print("// radii")
    print(", ".join("%.4f" % r for r in d / 2))


if __name__ == "__main__":
    bars()
    hilo()
    bubbles()
