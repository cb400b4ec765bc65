#!/usr/bin/python3
"""Expected symbol centres of the plot-window test (PlotWindowTest.cpp).

A 2D plot of one series of five points fills the view of an MDI child frame
of 600 x 400 pixels; the chart window covers the view. The rules are the
ones make_plot2d_reference.py states: the ideal scale of an axis is the
data's range widened around its centre by the autoscale margin 1.1; with no
header, footer or legend the plot rectangle lies 64 px from the left, 20
from the right, 12 from the top and 48 from the bottom; values and axis
ends are 32-bit floats.

Writes ../data/plotview_pixels.txt: "window w h", then "v row x y" for the
input and "p row px py" for each symbol centre.

Run: /usr/bin/python3 plot/tests/reference/make_plotview_reference.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def main():
    xs = [f32(v) for v in (0.5, 1.5, 2.0, 3.25, 4.0)]
    ys = [f32(v) for v in (1.0, -0.5, 2.5, 0.75, 1.75)]

    def ideal(lo, hi):
        d = (hi - lo) * (1.1 - 1) / 2
        return f32(lo - d), f32(hi + d)

    xlo, xhi = ideal(min(xs), max(xs))
    ylo, yhi = ideal(min(ys), max(ys))
    width, height = 600, 400
    left, top, right, bottom = 64, 12, width - 20, height - 48
    with open(os.path.join(DATA, "plotview_pixels.txt"), "w") as out:
        out.write("window %d %d\n" % (width, height))
        for row, (x, y) in enumerate(zip(xs, ys), start=1):
            out.write("v %d %.9g %.9g\n" % (row, x, y))
        for row, (x, y) in enumerate(zip(xs, ys), start=1):
            px = left + (x - xlo) / (xhi - xlo) * (right - left)
            py = bottom - (y - ylo) / (yhi - ylo) * (bottom - top)
            out.write("p %d %.4f %.4f\n" % (row, px, py))


if __name__ == "__main__":
    main()
