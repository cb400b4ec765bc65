#!/usr/bin/python3
"""Reference numbers for the OPLS tests, computed independently with numpy.

Single-response OPLS with one predictive and k orthogonal components fits
the same Y as PLS with 1 + k components, and its cross-validated
predictions are those of PLS too; so the references are a plain NIPALS PLS1
(fitted y, weights, loadings, cross-validated Q2) and the textbook OPLS
filter (orthogonal weights and scores).

Writes ../data/opls/single_y.txt: blocks "name rows columns" followed by
the rows.
"""
import os
import numpy as np

rng = np.random.default_rng(20240611)
n, K = 24, 7
latent = rng.normal(size=(n, 3))
X = latent @ rng.normal(size=(3, K)) + 0.3 * rng.normal(size=(n, K))
y = latent[:, 0] * 1.5 + 0.8 * latent[:, 2] + 0.2 * rng.normal(size=n)
X -= X.mean(axis=0)
y -= y.mean()
X = X.astype(np.float32).astype(np.float64)
y = y.astype(np.float32).astype(np.float64)


def pls1(X, y, A):
    E, f = X.copy(), y.copy()
    W, P, C, T = [], [], [], []
    for _ in range(A):
        w = E.T @ f
        w /= np.linalg.norm(w)
        t = E @ w
        p = E.T @ t / (t @ t)
        c = f @ t / (t @ t)
        E -= np.outer(t, p)
        f -= c * t
        W.append(w); P.append(p); C.append(c); T.append(t)
    return np.array(W), np.array(P), np.array(C), np.array(T)


def fitted(X, y, A):
    W, P, C, T = pls1(X, y, A)
    return T.T @ C


def coefficients(X, y, A):
    W, P, C, T = pls1(X, y, A)
    return W.T @ np.linalg.solve(P @ W.T, C)


def opls_orthogonal(X, y, k):
    E = X.copy()
    w = E.T @ y
    w /= np.linalg.norm(w)
    Wo, To = [], []
    for _ in range(k):
        t = E @ w
        p = E.T @ t / (t @ t)
        wo = p - (w @ p) / (w @ w) * w
        wo /= np.linalg.norm(wo)
        to = E @ wo
        po = E.T @ to / (to @ to)
        E -= np.outer(to, po)
        Wo.append(wo); To.append(to)
    return np.array(Wo), np.array(To)


def q2(X, y, A, R):
    groups = np.array([(i + 1) % R for i in range(len(y))])
    press = 0.0
    for g in range(R):
        train = groups != g
        B = coefficients(X[train], y[train], A)
        press += np.sum((y[~train] - X[~train] @ B) ** 2)
    return 1.0 - press / np.sum(y ** 2)


blocks = {
    "X": X,
    "y": y.reshape(-1, 1),
    "pls_fitted": np.array([fitted(X, y, A) for A in range(1, 5)]),
    "pls_w1": pls1(X, y, 1)[0],
    "pls_p1": pls1(X, y, 1)[1],
}
Wo, To = opls_orthogonal(X, y, 3)
blocks["opls_Wo"] = Wo
blocks["opls_To"] = To
blocks["q2_groups7"] = np.array([[q2(X, y, A, 7) for A in range(1, 5)]])

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "opls", "single_y.txt")
with open(out, "w") as f:
    for name, m in blocks.items():
        m = np.atleast_2d(m)
        f.write(f"{name} {m.shape[0]} {m.shape[1]}\n")
        for row in m:
            f.write(" ".join(f"{v:.9g}" for v in row) + "\n")
