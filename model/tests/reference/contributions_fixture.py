#!/usr/bin/python3
"""Reference numbers for ContributionsTest: the weighted contributions of the
hand-made fixture source (seven observations, three X terms, three
components), computed straight from the definitions.

  variable scale  s_i = sqrt(SSX_i / (N - 1)), SSX about the column means
  norm(v)         v * sqrt(n / sum(v^2))
  W("p", c)       |norm(p_c)| / s,   W("RXCum", a) = norm(sqrt(R2VXCum(a, i))) / s
  l_c             (tref_c - tobs_c) / sigma_c
  multi-p         (xobs - xref) * sqrt(sum_c (W(p, c) * l_c)^2 / sum_c l_c^2)
  single weight   (xobs - xref) * W(type, a)

Prints the numbers the test holds. Run: /usr/bin/python3 contributions_fixture.py
"""
import numpy as np

X0 = np.array([[1, 2, 3], [2, 4, 1], [3, 6, 0], [4, 8, 2], [-1, 0, 1], [-2, -2, 5], [-7, -18, 0]], float)
E = np.array([[0.1, 0.2, -0.3], [0.0, np.nan, 0.5], [0.2, 0.1, 0.1], [-0.1, 0.3, 0.0],
              [0.4, -0.2, 0.2], [0.0, 0.1, -0.1], [-0.6, -0.5, -0.4]])
P = np.array([[0.6, 0.8, 0.0], [0.0, 0.0, 0.0], [1.0, 2.0, 2.0]])
T = np.array([[1, 2, 3, 4, -1, -2, -7], [0.5, 0.1, 0, 0, 0, 0, -0.6], [1, 1, 1, 1, 1, 1, -6]], float)
sigma = np.sqrt([4.0, 1.0, 9.0])
N = 7
s = np.sqrt(((X0 - X0.mean(axis=0)) ** 2).sum(axis=0) / (N - 1))


def norm(v):
    return v * np.sqrt(len(v) / (v ** 2).sum())


obs = [0, 1]        # observations 1 and 2
ref = [4, 5, 6]     # observations 5, 6 and 7
components = [0, 2]  # components 1 and 3
xobs = X0[obs].mean(axis=0)
xref = X0[ref].mean(axis=0)
acc = np.zeros(3)
S = 0.0
for c in components:
    l = (T[c, ref].mean() - T[c, obs].mean()) / sigma[c]
    u = np.abs(norm(P[c])) / s
    acc += (u * l) ** 2
    S += l * l
multi_p = (xobs - xref) * np.sqrt(acc / S)

rxcum = norm(np.sqrt(np.array([0.1 * 1 + 0.05 * i for i in (1, 2, 3)]))) / s
dmodx_rxcum = E[[0, 2]].mean(axis=0) * rxcum        # observations 1 and 3, component 1
single_p3 = (xobs - xref) * np.abs(norm(P[2])) / s  # component 3

for name, v in (("multi-p", multi_p), ("DModX RXCum", dmodx_rxcum), ("single weight p, component 3", single_p3)):
    print(name, " ".join("%.9g" % x for x in v))
