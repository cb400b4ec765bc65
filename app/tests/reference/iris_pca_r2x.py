#!/usr/bin/python3
"""Writes ../data/iris_pca_r2x_reference.txt: R2X(cum) after 1 to 4
components of a principal component analysis of examples/iris.csv, every X
column centred and scaled to unit variance (standard deviation with n - 1),
from numpy's singular values, for two choices of X:

- "MEASUREMENTS": the four measurements alone;
- "WITHSPECIES": the four measurements and Species as one 0/1 column per
  species (the create page's overview objective takes the text column as a
  qualitative X variable).

Named rows as app/tests/ReferenceRows.h reads them: "<choice> 1 4 r1 r2 r3 r4".

Run: /usr/bin/python3 iris_pca_r2x.py
"""
import csv
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "..", "..", "examples", "iris.csv")) as f:
    rows = list(csv.reader(f))[1:]
measurements = np.array([[float(v) for v in row[1:5]] for row in rows])
species = sorted(set(row[5] for row in rows))
indicators = np.array([[1.0 if row[5] == s else 0.0 for s in species] for row in rows])


def r2x(x):
    z = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
    s = np.linalg.svd(z, compute_uv=False) ** 2
    return np.cumsum(s)[:4] / s.sum()


with open(os.path.join(here, "..", "data", "iris_pca_r2x_reference.txt"), "w") as out:
    for name, x in (("MEASUREMENTS", measurements), ("WITHSPECIES", np.hstack([measurements, indicators]))):
        out.write(name + " 1 4" + "".join(" %.7f" % v for v in r2x(x)) + "\n")
