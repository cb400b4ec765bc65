#!/usr/bin/python3
"""Writes ../data/discriminant_template_reference.txt: the scores of the
discriminant models of the two-class table that the command-line test makes
from examples/iris.csv (the flowers 51 to 150, versicolor and virginica, the
species as the class column "cls"), computed with numpy.

X is the four measurements, each centred and scaled to unit variance
(standard deviation with n - 1). Y is one indicator per class (1 in the
class, 0 outside), each scaled the same way.

  PLSDA_T<a> v1 ... v100     the PLS scores of component a = 1..3: the weight
                             is the dominant left singular vector of X'Y of
                             the deflated X (X minus the earlier t p')
  OPLSDA_TP<o> v1 ... v100   the predictive score of the OPLS model with o
                             orthogonal components, o = 0..3: w = X'y/|X'y|
                             for the first indicator y, each orthogonal
                             weight the part of p = X't/t't orthogonal to w,
                             its t_o p_o' removed from X, then t = X w
                             (the OPLS of project/tests/reference/
                             loading_series.py)
  OPLSDA_TO<o> v1 ... v100   orthogonal score o of that model

Signs are arbitrary: the test compares after matching the first element.

Run: /usr/bin/python3 discriminant_template.py
"""
import csv
import os

import sys

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "..", "project", "tests", "reference"))
import loading_series  # noqa: E402
with open(os.path.join(here, "..", "..", "..", "..", "examples", "iris.csv")) as f:
    rows = list(csv.reader(f))[1:]
rows = [r for r in rows if r[5] in ("versicolor", "virginica")]
assert len(rows) == 100
x = np.array([[float(v) for v in r[1:5]] for r in rows])
x = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
indicators = np.array([[1.0 if r[5] == c else 0.0 for c in ("versicolor", "virginica")] for r in rows])
y = (indicators - indicators.mean(axis=0)) / indicators.std(axis=0, ddof=1)

out = []


def line(tag, values):
    out.append(tag + " " + " ".join("%.8f" % v for v in values))


e = x.copy()
for a in range(1, 4):
    u, s, vt = np.linalg.svd(e.T @ y, full_matrices=False)
    w = u[:, 0]
    t = e @ w
    p = e.T @ t / (t @ t)
    e = e - np.outer(t, p)
    line("PLSDA_T%d" % a, t)

for orthogonal in range(0, 4):
    # The OPLS of the project layer's reference: the predictive score and
    # the orthogonal ones are X times its W* rows.
    p, wstar, c = loading_series.opls(x, y[:, 0], orthogonal)
    scores = x @ wstar.T
    line("OPLSDA_TP%d" % orthogonal, scores[:, 0])
    if orthogonal == 3:
        for o in range(1, 4):
            line("OPLSDA_TO%d" % o, scores[:, o])

with open(os.path.join(here, "..", "data", "discriminant_template_reference.txt"), "w") as f:
    f.write("\n".join(out) + "\n")
