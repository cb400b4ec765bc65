#!/usr/bin/python3
"""Reference for the adaptive pipe tests. A table of five variables V1..V5
(V5 the response of the PLS model) with a training part, a part on which the
offset of V4 is followed, and a longer part on which lambda is estimated.

The tests give V4 zero loadings (and zero PLS weights), so its residual is
its scaled deviation from its offset and its offset follows an exponentially
weighted mean of the new values that starts at the training mean:
pandas' ewm(alpha=lambda, adjust=False) over [training mean, x1, x2, ...].

For the estimation, only V4 adapts; the residual total then depends on
lambda only through the one-step-ahead errors x_i - o_(i-1) of that mean,
and a grid search over lambda in [0, 1] gives the minimum.

Writes ../data/adaptive_reference.txt:
  training rows (12 x 5)
  follow rows (10 x 5)
  the lambda of the follow part
  the training mean of V4, then the offsets after each follow row (10)
  estimation rows (40 x 5)
  the grid's best lambda
Run from this folder: /usr/bin/python3 adaptive_reference.py
"""
import numpy as np
import pandas as pd

rng = np.random.default_rng(181217)


def table(n, v4):
    base = rng.normal(0.0, 1.0, size=n)
    v1 = 10.0 + 2.0 * base + rng.normal(0.0, 0.3, size=n)
    v2 = 5.0 - 1.5 * base + rng.normal(0.0, 0.3, size=n)
    v3 = 3.0 + 0.8 * base + rng.normal(0.0, 0.5, size=n)
    v5 = 1.0 + 0.5 * v1 - 0.2 * v2 + rng.normal(0.0, 0.1, size=n)
    return np.column_stack([v1, v2, v3, v4, v5]).astype(np.float32)


training = table(12, rng.normal(20.0, 1.0, size=12))
follow = table(10, 20.0 + np.linspace(0.5, 5.0, 10) + rng.normal(0.0, 0.2, size=10))
level = 20.0 + np.cumsum(rng.normal(0.0, 0.6, size=40))
estimation = table(40, level + rng.normal(0.0, 0.8, size=40))

follow_lambda = 0.3
mean = training[:, 3].astype(np.float64).mean()
series = pd.Series(np.concatenate([[mean], follow[:, 3].astype(np.float64)]))
offsets = series.ewm(alpha=follow_lambda, adjust=False).mean().to_numpy()[1:]


def one_step_errors(lam, x, start):
    o = start
    total = 0.0
    for value in x:
        total += (value - o) ** 2
        o = o + lam * (value - o)
    return total


grid = np.linspace(0.0, 1.0, 2001)
x = estimation[:, 3].astype(np.float64)
totals = [one_step_errors(lam, x, mean) for lam in grid]
best = grid[int(np.argmin(totals))]
assert 0.02 < best < 0.98, best


def rows(matrix):
    return "\n".join(" ".join("%.9g" % v for v in row) for row in np.atleast_2d(matrix))


with open("../data/adaptive_reference.txt", "w") as out:
    out.write(rows(training) + "\n")
    out.write(rows(follow) + "\n")
    out.write("%.9g\n" % follow_lambda)
    out.write("%.9g\n" % mean)
    out.write(rows(offsets) + "\n")
    out.write(rows(estimation) + "\n")
    out.write("%.9g\n" % best)
