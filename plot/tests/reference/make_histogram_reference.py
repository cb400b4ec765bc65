#!/usr/bin/python3
"""Reference classes and counts for the histogram tests of plot_tests.

Writes ../data/histogram_reference.txt, one case a line:
  "case <name> <n> v1 .. vn | <start> <width> c1 .. ck"
The class layout follows the rules of the histogram: values scaled by a power
of ten when their range is below 1; the start floored (range over 20) or
floored to tenths (range over 1); the width (max - min) / sqrt(count - 1)
rounded down to a multiple of half its decade; classes up to the one whose
upper edge is the largest value. The counts are numpy.histogram's on those
edges (right-open bins, the last one closed).

Run: /usr/bin/python3 plot/tests/reference/make_histogram_reference.py
"""
import math
import os

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


def layout(values, count):
    lo, hi = min(values), max(values)
    scale = 1.0
    if math.log10(hi - lo) < 0:
        scale = 10.0 ** math.ceil(abs(math.log10(hi - lo)))
    lo, hi = lo * scale, hi * scale
    if hi - lo > 20:
        lo = math.floor(lo)
    elif hi - lo > 1:
        lo = math.floor(lo * 10) / 10
    w = (hi - lo) / math.sqrt(count - 1)
    e = 10.0 ** math.floor(math.log10(w))
    d = math.floor(w / e)
    width = d * e + e / 2 if math.floor((w + e / 2) / e) != d else d * e
    b = (hi - lo) / width
    classes = int(round(b)) if abs(b - round(b)) < 5e-6 * max(1, abs(b)) else int(math.floor(b)) + 1
    return lo / scale, width / scale, classes


def main():
    rng = numpy.random.default_rng(16)
    cases = {
        "one_to_ten": [float(v) for v in range(1, 11)],
        "thousandths": [0.001 * v for v in range(1, 10)],
        "with_missing": [4.5, -99.0, 7.25, 1.0, -99.0, 12.0, 3.5, 9.0],
        "normal_60": [round(float(v), 3) for v in rng.normal(50, 12, 60)],
        "wide_200": [round(float(v), 2) for v in rng.uniform(-300, 900, 200)],
    }
    with open(os.path.join(DATA, "histogram_reference.txt"), "w") as out:
        for name, values in cases.items():
            valid = [v for v in values if v != -99.0]
            start, width, classes = layout(valid, len(values))
            edges = [start + k * width for k in range(classes + 1)]
            counts, _ = numpy.histogram(valid, bins=edges)
            out.write("case %s %d %s | %.17g %.17g %s\n" % (
                name, len(values), " ".join("%.17g" % v for v in values), start, width,
                " ".join(str(int(c)) for c in counts)))


if __name__ == "__main__":
    main()
