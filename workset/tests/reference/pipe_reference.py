#!/usr/bin/python3
"""Reference for the pipe test: a 20 x 4 table (columns A, B, C, D)
transformed by log10, scaled to unit variance (mean-centred, standard
deviation with n - 1), extended by the cross term A*B of the scaled columns,
which a second scaling brings to unit variance too.

Writes ../data/pipe_reference.txt:
  raw 20 x 4
  weights and offsets of the base scaling (4 each)
  weight and offset of the second scaling of A*B
  expected piped block 20 x 5 (A, B, C, D, A*B)
Run from this folder: /usr/bin/python3 pipe_reference.py
"""
import numpy as np

rng = np.random.default_rng(20261217)
raw = rng.uniform(0.5, 250.0, size=(20, 4)).astype(np.float32)

logs = np.log10(raw.astype(np.float64))
offsets = logs.mean(axis=0)
weights = 1.0 / logs.std(axis=0, ddof=1)
scaled = (logs - offsets) * weights
cross = scaled[:, 0] * scaled[:, 1]
cross_offset = cross.mean()
cross_weight = 1.0 / cross.std(ddof=1)
piped = np.column_stack([scaled, (cross - cross_offset) * cross_weight])

def rows(matrix):
    return "\n".join(" ".join("%.9g" % v for v in row) for row in np.atleast_2d(matrix))

with open("../data/pipe_reference.txt", "w") as out:
    out.write(rows(raw) + "\n")
    out.write(rows(weights) + "\n")
    out.write(rows(offsets) + "\n")
    out.write("%.9g %.9g\n" % (cross_weight, cross_offset))
    out.write(rows(piped) + "\n")
