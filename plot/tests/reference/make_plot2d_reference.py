#!/usr/bin/python3
"""Reference values for the 2D plot tests of plot_tests.

Writes, under ../data/:
  normal_reference.txt  "p ppf" for p = 0.001 .. 0.999 and "z cdf" rows, from
                        scipy.stats.norm (lines "q p z" and "c z p");
  spline_reference.txt  six points "p x y", then 50 samples "s x y" of
                        scipy.interpolate.CubicSpline(bc_type='natural')
                        at the abscissas the plot samples (equal steps from
                        the first x to the last);
  scatter_input.txt     3 series x 10 points of a scatter plot, "v series row
                        x y" (one y is -99, missing);
  scatter_pixels.txt    "p series row px py": where each symbol's centre must
                        lie in a 600 x 400 chart window, worked out here from
                        the two rules below, not from the plot code.

Ideal scale of an axis: the data's smallest and largest value (missing values
left out), widened around its centre by the autoscale margin 1.1, that is by
(max - min) * (1.1 - 1) / 2 on each side.

Layout of the chart window with no header, footer or legend, and automatic
placement: the chart area is the whole window; the margins are 64 px left,
20 right, 12 top and 48 bottom; the plot rectangle lies inside them. A value
v on an axis from lo to hi lies at left + (v - lo) / (hi - lo) * width
horizontally and at bottom - (v - lo) / (hi - lo) * height vertically. The
control keeps axis ends and data as 32-bit floats, so both are rounded to
float first.

Run: /usr/bin/python3 plot/tests/reference/make_plot2d_reference.py
"""
import os
import struct

import numpy
from scipy import interpolate, stats

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
MISSING = -99.0


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def normal():
    with open(os.path.join(DATA, "normal_reference.txt"), "w") as out:
        for i in range(1, 1000):
            p = i / 1000.0
            out.write("q %.3f %.17g\n" % (p, stats.norm.ppf(p)))
        for i in range(-60, 61):
            z = i / 10.0
            out.write("c %.1f %.17g\n" % (z, stats.norm.cdf(z)))


def spline():
    x = numpy.array([0.0, 0.7, 1.5, 2.0, 3.6, 5.0])
    y = numpy.array([1.0, -0.4, 2.2, 2.0, -1.3, 0.5])
    xf = numpy.array([f32(v) for v in x])
    yf = numpy.array([f32(v) for v in y])
    curve = interpolate.CubicSpline(xf, yf, bc_type="natural")
    m = 50
    step = (xf[-1] - xf[0]) / (m - 1)
    with open(os.path.join(DATA, "spline_reference.txt"), "w") as out:
        for a, b in zip(xf, yf):
            out.write("p %.9g %.9g\n" % (a, b))
        for i in range(m):
            a = xf[0] + i * step if i < m - 1 else xf[-1]
            out.write("s %.17g %.17g\n" % (a, curve(a)))


def scatter():
    rows = []
    for s in range(1, 4):
        for r in range(1, 11):
            x = f32(-3.0 + 0.61 * r + 0.37 * s + 0.05 * ((r * s) % 3))
            y = f32(2.5 * numpy.sin(r * 0.7 + s) + 0.3 * s)
            rows.append((s, r, x, y))
    s, r, x, _ = rows[13]
    rows[13] = (s, r, x, MISSING)
    xs = [v[2] for v in rows if v[2] != MISSING]
    ys = [v[3] for v in rows if v[3] != MISSING]

    def ideal(lo, hi):
        d = (hi - lo) * (1.1 - 1) / 2
        return f32(lo - d), f32(hi + d)

    xlo, xhi = ideal(min(xs), max(xs))
    ylo, yhi = ideal(min(ys), max(ys))
    width, height = 600, 400
    left, top, right, bottom = 64, 12, width - 20, height - 48
    with open(os.path.join(DATA, "scatter_input.txt"), "w") as out:
        for s, r, x, y in rows:
            out.write("v %d %d %.9g %.9g\n" % (s, r, x, y))
    with open(os.path.join(DATA, "scatter_pixels.txt"), "w") as out:
        out.write("plot %d %d %d %d\n" % (left, top, right, bottom))
        for s, r, x, y in rows:
            if y == MISSING or x == MISSING:
                continue
            px = left + (x - xlo) / (xhi - xlo) * (right - left)
            py = bottom - (y - ylo) / (yhi - ylo) * (bottom - top)
            out.write("p %d %d %.4f %.4f\n" % (s, r, px, py))


if __name__ == "__main__":
    normal()
    spline()
    scatter()
