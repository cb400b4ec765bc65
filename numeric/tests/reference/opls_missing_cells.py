#!/usr/bin/python3
"""Reference values for OplsTest.OneOrthogonalComponentWithMissingCellsAgreesWithNumpy.

A single-response OPLS fit of a 9 x 5 table with three missing X cells and one
missing response, before and after one orthogonal component: the pass loop
sums the cross-products of Y with what the weights leave of X (missing cells
as zeros), and every regression skips missing cells with the one-third floor.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from missing_cell_regressions import cols_on, rows_on  # noqa: E402

X = np.array([[2.0, 1.1, -0.7, 0.4, 0.9], [1.2, -0.3, 0.9, 1.5, -0.2], [-0.8, 1.9, -1.2, 0.2, 0.6],
              [0.5, -1.4, 1.6, -0.9, -1.1], [-1.7, 0.6, -0.3, -1.8, 0.4], [0.9, 0.8, 0.4, 1.1, -0.7],
              [-0.4, -1.6, 0.7, -0.6, 1.3], [1.3, 0.2, -1.5, 0.8, 0.1], [-0.6, 0.9, 1.0, -0.3, -1.4]])
y = np.array([1.0, 0.6, -0.9, 0.4, -1.2, 0.7, -0.2, 0.1, 0.3])
X[1, 2] = np.nan; X[6, 0] = np.nan; X[6, 4] = np.nan
y[4] = np.nan
Y = y.reshape(-1, 1)
def z(M): return np.nan_to_num(M)
def calc(Xw, Yw):
    # The pass loop: each pass adds the cross-product of Y with what the
    # weights left of X (missing cells as zeros) while that shrinks but
    # stays above 1 % of the first.
    D = Xw.copy(); passes = 0; S = None
    while True:
        B = z(Yw).T @ z(D)
        m = np.sqrt((B ** 2).sum())
        if passes == 0:
            m0 = mprev = m; S = B.copy()
        else:
            if m < 0.01 * m0 or m > mprev: break
            mprev = m; S = S + B
        w = S[0] / np.linalg.norm(S[0])
        D = Xw.copy(); tw = rows_on(D, w); D = D - np.outer(tw, w)
        passes += 1
        if not (np.isnan(Xw).any() and passes < 200): break
    D = Xw.copy(); F = Yw.copy()
    t = rows_on(D, w); p = cols_on(D, t); c = cols_on(F, t)
    return w, tw, t, p, c, passes


def orthogonal(Xw, Yw, w, tw):
    """One orthogonal component: its weight, scores, loadings and Y loading."""
    E = Xw - np.outer(tw, w)
    G = tw @ z(E)
    wo = G / np.linalg.norm(G)
    to = rows_on(E, wo); co = cols_on(Yw, to); po = cols_on(Xw, to)
    return wo, to, po, co


def main():
    w, tw, t, p, c, passes = calc(X, Y)
    print("passes", passes)
    print("w0", w); print("t0", t); print("c0", c)
    wo, to, po, co = orthogonal(X, Y, w, tw)
    X1 = X - np.outer(to, po); Y1 = Y - np.outer(to, co)
    w1, tw1, t1, p1, c1, passes = calc(X1, Y1)
    print("passes", passes)
    np.set_printoptions(precision=6, suppress=True)
    print("wo", wo); print("to", to); print("po", po); print("co", co)
    print("w1", w1); print("t1", t1); print("c1", c1)


if __name__ == "__main__":
    main()
