#!/usr/bin/python3
"""Reference predictions of new olive oils, from numpy: the predicted
responses and the distances to the model (DModXPS) of a prediction set
imported as a table of its own.

The table is R's pls data set "oliveoil" (16 olive oils, project/tests/data/
oliveoil.csv): the six sensory columns are the responses Y, the five
chemical columns the X. The model is a PLS model of two components fitted on
the rows other than 4, 8, 12 and 16 (X and Y centred and scaled to unit
variance over those 12 rows, standard deviation with N - 1), each component
from the dominant eigenvector of X'YY'X (where the NIPALS iteration
converges): w, t = X w, p = X't / t't, c = Y't / t't, then X -= t p',
Y -= t c'.

The held-out rows are the prediction set. Their scaled X is projected one
component after the other: t = (sum over the present values of x w) /
max(sum over the present values of w^2, (sum of all w^2) / 3), then
x -= t p' (a missing value stays missing). The predicted Y of a components
is sum t c', in the dataset's units. DModXPS of a components is the square
root of the sum of squares of the present residuals divided by (present
values - a) for these observations, which the model never saw; normalised,
it is divided by the model's residual standard deviation
sqrt(SS(a) / ((N - a - 1) (K - a))), SS(a) the training residual sum of
squares of scaled X after a components.

Writes project/tests/data/predset_reopen.txt: for each matrix a line
"NAME rows columns" and its rows:
  YPRED_PS_1, YPRED_PS_2      responses x held-out rows, predicted Y with
                              one and with two components;
  DMODXPS_ABS, DMODXPS_NORM   components 0, 1, 2 x held-out rows;
and the same four with the suffix _NO_PEROXIDE for a set that lacks the
X variable Peroxide.
"""
import csv

import numpy as np

from reference_files import data_path, write_matrices

HELD_OUT = [3, 7, 11, 15]  # rows 4, 8, 12, 16 counted from 0
RESPONSES = 6
COMPONENTS = 2
PEROXIDE = 1  # its position among the five X columns


def read_table(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    return np.array([[float(v) for v in r[1:]] for r in rows[1:]])


def fit(x, y, components):
    xr, yr = x.copy(), y.copy()
    ws, ps, cs, ss = [], [], [], [np.sum(x * x)]
    for _ in range(components):
        m = xr.T @ yr @ yr.T @ xr
        values, vectors = np.linalg.eigh(m)
        w = vectors[:, np.argmax(values)]
        t = xr @ w
        tt = t @ t
        p = xr.T @ t / tt
        c = yr.T @ t / tt
        xr = xr - np.outer(t, p)
        yr = yr - np.outer(t, c)
        ws.append(w)
        ps.append(p)
        cs.append(c)
        ss.append(np.sum(xr * xr))
    return np.array(ws), np.array(ps), np.array(cs), np.array(ss)


def project_rows(x, w, p):
    """Scores and residuals after each component; NaN marks a missing value."""
    present = ~np.isnan(x)
    residuals = [x.copy()]
    scores = []
    e = x.copy()
    for a in range(w.shape[0]):
        cross = np.nansum(e * w[a], axis=1)
        pairs = np.sum(np.where(present, w[a] ** 2, 0.0), axis=1)
        t = cross / np.maximum(pairs, np.sum(w[a] ** 2) / 3.0)
        e = e - np.outer(t, p[a])
        scores.append(t)
        residuals.append(e.copy())
    return np.array(scores), residuals


def main():
    data = read_table(data_path("oliveoil.csv"))
    train = [i for i in range(data.shape[0]) if i not in HELD_OUT]
    y_all, x_all = data[:, :RESPONSES], data[:, RESPONSES:]
    xt, yt = x_all[train], y_all[train]
    xm, xs = xt.mean(axis=0), xt.std(axis=0, ddof=1)
    ym, ys = yt.mean(axis=0), yt.std(axis=0, ddof=1)
    n, k = xt.shape
    w, p, c, ss = fit((xt - xm) / xs, (yt - ym) / ys, COMPONENTS)
    s0 = [np.sqrt(ss[a] / ((n - a - 1) * (k - a))) for a in range(COMPONENTS + 1)]

    out = {}
    for suffix, dropped in (("", None), ("_NO_PEROXIDE", PEROXIDE)):
        x = (x_all[HELD_OUT] - xm) / xs
        if dropped is not None:
            x[:, dropped] = np.nan
        t, residuals = project_rows(x, w, p)
        for a in range(1, COMPONENTS + 1):
            out["YPRED_PS_%d%s" % (a, suffix)] = ((t[:a].T @ c[:a]) * ys + ym).T
        present = np.sum(~np.isnan(x), axis=1)
        absolute = np.array([np.sqrt(np.nansum(residuals[a] ** 2, axis=1) / (present - a))
                             for a in range(COMPONENTS + 1)])
        out["DMODXPS_ABS" + suffix] = absolute
        out["DMODXPS_NORM" + suffix] = absolute / np.array(s0)[:, None]
    write_matrices("predset_reopen.txt", out)


if __name__ == "__main__":
    main()
