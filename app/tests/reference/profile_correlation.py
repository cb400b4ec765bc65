#!/usr/bin/python3
"""Correlation of each linnerud observation's X profile (Chins, Situps,
Jumps) with the average profile of all observations, for a dataset whose
columns are Weight, Waist, Chins, Situps, Jumps, Pulse: the average runs
over all six columns and is paired with the profiles by variable, then
sum(x*a) / sqrt(sum(a^2) * sum(x^2)). Writes
../data/profile_correlation_reference.txt (one value per observation)."""
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")
tokens = open(os.path.join(data, "linnerud_pls_reference.txt")).read().split()
named, i = {}, 0
while i < len(tokens):
    name, rows, cols = tokens[i], int(tokens[i + 1]), int(tokens[i + 2])
    i += 3
    named[name] = np.array([float(v) for v in tokens[i:i + rows * cols]]).reshape(rows, cols)
    i += rows * cols
x, y = named["LINNERUD_X"], named["LINNERUD_Y"]
table = np.column_stack([y[:, 0], y[:, 1], x[:, 0], x[:, 1], x[:, 2], y[:, 2]])
average = table.mean(axis=0)
a = average[[2, 3, 4]]
profiles = table[:, [2, 3, 4]]
corr = profiles @ a / np.sqrt((a @ a) * (profiles ** 2).sum(axis=1))
with open(os.path.join(data, "profile_correlation_reference.txt"), "w") as f:
    f.write(" ".join("%.10g" % v for v in corr) + "\n")
