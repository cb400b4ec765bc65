#!/usr/bin/python3
"""Reference coefficients, VIP, scaling and impulse responses, from numpy.

Run with /usr/bin/python3 (python3-numpy and python3-scipy from Debian).

1. The public table oliveoil of the R package pls (r-cran-pls): 16 olive oils,
   X = the 5 chemical measurements, Y = the 6 sensory scores. Kept as
   project/tests/data/oliveoil.csv (the sensory columns first; how it was
   written is in seriesmatrix_predictions.py).
   Every column centred and scaled to unit variance (standard deviation with
   N - 1). PLS2 by NIPALS, 2 components: u starts as the Y column of largest
   variance; w = X'u / |X'u|, t = X w, c = Y't / t't, u = Y c / c'c until t
   settles; p = X't / t't; X -= t p', Y -= t c'. W* = W (P'W)^-1.
   Written (rows one per Y variable, the constant first, then one value per X
   variable in table order):
   - OLIVE_CS: centred-scaled coefficients B = W* C' of A = 2 components, the
     constant being mean(y) / sd(y) (the response in its scaled units, X
     centred and scaled);
   - OLIVE_UNSCALED: coefficients in the units of the data, b_k = B_k sd(y) /
     sd(x_k), constant mean(y) - sum_k b_k mean(x_k);
   - OLIVE_CENTERED: the same b_k for centred X, constant mean(y);
   - OLIVE_MLR: the coefficients on X coded as z-scores with Y in its units,
     B_k sd(y), constant mean(y).
   - OLIVE_VIP: VIP after 1 and 2 components, one row each:
     VIP_k(a) = sqrt(K sum_{i<=a} SSY_i w_ik^2 / sum_{i<=a} SSY_i), SSY_i the
     sum of squares of scaled Y that component i explains (t_i't_i c_i'c_i).
   - OLIVE_XWEIGHTS, OLIVE_XOFFSETS, OLIVE_YWEIGHTS, OLIVE_YOFFSETS: 1 / sd
     and the mean of each X and Y variable.
   - STUDENT_T: the upper 95 % point of Student's t with 7 degrees of freedom
     (scipy.stats.t.ppf(0.95, 7)), the t of the intervals of a model of 7
     cross-validation rounds.

2. A lagged input: a table of N = 24 rows i = 1..24 with the columns
     y = u_i + 0.6 u_{i-2} + 0.3 u_{i-4} + 0.5 v_i + 0.05 sin(3.1 i),
     u = sin(0.7 i) + 0.02 i, v = cos(1.3 i)
   (u_j for j < 1 taken as sin(0.7 j) + 0.02 j). The model takes rows 5..24,
   X = u, v, u lagged 2 and u lagged 4 (u_{i-2} and u_{i-4} of the table's
   rows), Y = y. Each column centred over those rows; u and v scaled to unit
   variance, the lagged copies of u with the weight of u itself. PLS1 by
   NIPALS, 2 components.
   - LAG_CS: the centred-scaled coefficients of u at the lags 0, 2, 4;
   - LAG_IMPULSE: the impulse response from lag 0 to lag 4: one value per
     lag, the trapezoid area under the coefficient-against-lag curve from
     lag 0 up to that lag (0, 2 (b0 + b2) / 2, then + 2 (b2 + b4) / 2);
   - LAG_TABLE: the table itself (y, u, v per row), for the test to import.

Writes project/tests/data/seriesmatrix_coefficients.txt: for each matrix a
line "NAME rows columns" and its rows.
"""
import csv

import numpy as np
from scipy import stats

from reference_files import data_path, write_matrices


def autoscale_parts(m):
    mean = m.mean(axis=0)
    sd = m.std(axis=0, ddof=1)
    return mean, sd


def olive_table():
    """The olive-oil table autoscaled: x (chemical), y (sensory) and the
    means and standard deviations of each."""
    with open(data_path("oliveoil.csv"), newline="") as f:
        rows = list(csv.reader(f))
    data = np.array([[float(v) for v in r[1:]] for r in rows[1:]])
    # The file holds the six sensory columns (the responses) first.
    xraw, yraw = data[:, 6:], data[:, :6]
    xm, xs = autoscale_parts(xraw)
    ym, ys = autoscale_parts(yraw)
    return (xraw - xm) / xs, (yraw - ym) / ys, xm, xs, ym, ys


def nipals(x, y, components):
    xr, yr = x.copy(), y.copy()
    ws, ps, cs, ssy = [], [], [], []
    for _ in range(components):
        u = yr[:, np.argmax(yr.var(axis=0))].copy()
        t_old = None
        for _ in range(10000):
            w = xr.T @ u
            w /= np.linalg.norm(w)
            t = xr @ w
            c = yr.T @ t / (t @ t)
            u = yr @ c / (c @ c)
            if t_old is not None and np.linalg.norm(t - t_old) < 1e-13 * np.linalg.norm(t):
                break
            t_old = t
        p = xr.T @ t / (t @ t)
        xr = xr - np.outer(t, p)
        yr = yr - np.outer(t, c)
        ws.append(w)
        ps.append(p)
        cs.append(c)
        ssy.append((t @ t) * (c @ c))
    w = np.array(ws).T
    p = np.array(ps).T
    c = np.array(cs).T
    wstar = w @ np.linalg.inv(p.T @ w)
    return w, wstar, c, np.array(ssy)


def vip(w, ssy, a):
    K = w.shape[0]
    s = (w[:, :a] ** 2) @ ssy[:a]
    return np.sqrt(K * s / ssy[:a].sum())


def olive(out):
    x, y, xm, xs, ym, ys = olive_table()
    A = 2
    w, wstar, c, ssy = nipals(x, y, A)
    B = wstar @ c.T  # K x M
    cs = np.vstack([ym / ys, B]).T
    b = B * ys[None, :] / xs[:, None]
    unscaled = np.vstack([ym - xm @ b, b]).T
    centered = np.vstack([ym, b]).T
    mlr = np.vstack([ym, B * ys[None, :]]).T
    out["OLIVE_CS"] = cs
    out["OLIVE_UNSCALED"] = unscaled
    out["OLIVE_CENTERED"] = centered
    out["OLIVE_MLR"] = mlr
    out["OLIVE_VIP"] = np.array([vip(w, ssy, a) for a in range(1, A + 1)])
    out["OLIVE_XWEIGHTS"] = (1.0 / xs)[None, :]
    out["OLIVE_XOFFSETS"] = xm[None, :]
    out["OLIVE_YWEIGHTS"] = (1.0 / ys)[None, :]
    out["OLIVE_YOFFSETS"] = ym[None, :]
    out["STUDENT_T"] = np.array([[stats.t.ppf(0.95, 7)]])


def lagged(out):
    def u(j):
        return np.sin(0.7 * j) + 0.02 * j

    def v(j):
        return np.cos(1.3 * j)

    N = 24
    i = np.arange(1, N + 1, dtype=float)
    y = u(i) + 0.6 * u(i - 2) + 0.3 * u(i - 4) + 0.5 * v(i) + 0.05 * np.sin(3.1 * i)
    table = np.column_stack([y, u(i), v(i)])
    out["LAG_TABLE"] = table
    rows = np.arange(5, N + 1)  # 1-based table rows of the model
    uu = table[rows - 1, 1]
    x = np.column_stack([uu, table[rows - 1, 2], table[rows - 3, 1], table[rows - 5, 1]])
    yy = table[rows - 1, 0][:, None]
    xm, xs = autoscale_parts(x)
    xs[2] = xs[0]
    xs[3] = xs[0]
    ym, ys = autoscale_parts(yy)
    _, wstar, c, _ = nipals((x - xm) / xs, (yy - ym) / ys, 2)
    B = (wstar @ c.T)[:, 0]
    b = np.array([B[0], B[2], B[3]])
    out["LAG_CS"] = b[None, :]
    out["LAG_IMPULSE"] = np.array([[0.0, 2 * (b[0] + b[1]) / 2, 2 * (b[0] + b[1]) / 2 + 2 * (b[1] + b[2]) / 2]])


def main():
    out = {}
    olive(out)
    lagged(out)
    write_matrices("seriesmatrix_coefficients.txt", out)


if __name__ == "__main__":
    main()
