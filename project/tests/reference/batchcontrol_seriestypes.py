#!/usr/bin/python3
"""Reference values for the batch control series types, from numpy.

The three-batch project of seriesmatrix_batches.py (same table, maturity
grid, alignment and two-component PLS batch model). Per grid point the
average and the standard deviation (ddof 1) over the batches of an aligned
trajectory give the limits average + f * sd.

Limit rows: X1_LIMITS holds, for the multipliers of LIMIT_MULTIPLIERS in
that order, the row average + f * sd of X1 in the data's own units.

Out-of-control percentages of each batch (one column per batch, one row per
case of OOC_CASES, in order): a limit with f > 0 is an upper limit, any
other a lower one; the excess of a batch at a point is how far its value
lies beyond the limit (0 inside). With one limit (second multiplier -99)
the percentage is 100 * total excess / sum of |limit| over the grid; with
two, 100 * total excess over both / sum of |limit1 - limit2|; 0 when there
is no excess. X1_OOC for X1 in its own units; T1_OOC for the scores of the
first component (symmetric cases only, so the sign of the scores does not
matter).

Writes project/tests/data/batchcontrol_seriestypes.txt: per matrix a line
"NAME rows columns" and then its rows.
"""
import numpy as np

from reference_files import autoscale, write_matrices
from seriesmatrix_batches import MATURITY, align, grid_of, pls_scores, table

LIMIT_MULTIPLIERS = [3.0, -2.0, 0.0]
X1_OOC_CASES = [(0.5, -0.5), (0.5, -99.0), (-0.5, -99.0), (3.0, -3.0)]
T1_OOC_CASES = [(0.5, -0.5), (3.0, -3.0)]


def limits(aligned, factor):
    return aligned.mean(axis=0) + factor * aligned.std(axis=0, ddof=1)


def excess(values, limit, factor):
    beyond = values - limit if factor > 0 else limit - values
    return np.maximum(0.0, beyond).sum(axis=1)


def out_of_control(aligned, factor1, factor2):
    limit1 = limits(aligned, factor1)
    total = excess(aligned, limit1, factor1)
    if factor2 == -99.0:
        area = np.abs(limit1).sum()
    else:
        limit2 = limits(aligned, factor2)
        total = total + excess(aligned, limit2, factor2)
        area = np.abs(limit1 - limit2).sum()
    return np.where(total > 0, 100.0 * total / area, 0.0)


def main():
    data, batch = table()
    maturity = data[:, 0]
    grid = grid_of(maturity, [len(m) for m in MATURITY])
    x1 = align(data[:, 1], maturity, batch, grid)
    t = pls_scores(autoscale(data[:, 1:]), autoscale(data[:, :1])[:, 0], 2)
    t1 = align(t[0], maturity, batch, grid)
    out = {
        "X1_LIMITS": np.array([limits(x1, f) for f in LIMIT_MULTIPLIERS]),
        "X1_OOC": np.array([out_of_control(x1, f1, f2) for f1, f2 in X1_OOC_CASES]),
        "T1_OOC": np.array([out_of_control(t1, f1, f2) for f1, f2 in T1_OOC_CASES]),
    }
    write_matrices("batchcontrol_seriestypes.txt", out)


if __name__ == "__main__":
    main()
