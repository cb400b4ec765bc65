#!/usr/bin/python3
"""Batch variable importance of a small two-level batch project, from numpy.

Observation level: the batch model of reference/seriesmatrix_batches.py
(PLS, NIPALS, one response, of X1..X3 against the maturity, both autoscaled
with ddof 1, two components), named "Phase A". Per component a: the
loading p_a = X_a' t_a / t_a' t_a of the deflated X_a, and the explained X
variance R2X_a = ||t_a p_a'||^2 / ||X||^2.

Batch level: six batches over five variables, value of batch r (1..6) and
variable c (1..5): sin(1.3 r c) + 0.2 r c, as float32. The primary names
and phases (second identifier) of the variables:
  t[1]_mean Phase A, t[2]_mean Phase A, t[1]_sd Phase A, Cond Phase A,
  t[1]_B Phase B.
A PCA of the autoscaled (ddof 1) table with two components (SVD); the
weight of a variable is its cumulative explained variance after component
2: 1 - (residual sum of squares of its column) / (sum of squares of its
column).
A sixth column "Yield" (the response): cos(0.7 r) + 0.5 r, as float32. A
PLS (NIPALS) of the five autoscaled variables against the autoscaled yield,
two components, gives the coefficients for centred and scaled data
B = W (P' W)^-1 c, which weigh the variables of the second importance,
IMPORTANCE_PLS.

Importance of phase "Phase A" for variable l of the phase model:
  s_m = mean of w_j^2 over the phase's score variables of component m,
  importance_l = 100 sqrt(sum_m R2X_m s_m P_ml^2 / A), A = 2.

Writes data/seriesmatrix_batchimportance.txt: per matrix a line
"NAME rows columns" and then the values row by row.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import seriesmatrix_batches as batches  # noqa: E402
from reference_files import pls1_component, write_matrices  # noqa: E402

NAMES = ["t[1]_mean", "t[2]_mean", "t[1]_sd", "Cond", "t[1]_B"]
PHASES = ["Phase A"] * 4 + ["Phase B"]


def phase_model():
    data, _ = batches.table()
    y = batches.autoscale(data[:, :1])[:, 0]
    x = batches.autoscale(data[:, 1:])
    total = (x ** 2).sum()
    xr, yr = x.copy(), y.copy()
    loadings, r2x = [], []
    for _ in range(2):
        _, t, p, _, xr, yr = pls1_component(xr, yr)
        r2x.append((np.outer(t, p) ** 2).sum() / total)
        loadings.append(p)
    return np.array(loadings), np.array(r2x)


def batch_level_table():
    return np.array([[np.sin(1.3 * r * c) + 0.2 * r * c for c in range(1, 6)] for r in range(1, 7)],
                    dtype=np.float32).astype(float)


def batch_level_coefficients():
    x = batches.autoscale(batch_level_table())
    y = np.array([np.cos(0.7 * r) + 0.5 * r for r in range(1, 7)], dtype=np.float32).astype(float)
    y = (y - y.mean()) / y.std(ddof=1)
    xr, yr = x.copy(), y.copy()
    W, P, C = [], [], []
    for _ in range(2):
        w, _, p, c, xr, yr = pls1_component(xr, yr)
        W.append(w)
        P.append(p)
        C.append(c)
    W, P, C = np.array(W).T, np.array(P).T, np.array(C)
    return W @ np.linalg.solve(P.T @ W, C)


def batch_level_weights():
    table = batch_level_table()
    z = batches.autoscale(table)
    u, s, vt = np.linalg.svd(z, full_matrices=False)
    fitted = (u[:, :2] * s[:2]) @ vt[:2]
    residual = z - fitted
    return 1 - (residual ** 2).sum(axis=0) / (z ** 2).sum(axis=0)


def importance(P, r2x, w):
    A = P.shape[0]
    s = np.zeros(A)
    count = np.zeros(A)
    for j, (name, phase) in enumerate(zip(NAMES, PHASES)):
        if phase != "Phase A" or not name.startswith("t["):
            continue
        m = int(name[2:name.index("]")])
        s[m - 1] += w[j] ** 2
        count[m - 1] += 1
    s = np.where(count > 0, s / np.maximum(count, 1), 0)
    return 100 * np.sqrt((r2x[:, None] * s[:, None] * P ** 2).sum(axis=0) / A)


def main():
    P, r2x = phase_model()
    w = batch_level_weights()
    b = batch_level_coefficients()
    rows = (("BL_WEIGHTS", w), ("PHASE_R2X", r2x), ("IMPORTANCE", importance(P, r2x, w)),
            ("BL_COEFFICIENTS", b), ("IMPORTANCE_PLS", importance(P, r2x, b)))
    write_matrices("seriesmatrix_batchimportance.txt", rows, digits=10)


if __name__ == "__main__":
    main()
