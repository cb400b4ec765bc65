#!/usr/bin/python3
"""Writes ../data/iris_ellipsoid_reference.txt: the Hotelling T2 ellipsoid of
a three-component principal component analysis of examples/iris.csv's four
measurements, each column centred and scaled to unit variance (standard
deviation with n - 1), scores from numpy's SVD.

Lines: "N n", "F f" with f = scipy.stats.f.ppf(0.95, 2, N - 2), then
"HALF a h" for a = 1, 2, 3 with h = sqrt(2 (N - 1) / (N - 2) * f * var(t_a))
(var with N - 1), and "MEAN a m" with the score means (0 up to rounding).

Run: /usr/bin/python3 iris_ellipsoid.py
"""
import csv
import os

import numpy as np
from scipy import stats

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "..", "..", "examples", "iris.csv")) as f:
    rows = list(csv.reader(f))
x = np.array([[float(v) for v in row[1:5]] for row in rows[1:]])
x = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
u, s, vt = np.linalg.svd(x, full_matrices=False)
scores = u * s
n = x.shape[0]
f = stats.f.ppf(0.95, 2, n - 2)
with open(os.path.join(here, "..", "data", "iris_ellipsoid_reference.txt"), "w") as out:
    out.write("N %d\n" % n)
    out.write("F %.10f\n" % f)
    for a in range(3):
        var = np.var(scores[:, a], ddof=1)
        out.write("HALF %d %.10f\n" % (a + 1, np.sqrt(2.0 * (n - 1) / (n - 2) * f * var)))
    for a in range(3):
        out.write("MEAN %d %.10f\n" % (a + 1, scores[:, a].mean()))
