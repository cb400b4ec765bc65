#!/usr/bin/python3
"""Reference for the workset pipe test: a 12 x 4 table (variables V1..V4,
V4 the Y variable) whose X block (V1, V2, V3) and Y block (V4) are
mean-centred and scaled to unit variance (standard deviation with n - 1).

Writes ../data/workset_reference.txt:
  raw 12 x 4
  expected X 12 x 3
  expected Y 12 x 1
Run from this folder: /usr/bin/python3 workset_reference.py
"""
import numpy as np

rng = np.random.default_rng(17)
raw = np.round(rng.normal(50.0, 12.0, size=(12, 4)), 2).astype(np.float32)
values = raw.astype(np.float64)
scaled = (values - values.mean(axis=0)) / values.std(axis=0, ddof=1)

def rows(matrix):
    return "\n".join(" ".join("%.9g" % v for v in row) for row in np.atleast_2d(matrix))

with open("../data/workset_reference.txt", "w") as out:
    out.write(rows(raw) + "\n")
    out.write(rows(scaled[:, :3]) + "\n")
    out.write(rows(scaled[:, 3:]) + "\n")
