#!/usr/bin/python3
"""Reference values of an OPLS model of a public NIR data set.

Reads model/tests/data/gasoline.csv (octane, then 401 NIR absorbances of
60 samples), centres every column and scales it to unit variance (standard
deviation with N - 1), and fits one predictive and two orthogonal
components with numpy in double precision, by the usual single-response
OPLS steps, independently of the C++ code:
  w = X'y / |X'y|, t = X w, p = X't / t't,
  wo = (p - (w'p) w) / |p - (w'p) w|, to = X wo, po = X'to / to'to,
  X -= to po', and again for the next orthogonal component;
  after k orthogonal components the predictive w, t, p come from the
  deflated X.
The model with a components (a = 1: the predictive component of the
undeflated X; a = 1 + k: the predictive component after k orthogonal ones
and those k) leaves E_a = X - T_a P_a'. For each a:
  DModX_a[i] = sqrt(sum_k E_a[i,k]^2 / ((K - a) (N - a - 1) / N)),
  s0_a = sqrt(sum E_a^2 / ((N - a - 1) (K - a))), normalised DModX_a / s0_a;
  row 1 (a = 0) uses E_0 = X.
Weighted by the modelling power of the a-component model (a = 1 to 3):
  mpow_k = max(0, 1 - sqrt((sum_i E_a[i,k]^2 / (N - a - 1)) /
                           (sum_i X[i,k]^2 / (N - 1)))),
  every residual multiplied by mpow_k sqrt(K / sum_k mpow_k^2), then the
  distance and s0 as above.
W* of the 3-component model is W (P'W)^-1 with W and P its weights and
loadings in the model's row order (predictive first), checked here to give
T = X W*.
Writes model/tests/data/opls_gasoline.txt, one table a line ("name rows
columns" and the values row by row):
  - DMODX (4 x 60): absolute DModX for a = 0 to 3;
  - DMODXN (4 x 60): the same divided by s0_a;
  - DMODXW, DMODXWN (3 x 60): weighted DModX for a = 1 to 3, absolute and
    normalised;
  - W, P (3 x 401), T (3 x 60): the 3-component model, predictive first;
  - WSTAR (3 x 401): W (P'W)^-1, one row per component.
"""
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
data = np.loadtxt(os.path.join(here, "..", "data", "gasoline.csv"), delimiter=",", skiprows=1)
y0 = data[:, 0]
X0 = data[:, 1:]
X = (X0 - X0.mean(axis=0)) / X0.std(axis=0, ddof=1)
y = (y0 - y0.mean()) / y0.std(ddof=1)
N, K = X.shape


def predictive(E):
    w = E.T @ y
    w /= np.linalg.norm(w)
    t = E @ w
    p = E.T @ t / (t @ t)
    return w, t, p


models = {}
E = X.copy()
orth_w, orth_t, orth_p = [], [], []
for k in range(3):
    w, t, p = predictive(E)
    models[1 + k] = (np.array([w] + orth_w), np.array([t] + orth_t), np.array([p] + orth_p))
    if k == 2:
        break
    wo = p - (w @ p) * w
    wo /= np.linalg.norm(wo)
    to = E @ wo
    po = E.T @ to / (to @ to)
    E = E - np.outer(to, po)
    orth_w.append(wo), orth_t.append(to), orth_p.append(po)

DMODX, DMODXN = [], []
for a in range(4):
    R = X.copy() if a == 0 else X - models[a][1].T @ models[a][2]
    d = np.sqrt((R ** 2).sum(axis=1) / ((K - a) * (N - a - 1) / N))
    s0 = np.sqrt((R ** 2).sum() / ((N - a - 1) * (K - a)))
    DMODX.append(d)
    DMODXN.append(d / s0)

DMODXW, DMODXWN = [], []
for a in range(1, 4):
    R = X - models[a][1].T @ models[a][2]
    mpow = np.maximum(0.0, 1 - np.sqrt(((R ** 2).sum(axis=0) / (N - a - 1)) / ((X ** 2).sum(axis=0) / (N - 1))))
    Rw = R * mpow * np.sqrt(K / (mpow ** 2).sum())
    d = np.sqrt((Rw ** 2).sum(axis=1) / ((K - a) * (N - a - 1) / N))
    DMODXW.append(d)
    DMODXWN.append(d / np.sqrt((Rw ** 2).sum() / ((N - a - 1) * (K - a))))

W, T, P = models[3]
WSTAR = (W.T @ np.linalg.inv(P @ W.T)).T
assert np.allclose(X @ WSTAR.T, T.T, atol=1e-8)


def line(name, m):
    m = np.atleast_2d(m)
    return "%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join("%.10g" % v for v in m.ravel()))


with open(os.path.join(here, "..", "data", "opls_gasoline.txt"), "w") as out:
    for name, m in (("DMODX", DMODX), ("DMODXN", DMODXN), ("DMODXW", DMODXW), ("DMODXWN", DMODXWN),
                    ("W", W), ("P", P), ("T", T), ("WSTAR", WSTAR)):
        out.write(line(name, np.array(m)))
