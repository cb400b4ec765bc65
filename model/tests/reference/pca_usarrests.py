#!/usr/bin/python3
"""Reference values of a PCA of a public table.

Reads model/tests/data/usarrests.csv (R's "USArrests", written by
usarrests_table.R), centres every column and scales it to unit variance
(standard deviation with N - 1), and computes with numpy in double
precision from a LAPACK SVD:
  - the scaled table X;
  - R2X of every component: its share of the total sum of squares
    (squared singular value over the sum of all of them);
  - the scores T (one row per component) and loadings P (one row per
    component), signed so that the largest loading of each component is
    positive.
Writes model/tests/data/pca_usarrests.txt: one table a line,
"name rows columns" followed by the values row by row.
"""
import csv
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

with open(os.path.join(DATA, "usarrests.csv"), newline="") as f:
    rows = list(csv.reader(f))
raw = np.array([[float(v) for v in r[1:]] for r in rows[1:]])
X = (raw - raw.mean(axis=0)) / raw.std(axis=0, ddof=1)

U, S, Vt = np.linalg.svd(X, full_matrices=False)
T = (U * S).T
P = Vt.copy()
for a in range(P.shape[0]):
    if P[a, np.argmax(np.abs(P[a]))] < 0:
        P[a] = -P[a]
        T[a] = -T[a]
r2x = S ** 2 / np.sum(S ** 2)


def table(name, m):
    m = np.atleast_2d(m)
    values = " ".join("%.10g" % v for v in m.ravel())
    return "%s %d %d %s\n" % (name, m.shape[0], m.shape[1], values)


with open(os.path.join(DATA, "pca_usarrests.txt"), "w") as out:
    out.write(table("X", X))
    out.write(table("R2X", r2x))
    out.write(table("T", T))
    out.write(table("P", P))
