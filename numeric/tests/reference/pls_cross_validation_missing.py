#!/usr/bin/python3
"""Reference values for CrossValidationTest.PlsQ2WithMissingCellsAgreesWithNumpy.

Cross-validated Q2 of the first two components of a single-response PLS on a
9 x 4 table with three missing cells, three groups (observation i in group
i mod 3): each round fits one component on the other rows and scores the
left-out rows from their present cells with the one-third floor.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from missing_cell_regressions import cols_on, rows_on  # noqa: E402

X = np.array([[2.0, 1.1, -0.7, 0.4], [1.2, -0.3, 0.9, 1.5], [-0.8, 1.9, -1.2, 0.2], [0.5, -1.4, 1.6, -0.9],
              [-1.7, 0.6, -0.3, -1.8], [0.9, 0.8, 0.4, 1.1], [-0.4, -1.6, 0.7, -0.6], [1.3, 0.2, -1.5, 0.8],
              [-0.6, 0.9, 1.0, -0.3]])
y = np.array([1.0, 0.6, -0.9, 0.4, -1.2, 0.7, -0.2, 0.1, 0.3])
X[1, 2] = np.nan; X[6, 0] = np.nan; X[6, 3] = np.nan
def fit(E, f):
    w = cols_on(E, f); w /= np.sqrt(np.nansum(w ** 2))
    t = rows_on(E, w); c = cols_on(f.reshape(-1, 1), t)[0]; p = cols_on(E, t)
    return w, t, c, p
def cv(E, f, G):
    N, K = E.shape
    og = np.array([i % G for i in range(1, N + 1)])
    res = f.copy()
    for g in range(G):
        tr = og != g
        w, t, c, p = fit(E[tr], f[tr])
        te = np.where(~tr)[0]
        for i in te:
            if np.isnan(E[i]).sum() > K - 1: continue
            ti = rows_on(E[i:i + 1], w)[0]
            res[i] = f[i] - ti * c
    return 1 - (res ** 2).sum() / (f ** 2).sum()

def main():
    q1 = cv(X, y, 3)
    w, t, c, p = fit(X, y)
    E1 = X - np.outer(t, p); f1 = y - t * c
    q2 = cv(E1, f1, 3)
    print("q2 %.6f %.6f cum %.6f %.6f" % (q1, q2, q1, 1 - (1 - q1) * min(1 - q2, 1.1)))


if __name__ == "__main__":
    main()
