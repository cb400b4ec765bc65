#!/usr/bin/python3
"""Reference values for YOrthogonalPlsTest.TwoComponentsAgreeWithNumpy.

Two orthogonal components of an 8 x 4 table against one response: each starts
from the first principal loading of the residuals, makes the scores
orthogonal to y, takes the coefficients of an inner PLS of (m + 1) / 2
components as the next weight, and stops at a relative weight change below
1e-7; prints the residuals after each component.
"""
import numpy as np
X = np.array([[2.0, 1.1, -0.7, 0.4], [1.2, -0.3, 0.9, 1.5], [-0.8, 1.9, -1.2, 0.2], [0.5, -1.4, 1.6, -0.9],
              [-1.7, 0.6, -0.3, -1.8], [0.9, 0.8, 0.4, 1.1], [-0.4, -1.6, 0.7, -0.6], [1.3, 0.2, -1.5, 0.8]])
y = np.array([1.0, 0.6, -0.9, 0.4, -1.2, 0.7, -0.2, 0.1])
N, K = X.shape
def inner_pls_b(E, f, cap):
    m = min(K, N)
    limit = min(cap, (3 * m + 3) // 4) if cap > 0 else (m + 1) // 2
    limit = min(limit, 25)
    floor = 0.0001 * (E ** 2).sum()
    E = E.copy(); f = f.copy(); W = []; P = []; C = []
    while len(W) < limit and (E ** 2).sum() >= floor:
        w = E.T @ f / (f @ f); w /= np.linalg.norm(w)
        t = E @ w; c = f @ t / (t @ t); p = E.T @ t / (t @ t)
        E = E - np.outer(t, p); f = f - t * c
        W.append(w); P.append(p); C.append(c)
    W = np.array(W); P = np.array(P); Ws = W.copy()
    for a in range(1, len(W)):
        for j in range(a): Ws[a] -= (P[j] @ W[a]) * Ws[j]
    return Ws.T @ np.array(C)
def orth(v, Ty):
    return v - Ty @ np.linalg.solve(Ty.T @ Ty, Ty.T @ v)
def component(E, Ty, limit, cap):
    w = np.linalg.svd(E, full_matrices=False)[2][0]
    i = 0
    while True:
        wold = w.copy()
        t = orth(E @ w / (w @ w), Ty)
        w = inner_pls_b(E, t, cap); w /= np.linalg.norm(w)
        d = ((w - wold) ** 2).sum() / (w @ w)
        h = -1 if d < 1e-30 else 10 * (np.log10(d) + 7)
        i += 1
        if not (h > 0 and i < limit): break
    t = E @ w; p = E.T @ t / (t @ t)
    print("iterations", i)
    return E - np.outer(t, p), t, w
Ty = y.reshape(-1, 1)
E1, t1, w1 = component(X, Ty, 200, -1)
E2, t2, w2 = component(E1, Ty, 200, -1)
def angle(v):
    vp = orth(v, Ty); c = (v @ vp) / np.sqrt((v @ v) * (vp @ vp)); return 90 - np.degrees(np.arccos(np.clip(c, -1, 1)))
np.set_printoptions(precision=6, suppress=True)
print("E1", E1); print("E2", E2); print("w1", w1, "angle1", angle(t1), "angle2", angle(t2))
print("ssE", (X**2).sum(), (E1**2).sum(), (E2**2).sum())
print("angle of column 1 %.6f" % angle(X[:, 0]), "column 2 %.6f" % angle(X[:, 1]))
