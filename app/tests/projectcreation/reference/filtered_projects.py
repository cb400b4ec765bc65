#!/usr/bin/python3
"""Reference X values of the filtered projects made from the small spectral
table of FilteredProjectCreationTest (8 observations o1..o8, spectra
w1..w12). Writes filtered_projects_reference.txt beside the
test data: one block per filter, "name rows columns" then the rows.

  SNV      row mean and n-1 standard deviation
  MSC      each row regressed on the column means: (x - a) / b
  dydx     scipy.signal.savgol_filter, 7 points, quadratic, first
           derivative, delta 1, mode "interp"
  EWMA     lambda 0.3; each smoothed point is the forecast made from the
           points before it, starting at the row mean: pandas
           ewm(alpha=0.3, adjust=False) over [mean, x1, ..., x(n-1)]
"""
import math
import os

import numpy as np
import pandas as pd
from scipy.signal import savgol_filter


def table():
    rows = []
    for r in range(1, 9):
        rows.append([math.sin(0.4 * j + 0.3 * r) * (1.0 + 0.1 * r) + 0.05 * r + 0.01 * j * j for j in range(1, 13)])
    return np.array(rows, dtype=np.float32).astype(np.float64)


X = table()
blocks = {}
blocks["SNV"] = (X - X.mean(axis=1, keepdims=True)) / X.std(axis=1, ddof=1, keepdims=True)
reference = X.mean(axis=0)
msc = np.empty_like(X)
for i, x in enumerate(X):
    b, a = np.polyfit(reference, x, 1)
    msc[i] = (x - a) / b
blocks["MSC"] = msc
blocks["dydx"] = savgol_filter(X, 7, 2, deriv=1, delta=1.0, axis=1, mode="interp")
ewma = np.empty_like(X)
for i, x in enumerate(X):
    seq = pd.Series(np.concatenate(([x.mean()], x[:-1])))
    ewma[i] = seq.ewm(alpha=0.3, adjust=False).mean().to_numpy()
blocks["EWMA"] = ewma

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "filtered_projects_reference.txt")
with open(out, "w") as f:
    for name, m in blocks.items():
        f.write("%s %d %d\n" % (name, m.shape[0], m.shape[1]))
        for row in m:
            f.write(" ".join("%.9g" % v for v in row) + "\n")
