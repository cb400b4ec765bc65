#!/usr/bin/python3
"""Reference loadings and weights of OPLS and O2PLS models, from numpy alone.

The table of seriesmatrix_models.py (15 observations; X = A..D, one response
Y), each column autoscaled (standard deviation with N - 1). The PLS and PCA
loadings of that table are in seriesmatrix_models.txt already.

OPLS, one predictive and two orthogonal components (the textbook filter for
one response): w = X'y / |X'y|; for each orthogonal component, with E the X
left so far, t = E w, p = E't / t't, wo = p - (w'p) w normalised,
to = E wo, po = E'to / to'to, co = y'to / to'to, E -= to po'; then the
predictive component of the filtered E: w = E'y / |E'y|, t = E w,
p = E't / t't, c = y't / t't. Rows: the predictive component first, then the
orthogonal ones in the order they were taken out.

O2PLS, one predictive and one X-side orthogonal component, no Y-side one:
the orthogonal component as above (po from X itself), then with
E = X - to po' and F = y: w the first right singular vector of F'E,
t = E w / w'w, p = E't / t't, c = F't normalised to length 1, u = F c,
and the Y weights shown rotated by the regression of T on U:
c_rot = ((U'U)^-1 U'T)' c.

w* row by row: w*_1 = w_1, w*_a = w_a - sum over j < a of (p_j'w_a) w*_j.
For PLS this is W (P'W)^-1. The OPLS rows are not in the order they were
fitted in (the predictive one comes first but was fitted last), so there
w* is W (P'W)^-1 itself, the weights that give the scores from X: T = X W*.

Writes project/tests/data/loading_series.txt: OPLS_P, OPLS_WSTAR, OPLS_C
(rows: predictive, orthogonal 1, orthogonal 2), O2PLS_P, O2PLS_WSTAR, O2PLS_C.
"""
import numpy as np

from reference_files import autoscale, write_matrices
from seriesmatrix_models import table


def wstar(w, p):
    out = w.copy()
    for a in range(1, w.shape[0]):
        row = w[a].copy()
        for j in range(a):
            row -= (p[j] @ w[a]) * out[j]
        out[a] = row
    return out


def opls(x, y, orthogonal):
    e = x.copy()
    w = x.T @ y
    w /= np.linalg.norm(w)
    wos, pos, cos, tos = [], [], [], []
    for _ in range(orthogonal):
        t = e @ w
        p = e.T @ t / (t @ t)
        wo = p - (w @ p) * w
        wo /= np.linalg.norm(wo)
        to = e @ wo
        po = e.T @ to / (to @ to)
        cos.append(y @ to / (to @ to))
        tos.append(to)
        e = e - np.outer(to, po)
        wos.append(wo)
        pos.append(po)
    w = e.T @ y
    w /= np.linalg.norm(w)
    t = e @ w
    p = e.T @ t / (t @ t)
    c = y @ t / (t @ t)
    W = np.array([w] + wos)
    P = np.array([p] + pos)
    C = np.array([[c]] + [[v] for v in cos])
    wstar_rows = (W.T @ np.linalg.inv(P @ W.T)).T
    t_all = np.array([t] + [x_to for x_to in tos])
    assert np.allclose(x @ wstar_rows.T, t_all.T)
    return P, wstar_rows, C


def o2pls(x, y):
    w = x.T @ y
    w /= np.linalg.norm(w)
    t = x @ w
    f = x - np.outer(t, w)
    wo = t @ f
    wo /= np.linalg.norm(wo)
    to = f @ wo
    po = x.T @ to / (to @ to)
    e = x - np.outer(to, po)
    fy = y.reshape(-1, 1)
    _, _, vt = np.linalg.svd(fy.T @ e, full_matrices=False)
    w = vt[0]
    t = e @ w / (w @ w)
    p = e.T @ t / (t @ t)
    c = fy.T @ t
    c /= np.linalg.norm(c)
    u = fy @ c / (c @ c)
    T, U = t.reshape(-1, 1), u.reshape(-1, 1)
    xlambda = np.linalg.solve(U.T @ U, U.T @ T)
    return p.reshape(1, -1), wstar(w.reshape(1, -1), p.reshape(1, -1)), (xlambda.T @ c.reshape(1, -1))


def main():
    data = table()
    x = autoscale(data[:, 1:])
    y = autoscale(data[:, :1])[:, 0]
    out = {}
    out["OPLS_P"], out["OPLS_WSTAR"], out["OPLS_C"] = opls(x, y, 2)
    out["O2PLS_P"], out["O2PLS_WSTAR"], out["O2PLS_C"] = o2pls(x, y)
    write_matrices("loading_series.txt", out)


if __name__ == "__main__":
    main()
