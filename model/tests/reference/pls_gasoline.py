#!/usr/bin/python3
"""Reference values of a PLS model of a public NIR data set.

Reads model/tests/data/gasoline.csv (R's "gasoline" from the pls package,
written by gasoline_table.R: octane and 401 NIR absorbances of 60 samples),
centres every column and scales it to unit variance (standard deviation
with N - 1), and fits 3 PLS components by NIPALS with numpy in double
precision, independently of the C++ code:
  w = X'y / |X'y|, t = X w, c = y't / t't, u = y / c, p = X't / t't,
  X -= t p', y -= t c.
Writes model/tests/data/pls_gasoline.txt, one table a line ("name rows
columns" and the values row by row):
  - T, U (3 x 60), W, P (3 x 401), C (3 x 1): one row per component;
  - R2X, R2Y (1 x 3): explained sums of squares per component;
  - B (401 x 1): W (P'W)^-1 C' in scaled units for 3 components;
  - B0 (402 x 1): the coefficients in the units of the data, the constant
    first: b_k sy / sx_k and ybar - sum of b_k sy / sx_k xbar_k;
  - YHAT (60 x 1): the fitted octane in its own units;
  - VIP (1 x 401): sqrt(K sum_a SSY_a w_ak^2 / sum_a SSY_a) over 3
    components, SSY_a the Y sum of squares component a explains;
  - DMODXW, DMODXWN (3 x 60): DModX weighted by the modelling power of
    a = 1 to 3 components, E_a the X residuals after a components:
      mpow_k = max(0, 1 - sqrt((sum_i E_a[i,k]^2 / (N - a - 1)) /
                               (sum_i X[i,k]^2 / (N - 1)))),
      every residual times mpow_k sqrt(K / sum_k mpow_k^2), then
      DModX_i = sqrt(sum_k e_ik^2 / ((K - a) (N - a - 1) / N)), and
      normalised by s0 = sqrt(sum e^2 / ((N - a - 1) (K - a)));
  - SE (1 x 60): the standard error of the fitted scaled octane with 3
    components, sqrt((h_i + 1) s2 / N), h_i = sum_a (t_ai - mean t_a)^2 /
    var t_a (variance with N - 1), s2 = SS(y residual) / (N - 1 - 3);
  - SY (1 x 1): the standard deviation of octane, the factor that takes
    scaled values and errors to octane units;
  - WSTAR (3 x 401): W (P'W)^-1, one row per component;
  - T95_DF7 (1 x 1): scipy's t.ppf(0.95, 7), the t of the 95 % limits of
    predictions spread over seven cross-validation rounds.
"""
import os

import numpy as np
from scipy import stats

here = os.path.dirname(os.path.abspath(__file__))
data = np.loadtxt(os.path.join(here, "..", "data", "gasoline.csv"), delimiter=",", skiprows=1)
y0 = data[:, 0:1]
X0 = data[:, 1:]
xbar, sx = X0.mean(axis=0), X0.std(axis=0, ddof=1)
ybar, sy = y0.mean(axis=0), y0.std(axis=0, ddof=1)
X = (X0 - xbar) / sx
y = (y0 - ybar) / sy

A = 3
ssx0, ssy0 = (X ** 2).sum(), (y ** 2).sum()
T, U, W, P, C, R2X, R2Y, SSY = [], [], [], [], [], [], [], []
RESIDUALS = []
E, F = X.copy(), y.copy()
for a in range(A):
    w = E.T @ F[:, 0]
    w /= np.linalg.norm(w)
    t = E @ w
    c = (F[:, 0] @ t) / (t @ t)
    u = F[:, 0] / c
    p = E.T @ t / (t @ t)
    before_x, before_y = (E ** 2).sum(), (F ** 2).sum()
    E = E - np.outer(t, p)
    F = F - np.outer(t, [c])
    RESIDUALS.append(E.copy())
    R2X.append((before_x - (E ** 2).sum()) / ssx0)
    R2Y.append((before_y - (F ** 2).sum()) / ssy0)
    SSY.append(before_y - (F ** 2).sum())
    T.append(t), U.append(u), W.append(w), P.append(p), C.append([c])
T, U, W, P, C = map(np.array, (T, U, W, P, C))
B = W.T @ np.linalg.inv(P @ W.T) @ C
b0 = B[:, 0] * sy[0] / sx
constant = ybar[0] - (b0 * xbar).sum()
B0 = np.concatenate([[constant], b0])[:, None]
YHAT = constant + X0 @ b0
K = X.shape[1]
VIP = np.sqrt(K * (np.array(SSY)[:, None] * W ** 2).sum(axis=0) / sum(SSY))
N = X.shape[0]
DMODXW, DMODXWN = [], []
for a in range(1, A + 1):
    R = RESIDUALS[a - 1]
    mpow = np.maximum(0.0, 1 - np.sqrt(((R ** 2).sum(axis=0) / (N - a - 1)) / ((X ** 2).sum(axis=0) / (N - 1))))
    Rw = R * mpow * np.sqrt(K / (mpow ** 2).sum())
    d = np.sqrt((Rw ** 2).sum(axis=1) / ((K - a) * (N - a - 1) / N))
    DMODXW.append(d)
    DMODXWN.append(d / np.sqrt((Rw ** 2).sum() / ((N - a - 1) * (K - a))))


def line(name, m):
    m = np.atleast_2d(m)
    return "%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join("%.10g" % v for v in m.ravel()))


WSTAR = (W.T @ np.linalg.inv(P @ W.T)).T
tc = T - T.mean(axis=1, keepdims=True)
h = ((tc ** 2) / ((tc ** 2).sum(axis=1, keepdims=True) / (N - 1))).sum(axis=0)
s2 = (F ** 2).sum() / (N - 1 - A)
SE = np.sqrt((h + 1) * s2 / N)

with open(os.path.join(here, "..", "data", "pls_gasoline.txt"), "w") as out:
    for name, m in (("T", T), ("U", U), ("W", W), ("P", P), ("C", C), ("R2X", [R2X]), ("R2Y", [R2Y]), ("B", B),
                    ("B0", B0), ("YHAT", YHAT[:, None]), ("VIP", VIP[None, :]),
                    ("DMODXW", np.array(DMODXW)), ("DMODXWN", np.array(DMODXWN)), ("SE", SE[None, :]),
                    ("SY", np.array([[sy[0]]])), ("WSTAR", WSTAR),
                    ("T95_DF7", np.array([[stats.t.ppf(0.95, 7)]]))):
        out.write(line(name, m))
