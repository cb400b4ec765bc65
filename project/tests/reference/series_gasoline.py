#!/usr/bin/python3
"""Reference series of a PCA and a PLS model of R's "gasoline" data set.

Reads model/tests/data/gasoline.csv (package pls: octane and 401 NIR
absorbances of 60 samples), centres every column and scales it to unit
variance (standard deviation with N - 1), and computes with numpy in double
precision, independently of the C++ code:
  - PCA of the 401 absorbances, 3 components from the singular value
    decomposition: PCA_P (3 x 401) the loadings (right singular vectors);
  - PLS of octane on the absorbances, 3 components by NIPALS:
    w = X'y / |X'y|, t = X w, c = y't / t't, p = X't / t't, X -= t p',
    y -= t c; PLS_P, PLS_W, PLS_WSTAR = W (P'W)^-1 (3 x 401), PLS_C (3 x 1);
    PLS_CS (1 x 402): the centred-scaled coefficients W* C' of 3 components,
    the constant first as mean(y) / sd(y);
  - for both models: SSX (1 x 4) the residual sum of squares of X after
    0..3 components, R2X (1 x 3) (SSX[a-1] - SSX[a]) / SSX[0], R2XCUM
    1 - SSX[a] / SSX[0]; for PLS also R2Y the same for y.
Writes project/tests/data/series_gasoline.txt, one table a line: "name rows
columns" and the values row by row.
"""
import os

import numpy as np

from reference_files import pls1_component

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.join(here, "..", "..", "..", "model", "tests", "data", "gasoline.csv")
data = np.loadtxt(source, delimiter=",", skiprows=1)
y0 = data[:, 0]
X0 = data[:, 1:]
X = (X0 - X0.mean(axis=0)) / X0.std(axis=0, ddof=1)
y = (y0 - y0.mean()) / y0.std(ddof=1)
A = 3
out = {}


def fit_statistics(prefix, ss):
    ss = np.array(ss)
    out[prefix + "_SSX"] = ss[None, :]
    out[prefix + "_R2X"] = ((ss[:-1] - ss[1:]) / ss[0])[None, :]
    out[prefix + "_R2XCUM"] = (1.0 - ss[1:] / ss[0])[None, :]


# PCA
_, s, vt = np.linalg.svd(X, full_matrices=False)
out["PCA_P"] = vt[:A]
E = X.copy()
ssx = [(E ** 2).sum()]
for a in range(A):
    t = E @ vt[a]
    E = E - np.outer(t, vt[a])
    ssx.append((E ** 2).sum())
fit_statistics("PCA", ssx)

# PLS
E, f = X.copy(), y.copy()
W, P, C = [], [], []
ssx, ssy = [(E ** 2).sum()], [(f ** 2).sum()]
for a in range(A):
    w, t, p, c, E, f = pls1_component(E, f)
    ssx.append((E ** 2).sum())
    ssy.append((f ** 2).sum())
    W.append(w), P.append(p), C.append([c])
W, P, C = map(np.array, (W, P, C))
WSTAR = (W.T @ np.linalg.inv(P @ W.T)).T
out["PLS_P"], out["PLS_W"], out["PLS_WSTAR"], out["PLS_C"] = P, W, WSTAR, C
B = WSTAR.T @ C[:, 0]
out["PLS_CS"] = np.concatenate([[y0.mean() / y0.std(ddof=1)], B])[None, :]
fit_statistics("PLS", ssx)
ssy = np.array(ssy)
out["PLS_R2Y"] = ((ssy[:-1] - ssy[1:]) / ssy[0])[None, :]

with open(os.path.join(here, "..", "data", "series_gasoline.txt"), "w") as target:
    for name, m in out.items():
        m = np.atleast_2d(m)
        target.write("%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join("%.10g" % v for v in m.ravel())))
