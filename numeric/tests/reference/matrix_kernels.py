#!/usr/bin/python3
"""Reference results of the matrix kernels on small tables with missing values.

Writes numeric/tests/data/matrixkernels/reference.txt, read by the matrix
kernel tests. Every table holds single-precision numbers (so the float and
the double matrix hold the same data) with -99 marking a missing cell.
Each line is: name rows columns values... (row by row; -99 where the result
is missing).

  products: a cell sums the pairs whose two factors are both present and is
    missing when there is none (A B, A'C, A D', A'E', v'A, A p)
  column regressions of A on t: sum(x t) / sum(t^2) over the present pairs;
    the floored form divides by max(that sum, sum of all present t^2 / 3)
  row regressions on p: the same with the roles of rows and p
  column statistics over present cells: mean, sum of squares around the
    mean, sample standard deviation, adjusted skewness and excess kurtosis
    (scipy, bias=False), median; uncentred correlation with a vector
Run: /usr/bin/python3 numeric/tests/reference/matrix_kernels.py
"""
import os

import numpy as np
from scipy import stats

MIS = -99.0
OUT = os.path.join(os.path.dirname(__file__), "..", "data", "matrixkernels", "reference.txt")


def table(rng, rows, cols, missing):
    x = rng.normal(0.0, 2.0, (rows, cols)).astype(np.float32).astype(np.float64)
    for (i, j) in missing:
        x[i, j] = MIS
    return x


def product(a, b):
    """a (n x m) times b (m x p) over present pairs."""
    n, m = a.shape
    p = b.shape[1]
    r = np.full((n, p), MIS)
    for i in range(n):
        for j in range(p):
            pairs = [(a[i, k], b[k, j]) for k in range(m) if a[i, k] != MIS and b[k, j] != MIS]
            if pairs:
                r[i, j] = sum(x * y for x, y in pairs)
    return r


def regress_columns(x, t, floored):
    n, k = x.shape
    tt_all = sum(v * v for v in t if v != MIS)
    r = np.full(k, MIS)
    for j in range(k):
        pairs = [(x[i, j], t[i]) for i in range(n) if x[i, j] != MIS and t[i] != MIS]
        num = sum(a * b for a, b in pairs)
        den = sum(b * b for _, b in pairs)
        if floored:
            if all(x[i, j] == MIS for i in range(n)) and all(v != MIS for v in t):
                continue  # a column without values against a complete t
            den = max(den, tt_all / 3.0)
        if abs(den) > 1e-30:
            r[j] = num / den
    return r


def regress_rows(x, p, floored):
    n, k = x.shape
    r = np.full(n, MIS)
    for i in range(n):
        pairs = [(p[j], x[i, j]) for j in range(k) if x[i, j] != MIS and p[j] != MIS]
        if not pairs:
            continue
        cross = sum(a * b for a, b in pairs)
        pp = sum(a * a for a, _ in pairs)
        if pp < 1e-30:
            continue
        if floored:
            allss = sum(v * v for v in p if v != MIS)
            pp = max(pp, allss / 3.0)
        r[i] = cross / pp
    return r


def column_stats(x):
    out = {name: [] for name in ("mean", "ssmean", "std", "skew", "kurt", "median")}
    for j in range(x.shape[1]):
        v = np.array([a for a in x[:, j] if a != MIS])
        out["mean"].append(v.mean())
        out["ssmean"].append(((v - v.mean()) ** 2).sum())
        out["std"].append(v.std(ddof=1))
        out["skew"].append(stats.skew(v, bias=False) if len(v) >= 3 else MIS)
        out["kurt"].append(stats.kurtosis(v, bias=False) if len(v) >= 4 else MIS)
        out["median"].append(np.median(v))
    return out


def correlation(x, v):
    r = []
    for j in range(x.shape[1]):
        pairs = [(x[i, j], v[i]) for i in range(x.shape[0]) if x[i, j] != MIS and v[i] != MIS]
        sxv = sum(a * b for a, b in pairs)
        sxx = sum(a * a for a, _ in pairs)
        svv = sum(b * b for _, b in pairs)
        r.append(sxv / np.sqrt(sxx * svv) if sxx * svv > 1e-30 else MIS)
    return np.array(r)


def main():
    rng = np.random.default_rng(20240611)
    a = table(rng, 7, 5, [(0, 1), (2, 3), (3, 1), (5, 0), (6, 4)])
    b = table(rng, 5, 4, [(1, 2), (4, 0)])
    c = table(rng, 7, 3, [(3, 2), (0, 0)])
    d = table(rng, 4, 5, [(2, 1)])
    e = table(rng, 4, 7, [(1, 5), (3, 0)])
    t = table(rng, 1, 7, [(0, 4)])[0]
    p = table(rng, 1, 5, [(0, 2)])[0]
    v = table(rng, 1, 7, [(0, 6)])[0]
    # A column and a row with few present cells, so that the floor decides.
    for (i, j) in [(0, 2), (1, 2), (3, 2), (5, 2), (6, 0), (6, 3)]:
        a[i, j] = MIS
    results = {
        "A": a, "B": b, "C": c, "D": d, "E": e,
        "t": t[None, :], "p": p[None, :], "v": v[None, :],
        "AB": product(a, b),
        "AtC": product(a.T, c),
        "ADt": product(a, d.T),
        "AtEt": product(a.T, e.T),
        "tA": product(t[None, :], a),
        "Ap": product(a, p[:, None]).T,
        "AtA": product(a.T, a),
        "regcols": regress_columns(a, t, False)[None, :],
        "regcolsfix": regress_columns(a, t, True)[None, :],
        "regrows": regress_rows(a, p, False)[None, :],
        "regrowsfix": regress_rows(a, p, True)[None, :],
        "corr": correlation(a, v)[None, :],
    }
    for name, values in column_stats(a).items():
        results["col" + name] = np.array(values)[None, :]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        for name, m in results.items():
            m = np.atleast_2d(m)
            f.write("%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join(repr(float(x)) for x in m.ravel())))


main()
