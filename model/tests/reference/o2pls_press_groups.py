#!/usr/bin/python3
"""Reference Y sums of squares per cross-validation group of the NIR table.

Reads model/tests/data/gasoline.csv (octane, then 401 NIR absorbances of
60 samples), centres octane and scales it to unit variance (standard
deviation with N - 1), and puts observation i (1-based) into the default
group i mod 7 of seven cross-validation rounds. For each group g = 0..6
the sum of squares of its left-out scaled octane values is the first row
of the table of prediction error sums of squares by group (before any
component), independently of the C++ code.
Writes model/tests/data/o2pls_press_groups.txt ("name rows columns" and
the values row by row):
  - SSGROUP (1 x 7): the sum of squares of group g in column g + 1;
  - SSY (1 x 1): their total, the sum of squares of scaled octane.
"""
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
data = np.loadtxt(os.path.join(here, "..", "data", "gasoline.csv"), delimiter=",", skiprows=1)
y = (data[:, 0] - data[:, 0].mean()) / data[:, 0].std(ddof=1)
G = 7
groups = np.arange(1, len(y) + 1) % G
SSGROUP = np.array([[(y[groups == g] ** 2).sum() for g in range(G)]])
SSY = np.array([[(y ** 2).sum()]])


def line(name, m):
    m = np.atleast_2d(m)
    return "%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join("%.10g" % v for v in m.ravel()))


with open(os.path.join(here, "..", "data", "o2pls_press_groups.txt"), "w") as out:
    out.write(line("SSGROUP", SSGROUP))
    out.write(line("SSY", SSY))
