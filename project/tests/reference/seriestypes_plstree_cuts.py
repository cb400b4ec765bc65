#!/usr/bin/python3
"""Reference PLS-tree cut functions, from numpy.

Run with /usr/bin/python3 (python3-numpy from Debian).

The public table oliveoil of the R package pls (project/tests/data/oliveoil.csv,
the sensory columns first): X = the 5 chemical measurements, Y = the 6 sensory
scores, every column centred and scaled to unit variance (standard deviation
with N - 1). The first PLS score t1 comes from NIPALS as in
seriesmatrix_coefficients.py; Y after 0 components is the scaled Y itself.

The observations are put in descending order of t1 (on equal scores the later
observation first). For n = 16 observations in that order, the smallest group
size m = 5 and variance mode 2, position i (1..n) holds

  w(i) = (1 - beta) ((1 - alpha) (s2(T, 1, e) + s2(T, i, n)) / s2(T, 1, n)
                     + alpha (s2(Y, 1, e) + s2(Y, i, n)) / s2(Y, 1, n))
         + beta (2e - n)^2 / n^2,      e = i - 1,

where s2(M, a, b) is the variance (divided by count - 1) of the values of M in
columns a to b pooled over all its rows; positions before m, after n - m + 1,
and those leaving a group of fewer than 2 observations are missing (-99).
Four weightings, one row each, in this order: the model's own settings
(alpha 0.3, beta 0.3), N-cut (alpha 0.3, beta 1), T-cut (0, 0), Y-cut (1, 0).

The sign of a PLS score is arbitrary, and its flip reverses the order, so the
file holds both: for t1 as NIPALS gives it and for -t1.

Writes project/tests/data/seriestypes_plstree_cuts.txt:
- PLSTREE_T1: t1 in table order (1 x n);
- PLSTREE_ORDER, PLSTREE_ORDER_FLIPPED: the table positions (from 1) of the
  observations in score order;
- PLSTREE_CUTS, PLSTREE_CUTS_FLIPPED: the four cut functions (4 x n).
"""
import csv
import os

import numpy as np

from reference_files import autoscale, write_matrices
from seriesmatrix_coefficients import nipals

MISSING = -99.0
MIN_GROUP = 5
WEIGHTINGS = [(0.3, 0.3), (0.3, 1.0), (0.0, 0.0), (1.0, 0.0)]


def pooled_variance(m, a, b):
    """Columns a..b (from 1) of m pooled over its rows; None without values."""
    values = m[:, a - 1:b].ravel()
    if values.size == 0:
        return None
    if values.size < 2:
        return 0.0
    return float(np.sum((values - values.mean()) ** 2) / (values.size - 1))


def cut_functions(t1, y):
    """t1 (n) and y (n x M) in table order; returns the order and the 4 x n rows."""
    n = t1.size
    # Descending score; on equal scores the later observation first.
    order = sorted(range(n), key=lambda j: (-t1[j], -j))
    t = t1[order][None, :]
    yy = y[order, :].T
    vt = pooled_variance(t, 1, n)
    vy = pooled_variance(yy, 1, n)
    rows = np.full((len(WEIGHTINGS), n), MISSING)
    for r, (alpha, beta) in enumerate(WEIGHTINGS):
        for i in range(MIN_GROUP, n - MIN_GROUP + 2):
            e = i - 1
            if e < 2 or n - e < 2:
                continue
            parts = [pooled_variance(t, 1, e), pooled_variance(t, i, n), pooled_variance(yy, 1, e),
                     pooled_variance(yy, i, n)]
            if any(p is None for p in parts):
                continue
            spread = (1 - alpha) * (parts[0] + parts[1]) / vt + alpha * (parts[2] + parts[3]) / vy
            rows[r, i - 1] = (1 - beta) * spread + beta * (2 * e - n) ** 2 / n ** 2
    return np.array(order) + 1, rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "data", "oliveoil.csv"), newline="") as f:
        rows = list(csv.reader(f))
    data = np.array([[float(v) for v in r[1:]] for r in rows[1:]])
    x, y = autoscale(data[:, 6:]), autoscale(data[:, :6])
    w, _, _, _ = nipals(x, y, 1)
    t1 = x @ w[:, 0]
    order, cuts = cut_functions(t1, y)
    flipped_order, flipped_cuts = cut_functions(-t1, y)
    write_matrices("seriestypes_plstree_cuts.txt", [
        ("PLSTREE_T1", t1[None, :]),
        ("PLSTREE_ORDER", order[None, :]),
        ("PLSTREE_CUTS", cuts),
        ("PLSTREE_ORDER_FLIPPED", flipped_order[None, :]),
        ("PLSTREE_CUTS_FLIPPED", flipped_cuts),
    ])


if __name__ == "__main__":
    main()
