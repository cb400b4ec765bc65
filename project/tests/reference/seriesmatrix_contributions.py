#!/usr/bin/python3
"""Reference per-point contributions of a small batch project, from numpy.

The batch project is the one of seriesmatrix_batches.py (three batches B1,
B2, B3 with their maturity, X1..X3 of each observation, autoscaled with
ddof 1 as the batch model holds them).

A batch point (batch, maturity m) is the batch's row of autoscaled X
interpolated linearly between the two observations of that batch whose
maturities bracket m. The model's average batch at m is the mean over the
batches of their rows at m. The unweighted contribution of one point is its
row minus the average batch at its maturity; the per-point result is, per
variable, the root mean square of those differences over the points.

Writes project/tests/data/seriesmatrix_contributions.txt: for each matrix a
line "NAME rows columns" and its rows.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from reference_files import autoscale, write_matrices  # noqa: E402
from seriesmatrix_batches import MATURITY, table  # noqa: E402

POINTS = [(2, 1.3), (1, 2.5), (3, 3.9)]


def point_row(x, maturity, batch, b, m):
    rows = x[batch == b]
    times = maturity[batch == b]
    return np.array([np.interp(m, times, rows[:, k]) for k in range(x.shape[1])])


def main():
    data, batch = table()
    maturity = data[:, 0]
    x = autoscale(data[:, 1:])
    differences = []
    for b, m in POINTS:
        average = np.mean([point_row(x, maturity, batch, c, m) for c in range(1, len(MATURITY) + 1)], axis=0)
        differences.append(point_row(x, maturity, batch, b, m) - average)
    differences = np.array(differences)
    out = {
        "POINT_DIFFERENCES": differences,
        "PER_POINT_RMS": np.sqrt((differences ** 2).mean(axis=0))[np.newaxis, :],
    }
    write_matrices("seriesmatrix_contributions.txt", out)


if __name__ == "__main__":
    main()
