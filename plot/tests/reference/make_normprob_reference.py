#!/usr/bin/python3
"""Quantiles for the normal probability plot tests of plot_tests.

Writes ../data/normprob_reference.txt: "q <name> <p> <scipy.stats.norm.ppf(p)>"
for the plotting positions (i - 0.5) / n and the axis ends 0.25 / n and
1 - 0.25 / n of the test cases.

Run: /usr/bin/python3 plot/tests/reference/make_normprob_reference.py
"""
import os

from scipy.stats import norm

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

CASES = [("1_12", 1 / 12), ("1_6", 1 / 6), ("5_6", 5 / 6), ("11_12", 11 / 12), ("1_16", 0.0625), ("15_16", 0.9375)]

with open(os.path.join(DATA, "normprob_reference.txt"), "w") as out:
    for name, p in CASES:
        out.write("q %s %.17g %.17g\n" % (name, p, norm.ppf(p)))
