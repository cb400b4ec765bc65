#!/usr/bin/python3
"""Reference values for ScoreEstimationTest.ObservationWithGapsGetsTheCoefficientsOfAPlsOnTheLoadingsAsNumpyDoes.

Scores an observation with gaps on three loadings by a single-response PLS of
its values on the loadings (variables as rows, the gaps as missing
responses), stopping after a Y weight of 2 or more, and prints W* C'.
"""
import numpy as np
Q, _ = np.linalg.qr(np.array([[1.0, 0.2, -0.5], [0.8, -1.0, 0.3], [-0.4, 0.6, 1.1], [1.2, 0.9, 0.2], [0.3, -0.7, -0.9], [-1.0, 0.4, 0.6]]))
Pprim = np.round(Q.T, 4)            # loadings as the test writes them (4 decimals, near orthonormal)
P = Pprim.T                          # K x A
K, A = P.shape
x = np.round(P @ np.array([0.4, -0.3, 0.2]) + 0.05 * np.array([1, -1, 0.5, 0.2, -0.8, 0.6]), 3)
x[[1, 4]] = np.nan
def estimate(P, x):
    E = P.copy(); f = x.copy(); pres = ~np.isnan(f)
    sx = (f[pres] ** 2).sum(); amax = min(A, pres.sum())
    W = []; Pl = []; C = []
    while len(W) < amax:
        u = f.copy(); m = ~np.isnan(u)
        w = E[m].T @ u[m] / (u[m] @ u[m])
        w /= np.linalg.norm(w)
        t = E @ w
        c = (f[m] * t[m]).sum() / max((t[m] ** 2).sum(), (t ** 2).sum() / 3)
        p = E.T @ t / (t @ t)
        E = E - np.outer(t, p); f = f - t * c
        W.append(w); Pl.append(p); C.append(c)
        print("component", len(W), "c", c, "ssE", (E ** 2).sum())
        if c >= 2: break
        if (E ** 2).sum() <= 0.00001 * sx: break
    W = np.array(W); Pl = np.array(Pl)
    Ws = W.copy()
    for a in range(1, len(W)):
        for j in range(a):
            Ws[a] = Ws[a] - (Pl[j] @ W[a]) * Ws[j]
    return Ws.T @ np.array(C)
print("Pprim", repr(Pprim.tolist()))
print("x", repr(x.tolist()))
b = estimate(P, x)
print("scores", repr(b.tolist()))
m = ~np.isnan(x)
print("lstsq", np.linalg.lstsq(P[m], x[m], rcond=None)[0])
x10 = np.round(x * 10, 2)
print("x10", x10.tolist())
print("scores10", repr(estimate(P, x10).tolist()))
