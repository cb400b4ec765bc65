#!/usr/bin/python3
"""Class statistics of the linnerud table (all six columns as X): three
classes (observations 1-7, 8-14, 15-20) and two classes (1-10, 11-20).
Averages, sample standard deviations and counts per class (as pandas
groupby mean/std/count), two-sided pooled-variance t-test p values of
each pair (scipy.stats.ttest_ind, equal_var=True), and for the two-class
split the factor of change and the uncertainty of the ratio of averages
sqrt(ea^2/mb^2 + ma^2 eb^2/mb^4), e the standard error of the mean.
Writes ../data/class_statistics_reference.txt as named matrices."""
import os

import numpy as np
from scipy import stats

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")


def read_named(path):
    out = {}
    tokens = open(path).read().split()
    i = 0
    while i < len(tokens):
        name, rows, cols = tokens[i], int(tokens[i + 1]), int(tokens[i + 2])
        i += 3
        out[name] = np.array([float(v) for v in tokens[i:i + rows * cols]]).reshape(rows, cols)
        i += rows * cols
    return out


ref = read_named(os.path.join(data, "linnerud_pls_reference.txt"))
table = np.hstack([ref["LINNERUD_X"], ref["LINNERUD_Y"]])
splits = {"THREE": [range(0, 7), range(7, 14), range(14, 20)], "TWO": [range(0, 10), range(10, 20)]}
out = {}
for name, classes in splits.items():
    groups = [table[list(c)] for c in classes]
    out[name + "_AVG"] = np.array([g.mean(axis=0) for g in groups])
    out[name + "_SD"] = np.array([g.std(axis=0, ddof=1) for g in groups])
    out[name + "_N"] = np.array([[g.shape[0]] * g.shape[1] for g in groups], dtype=float)
    pairs = [(a, b) for a in range(len(groups)) for b in range(a + 1, len(groups))]
    out[name + "_P"] = np.array(
        [stats.ttest_ind(groups[a], groups[b], equal_var=True).pvalue for a, b in pairs])
a, b = [table[list(c)] for c in splits["TWO"]]
ma, mb = a.mean(axis=0), b.mean(axis=0)
out["TWO_MOC"] = np.array([np.maximum(ma, mb) / np.minimum(ma, mb)])
ea = a.std(axis=0, ddof=1) / np.sqrt(a.shape[0])
eb = b.std(axis=0, ddof=1) / np.sqrt(b.shape[0])
out["TWO_UNCERT"] = np.array([np.sqrt(ea ** 2 / mb ** 2 + ma ** 2 * eb ** 2 / mb ** 4)])
with open(os.path.join(data, "class_statistics_reference.txt"), "w") as f:
    for key, m in out.items():
        f.write("%s %d %d\n" % (key, m.shape[0], m.shape[1]))
        for row in m:
            f.write(" ".join("%.10g" % v for v in row) + "\n")
