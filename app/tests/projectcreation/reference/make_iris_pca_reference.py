#!/usr/bin/python3
"""Writes ../data/iris_pca_reference.txt: the scores of a principal component
analysis of examples/iris.csv's four measurements, each column centred and
scaled to unit variance (standard deviation with n - 1), computed with
numpy's SVD. One line "T<a> v1 v2 ... v150" per component, and "R2X r1 r2 ..."
with each component's share of the total variance.

Run: /usr/bin/python3 make_iris_pca_reference.py
"""
import csv
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "..", "..", "..", "examples", "iris.csv")) as f:
    rows = list(csv.reader(f))
x = np.array([[float(v) for v in row[1:5]] for row in rows[1:]])
x = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
u, s, vt = np.linalg.svd(x, full_matrices=False)
scores = u * s
r2x = s ** 2 / np.sum(s ** 2)
with open(os.path.join(here, "..", "data", "iris_pca_reference.txt"), "w") as out:
    out.write("R2X " + " ".join("%.8f" % v for v in r2x) + "\n")
    for a in range(4):
        out.write("T%d " % (a + 1) + " ".join("%.8f" % v for v in scores[:, a]) + "\n")
