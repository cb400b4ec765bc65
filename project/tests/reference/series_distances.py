#!/usr/bin/python3
"""Reference distances to the model and Hotelling's T2 ranges, from numpy alone.

USArrests (model/tests/data/usarrests.csv, 50 x 4), autoscaled (standard
deviation with N - 1), PCA of 3 components from the singular value
decomposition; the table of seriesmatrix_models.py (15 x 4 with one
response), PLS of 2 components by NIPALS.

With E the residuals of X after A components, N observations, K variables:
  DModX(abs)_i = sqrt(sum_k E_ik^2 / ((K - A) (N - A - 1) / N))
  s0 = sqrt(SSX(A) / ((N - A - 1) (K - A)))      SSX(A) = sum of all E_ik^2
  DModX(norm)_i = DModX(abs)_i / s0
Hotelling's T2 over the components a..b: sum over c in a..b of t_ic^2 / var(t_c),
the variance with N - 1.

Writes project/tests/data/series_distances.txt: USA_DMODX (rows A = 0..3),
USA_T2RANGE_1_3, USA_T2RANGE_2_3, PLS_DMODX (rows A = 0..2), PLS_T2RANGE_1_2.
"""
import numpy as np

from reference_files import autoscale, pls1_component, usarrests, write_matrices
from seriesmatrix_models import table


def dmodx(x, scores, loadings):
    n, k = x.shape
    rows = []
    for a in range(scores.shape[0] + 1):
        e = x - scores[:a].T @ loadings[:a]
        ss = (e * e).sum(axis=1)
        absolute = np.sqrt(ss / ((k - a) * (n - a - 1) / n))
        s0 = np.sqrt(ss.sum() / ((n - a - 1) * (k - a)))
        rows.append(absolute / s0)
    return np.array(rows)


def t2range(scores, first, last):
    part = scores[first - 1:last]
    return (part * part / part.var(axis=1, ddof=1)[:, None]).sum(axis=0)


def main():
    xu = autoscale(usarrests())
    _, _, vt = np.linalg.svd(xu, full_matrices=False)
    p = vt[:3]
    t = p @ xu.T
    out = {"USA_DMODX": dmodx(xu, t, p), "USA_T2RANGE_1_3": t2range(t, 1, 3), "USA_T2RANGE_2_3": t2range(t, 2, 3)}

    data = table()
    x = autoscale(data[:, 1:])
    y = autoscale(data[:, :1])[:, 0]
    xr, yr = x.copy(), y.copy()
    ts, ps = [], []
    for _ in range(2):
        _, tc, pl, _, xr, yr = pls1_component(xr, yr)
        ts.append(tc)
        ps.append(pl)
    tp = np.array(ts)
    out["PLS_DMODX"] = dmodx(x, tp, np.array(ps))
    out["PLS_T2RANGE_1_2"] = t2range(tp, 1, 2)
    write_matrices("series_distances.txt", out)


if __name__ == "__main__":
    main()
