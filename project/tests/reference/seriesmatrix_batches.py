#!/usr/bin/python3
"""Reference trajectories of a small batch project, from numpy and scipy.

Three batches, in this order, with their maturity (the batch Y variable,
"Time") per observation:
  B1: 0, 1, 2, 3, 4, 5
  B2: 0, 0.7, 1.5, 2.6, 3.3, 4.1, 5.2
  B3: 0.2, 1.1, 2.2, 3.6, 4.4
and, for observation i = 1..18 over all batches with maturity m in batch b
(1..3):
  X1 = 2m + 0.3b + 0.05 (i % 3), X2 = (m - 2.5)^2 + 0.2b, X3 = (7i % 5) + 0.1m.

Maturity grid: the aligner's points, s = min(median batch length, N // B)
values picked from the pooled maturities sorted ascending at positions
trunc(stride // 2 + k N / s), stride = N // s, k = 0..s-1, consecutive
repeats dropped.

Alignment of a series: per batch np.interp over the batch's maturity (the
ends held beyond the batch's range). Average and standard deviation over the
batches per grid point (ddof 1).

Batch model: PLS (NIPALS, one response) of X1..X3 against Time, both
autoscaled (ddof 1), two components. Batch-wise T2 over components a..b at
grid point l of batch k: sum over c of (t_c[k, l] - mean_c[l])^2 / sd_c[l]^2
with the mean and sd over the batches of the aligned scores t_c. T2 of each
observation over a..b: the same with the mean and sd interpolated
(np.interp) at the observation's maturity.

Critical T2 over components a..b of the batch model at significance 0.05:
F(d, B - d; 0.05) d (B - 1) / (B - d) with d = b - a + 1 and B = 3 batches
(scipy.stats.f.isf), for the ranges 1..2 and 2..2.

Writes project/tests/data/seriesmatrix_batches.txt: for each matrix a line
"NAME rows columns" and its rows.
"""
import numpy as np
from scipy import stats

from reference_files import autoscale, pls1_component, write_matrices

MATURITY = [
    [0, 1, 2, 3, 4, 5],
    [0, 0.7, 1.5, 2.6, 3.3, 4.1, 5.2],
    [0.2, 1.1, 2.2, 3.6, 4.4],
]


def table():
    rows, batch = [], []
    i = 0
    for b, times in enumerate(MATURITY, start=1):
        for m in times:
            i += 1
            rows.append([m, 2 * m + 0.3 * b + 0.05 * (i % 3), (m - 2.5) ** 2 + 0.2 * b, (7 * i) % 5 + 0.1 * m])
            batch.append(b)
    return np.array(rows, dtype=np.float32).astype(float), np.array(batch)


def grid_of(maturity, lengths):
    n, b = len(maturity), len(lengths)
    s = min(sorted(lengths)[(b + 1) // 2 - 1], n // b)
    stride = n // s
    step = n / s
    pooled = np.sort(maturity)
    points, previous = [], None
    for k in range(s):
        idx = int(np.trunc(stride // 2 + k * step))
        if idx > n - 1:
            break
        v = pooled[idx]
        if v != previous:
            points.append(v)
        previous = v
    return np.array(points)


def align(values, maturity, batch, grid):
    return np.array([np.interp(grid, maturity[batch == k], values[batch == k]) for k in (1, 2, 3)])


def pls_scores(x, y, components):
    xr, yr = x.copy(), y.copy()
    ts = []
    for _ in range(components):
        _, t, _, _, xr, yr = pls1_component(xr, yr)
        ts.append(t)
    return np.array(ts)


def main():
    data, batch = table()
    maturity = data[:, 0]
    lengths = [len(m) for m in MATURITY]
    grid = grid_of(maturity, lengths)
    out = {"GRID": grid[None, :]}
    x1 = align(data[:, 1], maturity, batch, grid)
    out["X1_ALIGNED"] = x1
    out["X1_AVG_SD"] = np.array([x1.mean(axis=0), x1.std(axis=0, ddof=1)])

    t = pls_scores(autoscale(data[:, 1:]), autoscale(data[:, :1])[:, 0], 2)
    aligned = [align(t[c], maturity, batch, grid) for c in range(2)]
    out["T1_ALIGNED"] = aligned[0]
    means = [a.mean(axis=0) for a in aligned]
    sds = [a.std(axis=0, ddof=1) for a in aligned]

    def batch_t2(first, last):
        return sum((aligned[c] - means[c]) ** 2 / sds[c] ** 2 for c in range(first - 1, last))

    def observation_t2(first, last):
        total = np.zeros(len(maturity))
        for c in range(first - 1, last):
            m = np.interp(maturity, grid, means[c])
            s = np.interp(maturity, grid, sds[c])
            total += (t[c] - m) ** 2 / s ** 2
        return total

    out["BT2_1_2"] = batch_t2(1, 2)
    out["BT2_2_2"] = batch_t2(2, 2)
    out["OBS_T2_1_2"] = observation_t2(1, 2)[None, :]

    def t2_range_crit(first, last, batches=3, alpha=0.05):
        d = last - first + 1
        return stats.f.isf(alpha, d, batches - d) * d * (batches - 1) / (batches - d)

    out["T2RANGECRIT"] = np.array([[t2_range_crit(1, 2), t2_range_crit(2, 2)]])

    write_matrices("seriesmatrix_batches.txt", out)


if __name__ == "__main__":
    main()
