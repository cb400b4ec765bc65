#!/usr/bin/python3
"""Reference values for the distance to the model weighted by the modelling
power, for rows with and without missing values.

Three residual rows over three X terms, one component, ten observations of a
centred model, all taking part in the fit (the degrees-of-freedom correction
applies), and the modelling powers 0.5, 1, 2:
  - a complete row: weight sqrt(K / sum mpow^2) over all terms;
  - a row with one missing value: weight sqrt(k / s), k the present values
    and s the sum of mpow^2 over the present positions only;
  - a row of missing values only: no distance (-99).
Prints one value a line, in double precision.
"""
import numpy as np

mpow = np.array([0.5, 1.0, 2.0])
A, N = 1, 10
n = N - A - 1
rows = [np.array([1.0, np.nan, 2.0]), np.array([1.0, 2.0, 3.0]), np.array([np.nan] * 3)]
for row in rows:
    present = ~np.isnan(row)
    k = int(present.sum())
    if k == 0:
        print(-99)
        continue
    if k == row.size:
        w = np.sqrt(row.size / np.sum(mpow ** 2))
    else:
        w = np.sqrt(k / np.sum(mpow[present] ** 2))
    D = (k - A) / (N / n)
    print(repr(float(np.sqrt(np.sum((w * row[present] * mpow[present]) ** 2) / D))))
