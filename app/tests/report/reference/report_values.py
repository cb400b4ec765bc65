#!/usr/bin/python3
"""Reference numbers of the report tests, computed independently with numpy.

Writes ../../data/report_values_reference.txt:
  iris_r2x A value   the explained-variance share of the first A principal
                     components of the unit-variance-scaled iris table
                     (examples/iris.csv, the four measurements), A = 1..4
  iris_pareto_pca_r2x A value
                     the same with each measurement centred and divided by
                     the square root of its standard deviation (Pareto)
  iris_pareto_pls_r2x A value, iris_pareto_pls_r2y A value
                     R2X(cum) and R2Y(cum) after A = 1..3 PLS components
                     (NIPALS of one response: w = X'y/|X'y|, t = X w,
                     p = X't/t't, c = y't/t't, X -= t p', y -= t c) of
                     Petal.Width, scaled to unit variance, on the other three
                     measurements, Pareto scaled
  noise r q text     the noise-level text of a model with fit r and
                     predictive ability q: floor((1 - sqrt(max(q, 0.1) * r))
                     * 100 + 0.5) and a percent sign (q not above 0.1 is
                     raised to 0.1)
Run from this folder: /usr/bin/python3 report_values.py
"""
import csv
import math
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", "..", "..", ".."))

with open(os.path.join(root, "examples", "iris.csv")) as f:
    rows = list(csv.reader(f))
x = np.array([[float(v) for v in r[1:5]] for r in rows[1:]])
z = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
singular = np.linalg.svd(z, compute_uv=False)
share = np.cumsum(singular ** 2) / np.sum(z ** 2)

def pareto(m):
    return (m - m.mean(axis=0)) / np.sqrt(m.std(axis=0, ddof=1))


zp = pareto(x)
pareto_share = np.cumsum(np.linalg.svd(zp, compute_uv=False) ** 2) / np.sum(zp ** 2)
px = pareto(x[:, :3])
py = (x[:, 3] - x[:, 3].mean()) / x[:, 3].std(ddof=1)
pls_r2x, pls_r2y = [], []
xr, yr = px.copy(), py.copy()
for _ in range(3):
    w = xr.T @ yr
    w /= np.linalg.norm(w)
    t = xr @ w
    p_ = xr.T @ t / (t @ t)
    c = yr @ t / (t @ t)
    xr = xr - np.outer(t, p_)
    yr = yr - t * c
    pls_r2x.append(1.0 - np.sum(xr ** 2) / np.sum(px ** 2))
    pls_r2y.append(1.0 - np.sum(yr ** 2) / np.sum(py ** 2))

cases = [(0.81, 0.05), (0.81, 0.10), (0.81, 0.11), (0.5, 0.4), (0.99, 0.98), (0.3, -0.2), (1.0, 1.0),
         (0.64, 0.36), (0.2, 0.9)]
out = []
for a, value in enumerate(share, start=1):
    out.append("iris_r2x %d %.7f" % (a, value))
for a, value in enumerate(pareto_share, start=1):
    out.append("iris_pareto_pca_r2x %d %.7f" % (a, value))
for a, value in enumerate(pls_r2x, start=1):
    out.append("iris_pareto_pls_r2x %d %.7f" % (a, value))
for a, value in enumerate(pls_r2y, start=1):
    out.append("iris_pareto_pls_r2y %d %.7f" % (a, value))
for r, q in cases:
    qq = q if q > 0.1 else 0.1
    out.append("noise %g %g %d%%" % (r, q, math.floor((1.0 - math.sqrt(qq * r)) * 100.0 + 0.5)))

with open(os.path.join(here, "..", "..", "data", "report_values_reference.txt"), "w") as f:
    f.write("\n".join(out) + "\n")
