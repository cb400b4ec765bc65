#!/usr/bin/python3
"""Reference values for the NIPALS PCA and PLS tests.

Makes a small table with a known latent structure (fixed seed), centres and
scales it, and computes with numpy in double precision:
  - PCA loadings and scores from a LAPACK SVD;
  - PLS weights, loadings, Y weights, scores, W* and coefficients from an
    independent NIPALS PLS (two responses and a single response);
  - the cross-validated Q2 of the first two PLS components of the single
    response with the default groups (observation i in group i mod 7).
Writes numeric/tests/data/nipals/*.txt: one matrix per file, a line
"rows columns" and then the rows.
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "nipals")


def save(name, m):
    m = np.atleast_2d(np.asarray(m, dtype=float))
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        f.write("%d %d\n" % m.shape)
        for row in m:
            f.write(" ".join("%.9g" % v for v in row) + "\n")


def centre_scale(m):
    m = m - m.mean(axis=0)
    return m / m.std(axis=0, ddof=1)


def make_data():
    rng = np.random.RandomState(20240517)
    n, k = 30, 8
    latent = rng.normal(size=(n, 3)) * np.array([4.0, 2.0, 1.0])
    mixing = rng.normal(size=(3, k))
    x = latent @ mixing + 0.15 * rng.normal(size=(n, k))
    y = np.column_stack([
        latent @ np.array([1.0, -0.5, 0.3]) + 0.2 * rng.normal(size=n),
        latent @ np.array([-0.2, 0.8, 0.5]) + 0.2 * rng.normal(size=n),
    ])
    # Round to what a float holds, so that both sides start from the same
    # numbers.
    x = centre_scale(x).astype(np.float32).astype(float)
    y = centre_scale(y).astype(np.float32).astype(float)
    return x, y


def start_column(f):
    ss = (f ** 2).sum(axis=0)
    best, chosen = 0.0, 0
    for j, s in enumerate(ss):
        if s > best * 1.000001:
            best, chosen = s, j
    return f[:, chosen].copy()


def nipals_pls(x, y, components, limit=1000):
    e, f = x.copy(), y.copy()
    W, P, C, T, U = [], [], [], [], []
    for _ in range(components):
        u = start_column(f)
        for _ in range(limit):
            u_old = u
            w = e.T @ u / (u @ u)
            w /= np.linalg.norm(w)
            t = e @ w / (w @ w)
            c = f.T @ t / (t @ t)
            u = f @ c / (c @ c)
            if f.shape[1] < 2 or ((u - u_old) ** 2).sum() / (u @ u) < 1e-14:
                break
        p = e.T @ t / (t @ t)
        e = e - np.outer(t, p)
        f = f - np.outer(t, c)
        W.append(w), P.append(p), C.append(c), T.append(t), U.append(u)
    W, P, C, T, U = map(np.array, (W, P, C, T, U))
    wstar = W.T @ np.linalg.inv(P @ W.T)  # K x A
    b = wstar @ C
    return W, P, C, T, U, wstar.T, b


def pls_cv_q2(x, y, components, groups=7):
    """Q2 and cumulative Q2 of each component of a single-response PLS."""
    n = x.shape[0]
    group = np.array([(i + 1) % groups for i in range(n)])
    e, f = x.copy(), y.copy()
    q2, q2cum, cum = [], [], 0.0
    W, P, C, T, _, _, _ = nipals_pls(x, y, components)
    for a in range(components):
        press = 0.0
        for g in range(groups):
            test = group == g
            train = ~test
            et, ft = e[train], f[train]
            w = et.T @ ft[:, 0]
            w /= np.linalg.norm(w)
            t = et @ w
            c = ft.T @ t / (t @ t)
            tp = e[test] @ w
            press += ((f[test] - np.outer(tp, c)) ** 2).sum()
        ss = (f ** 2).sum()
        q2.append(1 - press / ss)
        cum = 1 - (1 - cum) * min(press / ss, 1.1)
        q2cum.append(cum)
        e = e - np.outer(T[a], P[a])
        f = f - np.outer(T[a], C[a])
    return np.array(q2), np.array(q2cum)


def main():
    os.makedirs(OUT, exist_ok=True)
    x, y = make_data()
    save("x", x)
    save("y", y)

    u, s, vt = np.linalg.svd(x, full_matrices=False)
    save("pca_loadings", vt[:3])
    save("pca_scores", (u[:, :3] * s[:3]).T)

    W, P, C, T, U, wstar, b = nipals_pls(x, y, 3)
    save("pls2_w", W)
    save("pls2_p", P)
    save("pls2_c", C)
    save("pls2_t", T)
    save("pls2_wstar", wstar)
    save("pls2_b", b)

    y1 = y[:, :1]
    W, P, C, T, U, wstar, b = nipals_pls(x, y1, 3)
    save("pls1_w", W)
    save("pls1_p", P)
    save("pls1_c", C)
    save("pls1_wstar", wstar)
    save("pls1_b", b)
    q2, q2cum = pls_cv_q2(x, y1, 2)
    save("pls1_cv_q2", np.vstack([q2, q2cum]))


if __name__ == "__main__":
    main()
