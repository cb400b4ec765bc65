#!/usr/bin/python3
"""Reference values for CrossValidationTest.PcaQ2OfTwoComponentsAgreesWithNumpy.

Cross-validates the first two PCA components of a 9 x 5 table with three
groups (observation and variable i in group i mod 3), once complete and once
with cells (4, 3) and (7, 1) missing: each group is left out once as rows (to
fit a loading) and once as columns (to fit a score, scaled by sqrt(K / kept)),
the sub-fits start from the full model's vectors and stop after
int(sqrt(a - 1) + 5) iterations, and the regressions skip missing cells pair
by pair with a denominator of at least a third of the regressor's sum of
squares. Prints Q2, cumulative Q2 and the per-variable values.
"""
import numpy as np

X = np.array([[1.9, 0.9, -1.2, 2.7, 1.5], [1.3, 1.8, -1.3, 1.6, 0.2], [-0.6, -2.0, 0.6, -0.3, 0.6],
              [0.1, 0.2, -0.5, 0.6, 0.3], [-2.4, -0.9, 1.1, -2.9, -1.3], [0.9, 1.2, -0.8, 0.5, -0.5],
              [-0.6, -1.0, 0.4, -0.3, 0.3], [1.1, 0.5, -1.0, 1.6, 0.4], [-1.4, -0.8, 0.4, -2.0, -1.2]])
N, K = X.shape
def reg_cols(E, t, cols):
    # each kept column on t over the rows present in both, floored at a third of t's sum of squares
    p = np.full(E.shape[1], np.nan)
    tp = ~np.isnan(t); allss = (t[tp] ** 2).sum()
    for k in cols:
        m = tp & ~np.isnan(E[:, k])
        if not m.any(): continue
        d = max((t[m] ** 2).sum(), allss / 3)
        p[k] = (E[m, k] * t[m]).sum() / d
    return p
def reg_rows(E, p, cols):
    t = np.full(E.shape[0], np.nan)
    pp = ~np.isnan(p); pp[[k for k in range(E.shape[1]) if k not in cols]] = False
    allss = (p[pp] ** 2).sum()
    for i in range(E.shape[0]):
        m = pp & ~np.isnan(E[i])
        if not m.any(): continue
        d = max((p[m] ** 2).sum(), allss / 3)
        t[i] = (E[i, m] * p[m]).sum() / d
    return t
def normalise(p):
    m = ~np.isnan(p); p = p.copy(); p[m] /= np.sqrt((p[m] ** 2).sum()); return p
def diff(t, told):
    m = ~np.isnan(t) & ~np.isnan(told)
    return ((t[m] - told[m]) ** 2).sum() / (t[m] ** 2).sum()
def iterate(E, t, limit, cols):
    r = 0
    while True:
        told = t.copy()
        p = normalise(reg_cols(E, t, cols))
        t = reg_rows(E, p, cols)
        d = diff(t, told); r += 1
        if not (d > 1e-10 and r < limit): break
    return p, t
def cv(E, a, G, q2cum, q2varcum):
    allc = list(range(K))
    start = np.nan_to_num(E[:, np.nanargmax(np.nanvar(E, 0))])
    p_full, t_full = iterate(E, start, 100000, allc)
    p_full, t_full = iterate(E, t_full, 100000, allc)
    L = int(np.sqrt(a - 1) + 5 + 0.00001)
    og = np.array([i % G for i in range(1, N + 1)]); vg = np.array([i % G for i in range(1, K + 1)])
    P = np.zeros((G, K)); T = np.zeros((G, N))
    for g in range(G):
        Eg = E[og != g]
        pg, _ = iterate(Eg, reg_rows(Eg, p_full, allc), L, allc)
        if np.nansum(pg * p_full) < 0: pg = -pg
        P[g] = pg
        cols = [k for k in allc if vg[k] != g]
        _, tg = iterate(E, t_full.copy(), L, cols)
        s = np.sqrt(K / len(cols))
        if np.nansum(tg * t_full) < 0: s = -s
        T[g] = s * tg
    pred = np.array([[T[vg[i], j] * P[og[j], i] for i in range(K)] for j in range(N)])
    R = E - pred
    SS = np.nansum(E ** 2, 0); PRESS = np.nansum(R ** 2, 0)
    q2var = (SS - PRESS) / SS
    q2varcum = 1 - (1 - q2varcum) * np.minimum(PRESS / SS, 1.1)
    q2 = (SS.sum() - PRESS.sum()) / SS.sum()
    q2cum = 1 - (1 - q2cum) * min(PRESS.sum() / SS.sum(), 1.1)
    return q2, q2cum, q2var, q2varcum, p_full, t_full
np.set_printoptions(precision=6)
for miss in [False, True]:
    E = X.copy()
    if miss: E[3, 2] = np.nan; E[6, 0] = np.nan
    q2, q2c, q2v, q2vc, p, t = cv(E, 1, 3, 0.0, np.zeros(K))
    print(miss, "first %.6f %.6f" % (q2, q2c), q2v)
    E1 = E - np.outer(t, p)
    r = cv(E1, 2, 3, q2c, q2vc)
    print(miss, "second %.6f %.6f" % (r[0], r[1]), r[2], r[3])
