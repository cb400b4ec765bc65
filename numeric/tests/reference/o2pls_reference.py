#!/usr/bin/python3
"""Reference numbers for the O2PLS tests, computed independently with numpy.

The first loading of a cross-product is taken from numpy's SVD (the first
right singular vector) instead of an iteration; regressions are plain least
squares on one regressor. Writes tables "rows columns" + rows into
numeric/tests/data/o2pls/.
"""
import os
import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "o2pls")


def save(name, m):
    m = np.atleast_2d(np.asarray(m, dtype=float))
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        f.write("%d %d\n" % m.shape)
        for row in m:
            f.write(" ".join("%.9g" % v for v in row) + "\n")


def first_loading(D):
    _, _, vt = np.linalg.svd(D, full_matrices=False)
    return vt[0]


def rows_on(M, v):  # element i: M(i,:) v / v'v
    return M @ v / (v @ v)


def cols_on(M, v):  # element j: M(:,j)' v / v'v
    return M.T @ v / (v @ v)


def orthogonal(M1, M2, scores, loadings, A):
    f0 = M1 - sum((np.outer(t, p) for t, p in zip(scores, loadings)), np.zeros_like(M1))
    f = f0.copy()
    G = []
    for _ in range(A):
        w = first_loading(M2.T @ f)
        t = rows_on(f, w)
        f = f - np.outer(t, w)
        G.append(t)
    wo = first_loading(np.array(G) @ f)
    to = rows_on(f, wo)
    po = cols_on(f0, to)
    return to, wo, po


def o2pls(X, Y, A, aX, aY, Apred=None):
    if Apred is None:
        Apred = A
    To, Wo, Po, Uo, Co, Qo = [], [], [], [], [], []
    for _ in range(aX):
        to, wo, po = orthogonal(X, Y, To, Po, A)
        To.append(to); Wo.append(wo); Po.append(po)
    for _ in range(aY):
        uo, co, qo = orthogonal(Y, X, Uo, Qo, A)
        Uo.append(uo); Co.append(co); Qo.append(qo)
    E = X - sum((np.outer(t, p) for t, p in zip(To, Po)), np.zeros_like(X))
    F = Y - sum((np.outer(u, q) for u, q in zip(Uo, Qo)), np.zeros_like(Y))
    T, U, P, W, C, Q = [], [], [], [], [], []
    for a in range(Apred):
        w = first_loading(F.T @ E)
        t = rows_on(E, w)
        p = cols_on(E, t)
        c = cols_on(F, t)
        c = c / np.linalg.norm(c)
        u = rows_on(F, c)
        q = cols_on(F, u)
        T.append(t); U.append(u); P.append(p); W.append(w); C.append(c); Q.append(q)
        E = E - np.outer(t, p)
        F = F - np.outer(u, q)
    def block(rows, width):
        return np.array(rows).reshape(len(rows), width)
    n, K, M = X.shape[0], X.shape[1], Y.shape[1]
    m = dict(T=np.array(T), U=np.array(U), P=np.array(P), W=np.array(W), C=np.array(C), Q=np.array(Q),
             To=block(To, n), Wo=block(Wo, K), Po=block(Po, K), Uo=block(Uo, n), Co=block(Co, M), Qo=block(Qo, M))
    Tn, Un = m["T"].T, m["U"].T
    m["Lambda"] = np.linalg.solve(Tn.T @ Tn, Tn.T @ Un)
    m["XLambda"] = np.linalg.solve(Un.T @ Un, Un.T @ Tn)
    m["S"] = block([cols_on(Y, to) for to in m["To"]], M)
    m["R"] = block([cols_on(X, uo) for uo in m["Uo"]], K)
    return m


def predict(Xn, P, W, Q, Wo, Po, S, Lam):
    Xn = Xn.copy()
    pred = np.zeros((Xn.shape[0], Q.shape[1] if Q.size else S.shape[1]))
    To = []
    for i in range(Po.shape[0]):
        Z = Xn.copy()
        for k in range(P.shape[0]):
            t = rows_on(Z, W[k])
            Z = Z - np.outer(t, W[k])
        to = rows_on(Z, Wo[i])
        To.append(to)
        Xn = Xn - np.outer(to, Po[i])
        pred += np.outer(to, S[i])
    T = []
    for j in range(P.shape[0]):
        t = rows_on(Xn, W[j])
        T.append(t)
        Xn = Xn - np.outer(t, P[j])
    if T:
        pred += np.array(T).T @ Lam @ Q
    return pred, np.array(T), np.array(To)


def wstar(W, P):
    return (W.T @ np.linalg.inv(P @ W.T)).T


def coefficients(m):
    ws = wstar(m["W"], m["P"])
    joint = ws.T @ m["Lambda"] @ m["Q"]
    B = joint.copy()
    if m["Wo"].shape[0]:
        wos = wstar(m["Wo"], m["Po"])
        B += wos.T @ m["S"] - wos.T @ (m["Po"] @ joint)
    return B


def groups_default(n, G):
    return np.array([i % G for i in range(1, n + 1)])


def estimator(X, Y, groups, components):
    D = Y.T @ X
    absD = np.abs(D).sum()
    ssX, ssY = (X ** 2).sum(), (Y ** 2).sum()
    G = groups.max()
    st = []
    for g in range(G + 1):
        te, tr = groups == g, groups != g
        st.append(dict(Xr=X[tr].copy(), Xt=X[te].copy(), Yr=Y[tr].copy(), Yt=Y[te].copy(), tt=[], ut=[], c=[], w=[]))
    Q2, Q2X, Q2Y = [], [], []
    for k in range(components):
        px = py = 0.0
        est = np.zeros_like(D)
        for s in st:
            w = first_loading(s["Yr"].T @ s["Xr"])
            tr = rows_on(s["Xr"], w)
            c = cols_on(s["Yr"], tr); c /= np.linalg.norm(c)
            tt = rows_on(s["Xt"], w); ur = rows_on(s["Yr"], c); ut = rows_on(s["Yt"], c)
            s["tt"].append(tt); s["ut"].append(ut); s["c"].append(c); s["w"].append(w)
            s["Xt"] = s["Xt"] - np.outer(tt, w); px += (s["Xt"] ** 2).sum()
            s["Yt"] = s["Yt"] - np.outer(ut, c); py += (s["Yt"] ** 2).sum()
            s["Xr"] = s["Xr"] - np.outer(tr, w); s["Yr"] = s["Yr"] - np.outer(ur, c)
            for i in range(len(s["c"])):
                for j in range(len(s["w"])):
                    est += (s["ut"][i] @ s["tt"][j]) * np.outer(s["c"][i], s["w"][j])
        Q2.append(1 - np.abs(D - est).sum() / absD)
        Q2X.append(1 - px / ssX)
        Q2Y.append(1 - py / ssY)
    x, y = X.copy(), Y.copy()
    R2, R2X, R2Y = [], [], []
    est = np.zeros_like(D)
    for j in range(components):
        Z = y.T @ x
        w = first_loading(Z)
        t = rows_on(x, w)
        c = cols_on(y, t); c /= np.linalg.norm(c)
        u = rows_on(y, c)
        x = x - np.outer(t, w); y = y - np.outer(u, c)
        est += (u @ t) * np.outer(c, w)
        R2.append(1 - np.abs(D - est).sum() / absD)
        R2Y.append(1 - (y ** 2).sum() / ssY)
        R2X.append(1 - (x ** 2).sum() / ssX)
    return np.array([Q2, Q2X, Q2Y]), np.array([R2, R2X, R2Y])


def cv_q2cum(X, Y, groups, A, aX, aY):
    """Cumulative Q2 of Y (overall and per variable) for fixed numbers."""
    G = groups.max()
    rows, total = [], []
    ssj = (Y ** 2).sum(axis=0)
    for a in range(1, A + 1):
        press = np.zeros(Y.shape[1])
        for g in range(G + 1):
            te, tr = groups == g, groups != g
            m = o2pls(X[tr], Y[tr], A, aX, aY, Apred=a)
            pred, _, _ = predict(X[te], m["P"], m["W"], m["Q"], m["Wo"], m["Po"], m["S"], m["Lambda"])
            press += ((pred - Y[te]) ** 2).sum(axis=0)
        total.append(1 - press.sum() / ssj.sum())
        rows.append((ssj - press) / ssj)
    return np.array(total), np.array(rows)


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = np.random.default_rng(20240521)
    n = 24
    # Two joint directions, one X-only and one Y-only structure, small noise.
    tj = rng.normal(size=(n, 2))
    tox = rng.normal(size=n)
    uoy = rng.normal(size=n)
    X = tj @ rng.normal(size=(2, 7)) + 1.5 * np.outer(tox, rng.normal(size=7)) + 0.05 * rng.normal(size=(n, 7))
    Y = tj @ rng.normal(size=(2, 4)) + 1.2 * np.outer(uoy, rng.normal(size=4)) + 0.05 * rng.normal(size=(n, 4))
    X -= X.mean(axis=0)
    Y -= Y.mean(axis=0)
    X, Y = X.astype(np.float32).astype(float), Y.astype(np.float32).astype(float)
    save("x", X)
    save("y", Y)

    m = o2pls(X, Y, 2, 1, 1)
    for k in ("T", "U", "P", "W", "C", "Q", "To", "Wo", "Po", "Uo", "Co", "Qo", "S", "R"):
        save("fit211_" + k.lower(), m[k])
    B = coefficients(m)
    save("fit211_b", B)
    pred, T, To = predict(X, m["P"], m["W"], m["Q"], m["Wo"], m["Po"], m["S"], m["Lambda"])
    save("fit211_ypred", pred)
    xpred, _, _ = predict(Y, m["Q"], m["C"], m["P"], m["Co"], m["Qo"], m["R"], m["XLambda"])
    save("fit211_xpred", xpred)

    m1 = o2pls(X, Y, 1, 0, 0)
    save("fit100_w", m1["W"])
    save("fit100_b", coefficients(m1))

    groups = groups_default(n, 7)
    q, r = estimator(X, Y, groups, 3)
    save("estimator3_q", q)
    save("estimator3_r", r)

    total, per = cv_q2cum(X, Y, groups, 2, 1, 1)
    save("cv211_q2cum", total)
    save("cv211_q2yvarcum", per)

    # Two Y-orthogonal X components that each explain about 3 % of Y
    # (0.0291 and 0.0326 with one joint component): together more than 5 %.
    rng = np.random.default_rng(3)
    n = 30
    tj = rng.normal(size=(n, 1)); o1 = rng.normal(size=n); o2 = rng.normal(size=n)
    a = rng.normal(size=(1, 6)); v1 = rng.normal(size=6); v2 = rng.normal(size=6)
    b = rng.normal(size=(1, 3)); w1 = rng.normal(size=3); w2 = rng.normal(size=3)
    Xs = 3 * tj @ a + 3 * np.outer(o1, v1) + 2 * np.outer(o2, v2) + 0.02 * rng.normal(size=(n, 6))
    Ys = 3 * tj @ b + 0.9 * np.outer(o1, w1) + 0.9 * np.outer(o2, w2) + 0.02 * rng.normal(size=(n, 3))
    Xs = (Xs - Xs.mean(axis=0)).astype(np.float32).astype(float)
    Ys = (Ys - Ys.mean(axis=0)).astype(np.float32).astype(float)
    m = o2pls(Xs, Ys, 1, 2, 0)
    shares = [(s @ s) * (t @ t) / (Ys ** 2).sum() for s, t in zip(m["S"], m["To"])]
    save("shares_x", Xs)
    save("shares_y", Ys)
    save("shares_explained", shares)


if __name__ == "__main__":
    main()
