#!/usr/bin/python3
"""Reference Q2 of a PLS model cross-validated with groups of similar values.

Makes a small table (20 observations: a response Y and four X columns, all
from closed formulas), puts the observations into 4 cross-validation groups
by sorting them on X1 and cutting the sorted list into 4 consecutive blocks
(the first blocks one larger when 20 does not divide evenly), scales every
column to unit variance (standard deviation with N - 1), and fits 2 PLS
components with numpy in double precision, independently of the C++ code.
Each component is cross-validated on the residuals left by the components
before it: for every group a one-component PLS on the other observations
(w = X'y / |X'y|, t = X w, c = y't / t't) predicts the group's residual Y
from its residual X; Q2 = 1 - PRESS / SS(Y residual before the component)
and Q2cum = 1 - prod(PRESS / SS) (each ratio capped at 1.1).

Writes project/tests/data/cvgroups_pls_q2.txt:
  DATA 20 5: the table, Y first;
  GROUPS 1 20: the group of each observation;
  Q2 1 2, Q2CUM 1 2: per component.
"""
import math
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
N = 20
rows = []
for i in range(1, N + 1):
    x1 = float((i * 7) % N + 1)
    x2 = math.sin(i)
    x3 = math.cos(2 * i)
    x4 = float((i * i) % 9)
    y = 2 * x1 - 3 * x2 + x3 + 0.3 * x4 + 0.5 * math.sin(3 * i)
    rows.append([y, x1, x2, x3, x4])
data = np.array([[float(np.float32(v)) for v in row] for row in rows])

G = 4
order = sorted(range(N), key=lambda k: (data[k, 1], k))
q, r = divmod(N, G)
groups = np.zeros(N, dtype=int)
pos = 0
for g in range(G):
    size = q + 1 if g < r else q
    for k in order[pos:pos + size]:
        groups[k] = g
    pos += size

y0, X0 = data[:, 0:1], data[:, 1:]
X = (X0 - X0.mean(axis=0)) / X0.std(axis=0, ddof=1)
y = (y0 - y0.mean(axis=0)) / y0.std(axis=0, ddof=1)

E, F = X.copy(), y.copy()
Q2, Q2CUM = [], []
cum = 0.0
for a in range(2):
    press = 0.0
    for g in range(G):
        test, train = groups == g, groups != g
        w = E[train].T @ F[train, 0]
        w /= np.linalg.norm(w)
        t = E[train] @ w
        c = (F[train, 0] @ t) / (t @ t)
        pred = (E[test] @ w) * c
        press += ((F[test, 0] - pred) ** 2).sum()
    ss = (F ** 2).sum()
    Q2.append(1 - press / ss)
    cum = 1 - (1 - cum) * min(press / ss, 1.1)
    Q2CUM.append(cum)
    w = E.T @ F[:, 0]
    w /= np.linalg.norm(w)
    t = E @ w
    c = (F[:, 0] @ t) / (t @ t)
    p = E.T @ t / (t @ t)
    E = E - np.outer(t, p)
    F = F - np.outer(t, [c])


def line(name, m):
    m = np.atleast_2d(m)
    return "%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join("%.10g" % v for v in m.ravel()))


with open(os.path.join(here, "..", "data", "cvgroups_pls_q2.txt"), "w") as out:
    out.write(line("DATA", data))
    out.write(line("GROUPS", [groups]))
    out.write(line("Q2", [Q2]))
    out.write(line("Q2CUM", [Q2CUM]))
