#!/usr/bin/python3
"""Reference numbers of the report tests, computed independently with numpy.

Writes ../../data/report_values_reference.txt:
  iris_r2x A value   the explained-variance share of the first A principal
                     components of the unit-variance-scaled iris table
                     (examples/iris.csv, the four measurements), A = 1..4
  noise r q text     the noise-level text of a model with fit r and
                     predictive ability q: floor((1 - sqrt(max(q, 0.1) * r))
                     * 100 + 0.5) and a percent sign (q not above 0.1 is
                     raised to 0.1)
Run from this folder: /usr/bin/python3 report_values.py
"""
import csv
import math
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", "..", "..", ".."))

with open(os.path.join(root, "examples", "iris.csv")) as f:
    rows = list(csv.reader(f))
x = np.array([[float(v) for v in r[1:5]] for r in rows[1:]])
z = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
singular = np.linalg.svd(z, compute_uv=False)
share = np.cumsum(singular ** 2) / np.sum(z ** 2)

cases = [(0.81, 0.05), (0.81, 0.10), (0.81, 0.11), (0.5, 0.4), (0.99, 0.98), (0.3, -0.2), (1.0, 1.0),
         (0.64, 0.36), (0.2, 0.9)]
out = []
for a, value in enumerate(share, start=1):
    out.append("iris_r2x %d %.7f" % (a, value))
for r, q in cases:
    qq = q if q > 0.1 else 0.1
    out.append("noise %g %g %d%%" % (r, q, math.floor((1.0 - math.sqrt(qq * r)) * 100.0 + 0.5)))

with open(os.path.join(here, "..", "..", "data", "report_values_reference.txt"), "w") as f:
    f.write("\n".join(out) + "\n")
