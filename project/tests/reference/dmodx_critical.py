#!/usr/bin/python3
"""The critical distance to the model (D-Crit) of two fitted models, with the
F quantile from scipy.

USArrests (model/tests/data/usarrests.csv, 50 x 4), autoscaled, PCA of 1 to
3 components from the singular value decomposition; the table of
seriesmatrix_models.py (15 x 4 with one response), PLS of 1 and 2
components by NIPALS (the models of series_distances.py).

With N observations, K X variables (none missing, so V = N K values), X
centred (c = 1) and A components:
  DFm = max(1, V max(1, sqrt((N - c - A)(min(K, 100) - A))) / (N K))
  r   = N / max(N - c - A, 1)
  d   = min(DFm, min(K, 100)), plus sqrt(K - DFm) when K > DFm, minus A,
        at least 1
  F   = the level quantile of the F distribution with (d / r, DFm) degrees
        of freedom (scipy.stats.f.ppf)
  D-Crit(normalised) = sqrt(F)
  D-Crit(absolute)   = sqrt(F s0^2), s0^2 = SSX(A) / ((N - A - 1)(K - A))
                       with SSX(A) the sum of squared X residuals

Writes project/tests/data/dmodx_critical.txt: USA_DCRIT and PLS_DCRIT, one
row per A (from 1) holding A, the normalised value at 95 % and at 99 %,
then the absolute value at 95 % and at 99 %.

Run from this folder: /usr/bin/python3 dmodx_critical.py
"""
import math

import numpy as np
from scipy import stats

from reference_files import autoscale, pls1_component, usarrests, write_matrices
from seriesmatrix_models import table


def dcrit(n, k, a, ssx, level):
    c = 1
    v = n * k
    k100 = min(k, 100)
    dfm = max(1.0, v * max(1.0, math.sqrt(max(0.0, (n - c - a) * (k100 - a)))) / (n * k))
    r = n / max(n - c - a, 1)
    d = min(dfm, k100)
    if k > dfm:
        d += math.sqrt(k - dfm)
    d = max(d - max(a, 0), 1.0)
    f = stats.f.ppf(level, d / r, dfm)
    s02 = ssx / ((n - a - 1) * (k - a))
    return math.sqrt(f), math.sqrt(f * s02)


def rows(x, residuals):
    n, k = x.shape
    out = []
    for a, e in enumerate(residuals, start=1):
        ssx = float((e * e).sum())
        n95, a95 = dcrit(n, k, a, ssx, 0.95)
        n99, a99 = dcrit(n, k, a, ssx, 0.99)
        out.append([a, n95, n99, a95, a99])
    return np.array(out)


def main():
    xu = autoscale(usarrests())
    _, _, vt = np.linalg.svd(xu, full_matrices=False)
    pca = [xu - (xu @ vt[:a].T) @ vt[:a] for a in range(1, 4)]

    data = table()
    x = autoscale(data[:, 1:])
    y = autoscale(data[:, :1])[:, 0]
    xr, yr = x.copy(), y.copy()
    pls = []
    for _ in range(2):
        _, _, _, _, xr, yr = pls1_component(xr, yr)
        pls.append(xr.copy())
    write_matrices("dmodx_critical.txt", {"USA_DCRIT": rows(xu, pca), "PLS_DCRIT": rows(x, pls)})


if __name__ == "__main__":
    main()
