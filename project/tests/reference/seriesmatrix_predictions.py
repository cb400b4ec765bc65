#!/usr/bin/python3
"""Reference fitted and predicted responses of a PLS model with several
responses, from numpy, and the Student's t of its confidence limits, from
scipy.

The table is R's pls data set "oliveoil" (16 olive oils), exported with
  Rscript -e 'library(pls); data(oliveoil);
              write.csv(cbind(oliveoil$sensory, oliveoil$chemical), "oliveoil.csv")'
to project/tests/data/oliveoil.csv: the six sensory columns are the
responses Y, the five chemical columns the X.

The rows 4, 8, 12 and 16 are held out; the model is fitted on the other 12.
X and Y are centred and scaled to unit variance (standard deviation with
N - 1) over those 12 rows. PLS with two components, each from the dominant
eigenvector of X'YY'X (where the NIPALS iteration converges): w, t = X w,
p = X't / t't, c = Y't / t't, then X -= t p', Y -= t c'. W* = W (P'W)^-1.

Writes project/tests/data/seriesmatrix_predictions.txt: for each matrix a
line "NAME rows columns" and its rows:
  YPRED_FIT  responses x training rows, fitted Y in the dataset's units,
  YPRED_PS   responses x held-out rows, predicted Y in the dataset's units,
  YPRED_FIT1 the fitted Y with one component,
  T95_DF7    1 x 1, scipy.stats.t.ppf(0.95, 7): the t of the 95 % limits
             over seven cross-validation rounds.
"""
import csv

import numpy as np
from scipy import stats

from reference_files import data_path, write_matrices

HELD_OUT = [3, 7, 11, 15]  # rows 4, 8, 12, 16 counted from 0
RESPONSES = 6
COMPONENTS = 2


def read_table(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    return np.array([[float(v) for v in r[1:]] for r in rows[1:]])


def fit(x, y, components):
    xr, yr = x.copy(), y.copy()
    ws, ps, cs = [], [], []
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
    w, p, c = np.array(ws).T, np.array(ps).T, np.array(cs).T
    wstar = w @ np.linalg.inv(p.T @ w)
    return wstar @ c.T  # scaled coefficients, X terms x responses


def main():
    data = read_table(data_path("oliveoil.csv"))
    train = [i for i in range(data.shape[0]) if i not in HELD_OUT]
    y_all, x_all = data[:, :RESPONSES], data[:, RESPONSES:]
    xt, yt = x_all[train], y_all[train]
    xm, xs = xt.mean(axis=0), xt.std(axis=0, ddof=1)
    ym, ys = yt.mean(axis=0), yt.std(axis=0, ddof=1)
    xsc, ysc = (xt - xm) / xs, (yt - ym) / ys

    def predict(x, components):
        b = fit(xsc, ysc, components)
        return ((x - xm) / xs) @ b * ys + ym

    out = {
        "YPRED_FIT": predict(xt, COMPONENTS).T,
        "YPRED_PS": predict(x_all[HELD_OUT], COMPONENTS).T,
        "YPRED_FIT1": predict(xt, 1).T,
        "T95_DF7": np.array([[stats.t.ppf(0.95, 7)]]),
    }
    write_matrices("seriesmatrix_predictions.txt", out)


if __name__ == "__main__":
    main()
