#!/usr/bin/python3
"""Reference scores, loadings and weights of a small table, from numpy alone.

The table has 15 observations i = 1..15 and the columns
  Y = 2i - (i*i % 7) + 0.1*(i % 2), A = i, B = i*i % 7, C = 5i % 11, D = i % 3.
X = A..D, each column centred and scaled to unit variance (standard deviation
with N - 1); Y the same.

PCA, 3 components, from the singular value decomposition: P rows are the
right singular vectors, T = X P'.
PLS (NIPALS, one response), 2 components: w = X'y / |X'y|, t = X w,
p = X't / t't, c = y't / t't, u = y / c, then X -= t p', y -= t c;
W* = W (P'W)^-1.

The components 2 and 3 of that table have eigenvalues within 5% of each
other, where an iterative fit stops short of the exact vectors; so PCA is also
checked on the public R table USArrests (model/tests/data/usarrests.csv,
50 x 4, eigenvalues 2.48, 0.99, 0.36, 0.17 after autoscaling): its raw
values (USARRESTS, observations as rows) and its scores and loadings of 3
components (USA_PCA_T, USA_PCA_P) from the singular value decomposition.

Writes project/tests/data/seriesmatrix_models.txt: for each matrix a line
"NAME rows columns" and its rows, one per component.
"""
import numpy as np

from reference_files import autoscale, pls1_component, usarrests, write_matrices


def table():
    rows = []
    for i in range(1, 16):
        a, b, c = float(i), float(i * i % 7), float((i * 5) % 11)
        rows.append([2.0 * a - b + 0.1 * (i % 2), a, b, c, float(i % 3)])
    return np.array(rows)


def main():
    data = table()
    x = autoscale(data[:, 1:])
    y = autoscale(data[:, :1])[:, 0]
    out = {}
    _, _, vt = np.linalg.svd(x, full_matrices=False)
    p = vt[:3]
    out["PCA_T"] = (x @ p.T).T
    out["PCA_P"] = p

    xr, yr = x.copy(), y.copy()
    ws, ts, ps, cs, us = [], [], [], [], []
    for _ in range(2):
        w, t, pl, c, xr, deflated = pls1_component(xr, yr)
        u = yr / c
        yr = deflated
        ws.append(w)
        ts.append(t)
        ps.append(pl)
        cs.append([c])
        us.append(u)
    w = np.array(ws)
    pm = np.array(ps)
    out["PLS_W"] = w
    out["PLS_T"] = np.array(ts)
    out["PLS_P"] = pm
    out["PLS_C"] = np.array(cs)
    out["PLS_U"] = np.array(us)
    out["PLS_WSTAR"] = (w.T @ np.linalg.inv(pm @ w.T)).T

    usa = usarrests()
    xu = autoscale(usa)
    _, _, vtu = np.linalg.svd(xu, full_matrices=False)
    out["USARRESTS"] = usa
    out["USA_PCA_T"] = (xu @ vtu[:3].T).T
    out["USA_PCA_P"] = vtu[:3]

    write_matrices("seriesmatrix_models.txt", out)


if __name__ == "__main__":
    main()
