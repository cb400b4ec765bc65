#!/usr/bin/python3
"""Expected pixels of the scores-plot picture of plot_tests.

Writes, under ../data/:
  scores_input.txt   "v row x y name": 12 observations of a two-component
                     scores plot (one series);
  scores_pixels.txt  "plot left top right bottom", then "p row px py" (the
                     symbol centre of each observation), "l row ax ay" (the
                     anchor pixel of its name label) and "e k px py" (the
                     480 vertices of the T2 ellipse, k from 0).

The picture: a 600 x 450 chart window; the observations in series 1; an
ellipse of radii (2.5, 1.8) centred on (0, 0); each observation named by a
data label anchored north-east with an offset of 5 pixels.

Rules used, all independent of the code:
- The ellipse outline: v_k = k * rx / 119 for k = 0 .. 119, accumulated by
  adding rx / 119; g_k = ry * sqrt(1 - v_k^2 / rx^2), 0 where v_k equals rx
  within 2^-23 relative; points k: (v_k, g_k), 239 - k: (v_k, -g_k),
  240 + k: (-v_k, -g_k), 479 - k: (-v_k, g_k); stored as 32-bit floats.
- Ideal scale of an axis: the smallest and largest of the data and of the
  ellipse's extremes (cx -+ rx, cy -+ ry), widened around the centre by the
  autoscale margin 1.1, i.e. by (max - min) * 0.05 on each side; axis ends
  kept as 32-bit floats.
- Layout with no header, footer or legend: margins 64 left, 20 right, 12
  top, 48 bottom; v at left + (v - lo) / (hi - lo) * width across and
  bottom - (v - lo) / (hi - lo) * height down.
- A label anchored north-east with offset d: its anchor pixel is the point's
  pixel moved d right and d up; the text starts there and sits above it.

Run: /usr/bin/python3 plot/tests/reference/make_scores_reference.py
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
RX, RY, CX, CY = 2.5, 1.8, 0.0, 0.0
OFFSET = 5


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def ellipse():
    pts = [None] * 480
    v = 0.0
    step = RX / 119.0
    for k in range(120):
        same = abs(v - RX) <= 2.0 ** -23 * max(abs(v), abs(RX))
        g = 0.0 if same else RY * math.sqrt(1.0 - v * v / (RX * RX))
        pts[k] = (CX + v, CY + g)
        pts[239 - k] = (CX + v, CY - g)
        pts[240 + k] = (CX - v, CY - g)
        pts[479 - k] = (CX - v, CY + g)
        v += step
    return [(f32(x), f32(y)) for x, y in pts]


def main():
    obs = []
    for r in range(1, 13):
        a = r * 0.9
        x = f32(3.1 * math.cos(a) * (0.6 + 0.05 * r) - 0.2)
        y = f32(1.2 * math.sin(1.3 * a) + 0.15 * (r % 4) - 0.3)
        obs.append((r, x, y, "O%d" % r))
    xs = [o[1] for o in obs] + [CX - RX, CX + RX]
    ys = [o[2] for o in obs] + [CY - RY, CY + RY]

    def ideal(lo, hi):
        d = (hi - lo) * (1.1 - 1) / 2
        return f32(lo - d), f32(hi + d)

    xlo, xhi = ideal(min(xs), max(xs))
    ylo, yhi = ideal(min(ys), max(ys))
    width, height = 600, 450
    left, top, right, bottom = 64, 12, width - 20, height - 48

    def pixel(x, y):
        return (left + (x - xlo) / (xhi - xlo) * (right - left),
                bottom - (y - ylo) / (yhi - ylo) * (bottom - top))

    with open(os.path.join(DATA, "scores_input.txt"), "w") as out:
        for r, x, y, name in obs:
            out.write("v %d %.9g %.9g %s\n" % (r, x, y, name))
    with open(os.path.join(DATA, "scores_pixels.txt"), "w") as out:
        out.write("plot %d %d %d %d\n" % (left, top, right, bottom))
        for r, x, y, _ in obs:
            px, py = pixel(x, y)
            out.write("p %d %.4f %.4f\n" % (r, px, py))
            out.write("l %d %.4f %.4f\n" % (r, px + OFFSET, py - OFFSET))
        for k, (x, y) in enumerate(ellipse()):
            px, py = pixel(x, y)
            out.write("e %d %.4f %.4f\n" % (k, px, py))


if __name__ == "__main__":
    main()
