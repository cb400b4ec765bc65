#!/usr/bin/python3
"""Reference scores of a PCA refitted without two observations, from numpy.

Run with /usr/bin/python3; writes app/tests/data/exclude_refit_pca_reference.txt.

The table is the model tests' own (app/tests/project/ModelTestSupport.h):
observations o1..o16, for i = 1..16 the values
A = i, B = i*i mod 7, C = 5i mod 11, D = i mod 3, E = 7i mod 13 + 0.5 i.
Observations o3 and o8 are left out; every column of the remaining 14 rows
is centred and scaled to unit variance (standard deviation with N - 1), and
the scores are T = U S of the singular value decomposition, one row per
component (14 values each). Signs of components are arbitrary.
"""
import os

import numpy as np

rows = []
for i in range(1, 17):
    if i in (3, 8):
        continue
    rows.append([i, i * i % 7, (i * 5) % 11, i % 3, (i * 7) % 13 + 0.5 * i])
x = np.array(rows, dtype=float)
x = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
u, s, vt = np.linalg.svd(x, full_matrices=False)
t = (u * s).T

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "exclude_refit_pca_reference.txt")
with open(out, "w") as f:
    f.write("T %d %d\n" % t.shape)
    for row in t:
        f.write(" ".join("%.9g" % v for v in row) + "\n")
