#!/usr/bin/python3
"""Reference values for ScoreEstimationTest.MissingCellsAreTheReconstructionOfTheComponentsThatPassAsNumpyFindsThem.

Fills the missing X cells of a 9 x 4 table against one response: PLS
components are fitted while their cross-validated Q2 (7 groups) is above
0.05 and they explain at least 1 % more of y (or 3 % of a column); the cells
become t p' summed over the components that passed.
"""
import numpy as np
X = np.array([[2.0, 1.1, -0.7, 0.4], [1.2, -0.3, 0.9, 1.5], [-0.8, 1.9, -1.2, 0.2], [0.5, -1.4, 1.6, -0.9],
              [-1.7, 0.6, -0.3, -1.8], [0.9, 0.8, 0.4, 1.1], [-0.4, -1.6, 0.7, -0.6], [1.3, 0.2, -1.5, 0.8],
              [-0.6, 0.9, 1.0, -0.3]])
y = np.array([1.0, 0.6, -0.9, 0.4, -1.2, 0.7, -0.2, 0.1, 0.3])
X[1, 2] = np.nan; X[6, 0] = np.nan; X[6, 3] = np.nan
def rows_on(M, v):
    out = np.full(M.shape[0], np.nan); vp = ~np.isnan(v); alls = (v[vp] ** 2).sum()
    for i in range(M.shape[0]):
        m = vp & ~np.isnan(M[i])
        if m.any(): out[i] = (M[i, m] * v[m]).sum() / max((v[m] ** 2).sum(), alls / 3)
    return out
def cols_on(M, t): return rows_on(M.T, t)
def fit(E, f):
    w = cols_on(E, f); w /= np.sqrt(np.nansum(w ** 2))
    t = rows_on(E, w); c = cols_on(f.reshape(-1, 1), t)[0]; p = cols_on(E, t)
    return w, t, c, p
def cv(E, f, G):
    N, K = E.shape
    og = np.array([i % G for i in range(1, N + 1)])
    res = f.copy()
    for g in range(G):
        tr = og != g
        w, t, c, p = fit(E[tr], f[tr])
        te = np.where(~tr)[0]
        for i in te:
            if np.isnan(E[i]).sum() > K - 1: continue
            ti = rows_on(E[i:i + 1], w)[0]
            res[i] = f[i] - ti * c
    return 1 - (res ** 2).sum() / (f ** 2).sum()
def estimate(X, y):
    N, K = X.shape
    s = (y ** 2).sum(); prev = s
    E = X.copy(); f = y.copy(); T = []; P = []
    comps = 0
    while True:
        w, t, c, p = fit(E, f); comps += 1
        q = cv(E, f, min(7, N))
        print("component", comps, "Q2", q)
        if q <= (0.05 if N <= 100 else 0.0): break
        E = E - np.outer(t, p); f = f - t * c; T.append(t); P.append(p)
        now = (f ** 2).sum()
        gaining = (prev - now) / s > 0.03
        print("  gain", (prev - now) / s)
        if (prev - now) / s < 0.01 and not gaining: break
        prev = now
    used = comps - 1
    out = X.copy()
    for j, i in zip(*np.where(np.isnan(X))):
        out[j, i] = sum(T[a][j] * P[a][i] for a in range(used) if not np.isnan(T[a][j]) and not np.isnan(P[a][i]))
    print("used", used)
    return out
np.set_printoptions(precision=6, suppress=True)
Xf = estimate(X, y)
for j, i in zip(*np.where(np.isnan(X))): print(j + 1, i + 1, "%.6f" % Xf[j, i])
