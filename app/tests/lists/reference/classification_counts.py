#!/usr/bin/python3
"""Counts of the classification list over the matrix of ClassificationListTest.

Rows are classes, columns observations; a class takes an observation whose
value exceeds 0.65. Prints the counts the test expects.
"""
import numpy as np

Y = np.array([
    [0.65,   0.6501, 0.9, 0.1, 0.2, 0.0, 0.7, 0.3, 0.66, 0.1],
    [0.1,    0.2,    0.8, 0.9, 0.65, 0.1, 0.1, 0.7, 0.67, 0.2],
    [0.2,    0.1,    0.0, 0.0, 0.1, 0.95, 0.1, 0.1, 0.9, 0.3],
])
true = np.array([1, 1, 1, 2, 2, 3, 3, 2, 3, 3])
taken = Y > 0.65
for k in range(1, Y.shape[0] + 1):
    cols = true == k
    # Every class above the limit counts: the own one as correct, each other
    # one as incorrect; unknown is what is left of the class's observations.
    own = taken[k - 1, cols].sum()
    other = taken[:, cols].sum() - own
    none = max(0, cols.sum() - own - other)
    print(k, cols.sum(), own, other, none)
per = taken.sum(axis=0)
print("one", (per == 1).sum(), "multiple", (per > 1).sum(), "none", (per == 0).sum())
