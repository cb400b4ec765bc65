#!/usr/bin/python3
"""Reference O2PLS loadings and weights, from numpy.

Run with /usr/bin/python3 (python3-numpy from Debian).

The O2PLS itself is the independent one of the numeric library's reference
script (numeric/tests/reference/o2pls_reference.py: first loadings from
numpy's SVD, plain least-squares regressions). Every column of X and Y is
centred and scaled to unit variance (standard deviation with N - 1).

1. SMALL_*: the series-model fixture's table of seriesmatrix_models.py
   (15 observations, Y, then X = A..D), one predictive and one X-side
   orthogonal component.
2. OLIVE_*: the public table oliveoil of the R package pls (r-cran-pls),
   kept as project/tests/data/oliveoil.csv (the six sensory columns, Y,
   first; then the five chemical ones, X); two predictive, one X-side and
   one Y-side orthogonal component.

Written to project/tests/data/o2plsloading_series.txt, for each matrix a line
"NAME rows columns" and its rows, one per component: Q (over Y) and P (over
X) of the predictive components, QROT (over Y) the Y loadings as the X
scores of the predictive components carry them: (L'L)^-1 L'Q, L the
regression of the X scores on the Y scores (the reference's XLambda), PO and WO (over X) and S (over Y) of the
X-side orthogonal ones, QO and CO (over Y) and R (over X) of the Y-side
orthogonal ones.
"""
import csv
import os
import sys

import numpy as np

from reference_files import autoscale, data_path, write_matrices
from seriesmatrix_models import table

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "numeric", "tests", "reference"))
from o2pls_reference import o2pls  # noqa: E402


def olive():
    with open(data_path("oliveoil.csv"), newline="") as f:
        rows = list(csv.reader(f))
    data = np.array([[float(v) for v in r[1:]] for r in rows[1:]])
    return autoscale(data[:, 6:]), autoscale(data[:, :6])


def rotated_q(m):
    L = m["XLambda"]
    return np.linalg.solve(L.T @ L, L.T @ m["Q"])


def main():
    out = []
    small = table()
    m = o2pls(autoscale(small[:, 1:]), autoscale(small[:, :1]), 1, 1, 0)
    for key in ("Q", "P", "Po", "Wo", "S"):
        out.append(("SMALL_" + key.upper(), m[key]))
    out.append(("SMALL_QROT", rotated_q(m)))
    x, y = olive()
    m = o2pls(x, y, 2, 1, 1)
    for key in ("Q", "P", "Po", "Wo", "S", "Qo", "Co", "R"):
        out.append(("OLIVE_" + key.upper(), m[key]))
    out.append(("OLIVE_QROT", rotated_q(m)))
    write_matrices("o2plsloading_series.txt", out)


if __name__ == "__main__":
    main()
