#!/usr/bin/python3
"""Reference values for ColumnStatisticsTest.DensityOfPointsInThePlaneAgreesWithNumpy.

Density scores of eight columns as points in the plane of two rows: aligned
grids of bins * H cells a side for H = 1, 2 and shifted grids of (bins + 1) * H
cells starting half a cell early, each point scoring its cell's weighted count,
then scaled to 0..1.
"""
import numpy as np
from collections import Counter
pts = np.array([[0, 1, 1.5, 4, 7, 7.5, 8, 3], [0, 2, 1, 4, 8, 7.5, 6, 3]])
def density(X, bins, levels, shifted):
    d, N = X.shape
    score = np.zeros(N)
    lo = X.min(1); hi = X.max(1)
    width = np.where(lo < hi, (hi - lo) / bins, 0.001)
    def grid(origin, w, cells, weight):
        idx = [tuple(min(int(np.floor((X[r, j] - origin[r]) / w[r])) + 1, cells) for r in range(d)) for j in range(N)]
        c = Counter()
        for k in idx: c[k] += weight
        for j in range(N): score[j] += c[idx[j]]
    H = 1
    while H <= levels:
        grid(lo, width / H, bins * H, (H + 2) // 2); H *= 2
    if shifted or N < 5000:
        Mm = 1
        while Mm <= levels:
            w = width / Mm; grid(lo - w / 2, w, (bins + 1) * Mm, (Mm + 2) // 2); Mm *= 2
    a, b = score.min(), score.max()
    print("raw", score)
    return (score - a) / (b - a) if a < b else score
print(repr(density(pts, 2, 2, True).tolist()))
print(repr(density(pts, 4, 2, True).tolist()))
