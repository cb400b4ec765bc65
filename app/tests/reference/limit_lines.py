#!/usr/bin/python3
"""Half-axes of the scores plot's Hotelling ellipse for the linnerud PLS
model: sqrt(var(t) * F(p; 2, N-2) * 2(N-1)/(N-2)), var with N-1, F from
scipy. Reads the scores written by linnerud_pls.py and writes
../data/limit_lines_reference.txt (name, level, component, radius)."""
import os

import numpy as np
from scipy import stats

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")


def read_named(path):
    out = {}
    with open(path) as f:
        tokens = f.read().split()
    i = 0
    while i < len(tokens):
        name, rows, cols = tokens[i], int(tokens[i + 1]), int(tokens[i + 2])
        i += 3
        values = np.array([float(v) for v in tokens[i:i + rows * cols]]).reshape(rows, cols)
        i += rows * cols
        out[name] = values
    return out


t = read_named(os.path.join(data, "linnerud_pls_reference.txt"))["T"]
n = t.shape[1]
with open(os.path.join(data, "limit_lines_reference.txt"), "w") as f:
    for level in (0.95, 0.9):
        f_value = stats.f.ppf(level, 2, n - 2)
        for a in range(t.shape[0]):
            variance = np.var(t[a], ddof=1)
            radius = np.sqrt(variance * f_value * 2 * (n - 1) / (n - 2))
            f.write("TCRIT %.2f %d %.10g\n" % (level, a + 1, radius))
