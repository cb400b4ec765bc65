#!/usr/bin/python3
"""Reference values for ScoreEstimationTest.MissingCellsAreTheReconstructionOfTheComponentsThatPassAsNumpyFindsThem.

Fills the missing X cells of a 9 x 4 table against one response: PLS
components are fitted while their cross-validated Q2 (7 groups) is above
0.05 and they explain at least 1 % more of y (or 3 % of a column); the cells
become t p' summed over the components that passed.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pls_cross_validation_missing import X, cv, fit, y  # noqa: E402


def estimate(X, y):
    N, K = X.shape
    s = (y ** 2).sum(); prev = s
    E = X.copy(); f = y.copy(); T = []; P = []
    comps = 0
    while True:
        w, t, c, p = fit(E, f); comps += 1
        q = cv(E, f, min(7, N))
        print("component", comps, "Q2", q)
        if q <= (0.05 if N <= 100 else 0.0): break
        E = E - np.outer(t, p); f = f - t * c; T.append(t); P.append(p)
        now = (f ** 2).sum()
        gaining = (prev - now) / s > 0.03
        print("  gain", (prev - now) / s)
        if (prev - now) / s < 0.01 and not gaining: break
        prev = now
    used = comps - 1
    out = X.copy()
    for j, i in zip(*np.where(np.isnan(X))):
        out[j, i] = sum(T[a][j] * P[a][i] for a in range(used) if not np.isnan(T[a][j]) and not np.isnan(P[a][i]))
    print("used", used)
    return out
np.set_printoptions(precision=6, suppress=True)
Xf = estimate(X, y)
for j, i in zip(*np.where(np.isnan(X))): print(j + 1, i + 1, "%.6f" % Xf[j, i])
