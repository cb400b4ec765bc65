#!/usr/bin/python3
"""Reference values for OplsCrossValidationTest.Q2WithMissingCellsAgreesWithNumpy.

Cross-validated Q2 of a single-response OPLS model with 0, 1 and 2 orthogonal
components on the table of opls_missing_cells.py, three rounds (observation i
in round i mod 3): each round fits the other rows and predicts the left-out
ones by peeling the orthogonal parts off their present cells; the missing
response counts in neither PRESS nor the sum of squares.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from missing_cell_regressions import rows_on  # noqa: E402
from opls_missing_cells import X, calc, orthogonal, y  # noqa: E402


def fit(Xt, yt, northo):
    Y = yt.reshape(-1, 1); Xw = Xt.copy()
    w, tw, t, p, c, _ = calc(Xw, Y); W = [w]; C = [c]; O = []
    for _ in range(northo):
        wo, to, po, co = orthogonal(Xw, Y, w, tw)
        Xw = Xw - np.outer(to, po); Y = Y - np.outer(to, co)
        O.append((wo, po, co))
        w, tw, t, p, c, _ = calc(Xw, Y); W.append(w); C.append(c)
    return W, C, O


def predict(Xn, W, C, O):
    Xo = Xn.copy(); yp = np.zeros(Xn.shape[0])
    for k, (wo, po, co) in enumerate(O):
        E = Xo.copy(); t = rows_on(E, W[k]); E = E - np.outer(t, W[k])
        to = rows_on(E, wo); Xo = Xo - np.outer(to, po); yp += to * co[0]
    t = rows_on(Xo, W[len(O)]); yp += t * C[len(O)][0]
    return yp


def q2(northo, R=3):
    n = len(y); g = np.array([i % R for i in range(1, n + 1)]); yp = np.full(n, np.nan)
    for r in range(R):
        tr = g != r
        W, C, O = fit(X[tr], y[tr], northo)
        yp[~tr] = predict(X[~tr], W, C, O)
    e = y - yp; m = ~np.isnan(e)
    s = (y[~np.isnan(y)] ** 2).sum()
    return (s - (e[m] ** 2).sum()) / s


if __name__ == "__main__":
    print("q2 %.6f %.6f %.6f" % (q2(0), q2(1), q2(2)))
