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
# Each observation once: by the class it is predicted highest for among
# those that take it (the first on a tie), or none.
best = np.where(taken.any(axis=0), np.argmax(np.where(taken, Y, -np.inf), axis=0) + 1, 0)
for k in range(1, Y.shape[0] + 1):
    cols = true == k
    own = (best[cols] == k).sum()
    other = ((best[cols] != k) & (best[cols] > 0)).sum()
    none = (best[cols] == 0).sum()
    print(k, cols.sum(), own, other, none)
per = taken.sum(axis=0)
print("one", (per == 1).sum(), "multiple", (per > 1).sum(), "none", (per == 0).sum())
