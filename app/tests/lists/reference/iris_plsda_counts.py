#!/usr/bin/python3
"""The classification list of the iris PLS-DA model of three components,
computed with numpy.

examples/iris.csv: X the four measurements, each centred and scaled to unit
variance (standard deviation with n - 1); Y one indicator per species (1 in
the species, 0 outside), scaled the same way. PLS2 by NIPALS: u starts as
the Y column of largest variance; w = X'u/|X'u|, t = X w, c = Y't/t't,
u = Y c/c'c until t changes by less than 1e-12; p = X't/t't; X -= t p',
Y -= t c'. The predicted Y after three components, back in the indicators'
units, is sum t c' times each indicator's standard deviation plus its mean.

A class takes a flower whose predicted value for it exceeds 0.65. Per
species: every class that takes one of its flowers counts, its own as
correct and each other one as incorrect; unknown is what the species' 50
flowers leave over (never below 0).

Writes ../data/iris_plsda_counts.txt:
  class NAME observations correct incorrect unknown   (one line per species)
  flower N v1 v2 v3      the predicted values of every flower above 0.65 for
                         two classes or more
Run from this folder: /usr/bin/python3 iris_plsda_counts.py
"""
import csv
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, "..", "..", "..", ".."))
with open(os.path.join(root, "examples", "iris.csv")) as f:
    rows = list(csv.reader(f))[1:]
species = ["setosa", "versicolor", "virginica"]
x = np.array([[float(v) for v in r[1:5]] for r in rows])
truth = np.array([species.index(r[5]) for r in rows])
indicators = np.array([[1.0 if k == t else 0.0 for k in range(3)] for t in truth])

xs = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
ymean, ysd = indicators.mean(axis=0), indicators.std(axis=0, ddof=1)
ys = (indicators - ymean) / ysd
xr, yr = xs.copy(), ys.copy()
fitted = np.zeros_like(ys)
for _ in range(3):
    u = yr[:, np.argmax(yr.var(axis=0))]
    t_old = None
    for _ in range(10000):
        w = xr.T @ u
        w /= np.linalg.norm(w)
        t = xr @ w
        c = yr.T @ t / (t @ t)
        u = yr @ c / (c @ c)
        if t_old is not None and np.max(np.abs(t - t_old)) < 1e-12:
            break
        t_old = t
    p = xr.T @ t / (t @ t)
    xr = xr - np.outer(t, p)
    yr = yr - np.outer(t, c)
    fitted += np.outer(t, c)
predicted = fitted * ysd + ymean

taken = predicted > 0.65
out = []
for k, name in enumerate(species):
    mine = truth == k
    correct = int(taken[mine, k].sum())
    incorrect = int(taken[mine].sum()) - correct
    out.append("class %s %d %d %d %d" % (name, mine.sum(), correct, incorrect, max(0, mine.sum() - correct - incorrect)))
for i in np.where(taken.sum(axis=1) > 1)[0]:
    out.append("flower %d %s" % (i + 1, " ".join("%.6f" % v for v in predicted[i])))
with open(os.path.join(here, "..", "..", "data", "iris_plsda_counts.txt"), "w") as f:
    f.write("\n".join(out) + "\n")
