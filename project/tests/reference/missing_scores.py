#!/usr/bin/python3
"""Scores of new observations with missing values, predicted by the PCA of
USArrests (model/tests/data/usarrests.csv, 50 x 4, autoscaled with the
standard deviation of N - 1; 3 components from the singular value
decomposition), computed with numpy by the rule of the score estimation:

- a row whose fraction of missing values exceeds the PCA prediction's
  tolerance, 0.99999 (every value missing), gets no scores (missing); a row
  above the model's row tolerance (0.5) is only asked about when it is
  read, and kept by the default answer;
- a complete row is projected one component after the other
  (t_a = r'p_a, r -= t_a p_a');
- a row with missing values gets the coefficients of a PLS regression of its
  present values on the loadings: X = P (K x A, the variables as its rows),
  y = the row, missing values missing responses. One response, NIPALS:
  w = X'y / y'y over the present rows, normalised; t = X w;
  c = y't / max(t't over the present rows, t't over all rows / 3);
  p = X't / t't; X -= t p', y -= t c. The components stop at
  min(A, present values), or after one whose c is 2 or more, or once the
  sum of squares of X is at most 1e-5 times that of the row's present
  values; the scores are B = W (P'W)^-1 c over the components fitted.

The rows are the first six states with values removed: none, one
(Assault), two (Murder and UrbanPop), three (all but Rape), two (Assault
and Rape) and all four. For comparison the least-squares projection of the
present values on the loadings (numpy.linalg.lstsq, the minimum-norm
solution where fewer values than components are present) is written too.
It agrees with the rule for the complete row and for the row of a single
present value, and differs for every other row with missing values: the
rule deflates the loadings of all variables, the missing ones included, so
that even one missing value gives other scores than the least-squares
projection on the present loadings, and with fewer present values than
components it stops at that many PLS components where lstsq takes the
minimum-norm solution. These are the rows an estimate by least squares
does not reproduce.

Writes project/tests/data/missing_scores.txt: ROWS (6 x 4, the values, -99
missing), SCORES (3 x 6, -99 where none) and LSTSQ (3 x 6, -99 where none).
Run from this folder: /usr/bin/python3 missing_scores.py
"""
import numpy as np

from reference_files import usarrests, write_matrices

TOLERANCE = 0.99999
MISSING = [[], [1], [0, 2], [0, 1, 2], [1, 3], [0, 1, 2, 3]]


def part_scores(P, x):
    """P: K x A loadings (columns orthonormal), x: K values with NaN."""
    k, a_count = P.shape
    present = ~np.isnan(x)
    n = int(present.sum())
    if n == k:
        r = x.copy()
        t = np.zeros(a_count)
        for a in range(a_count):
            t[a] = r @ P[:, a]
            r = r - t[a] * P[:, a]
        return t
    sx = float(np.sum(x[present] ** 2))
    a_max = min(a_count, n)
    E = P.copy()
    y = x.copy()
    ws, ps, cs = [], [], []
    while len(ws) < a_max:
        s_e = np.sqrt(np.sum(E ** 2))
        uu = np.sum(y[present] ** 2)
        w = E[present].T @ y[present] / uu
        if np.linalg.norm(w) * np.sqrt(uu) / s_e < 1e-6 / np.sqrt(a_count):
            break
        w = w / np.linalg.norm(w)
        t = E @ w
        c = (y[present] @ t[present]) / max(np.sum(t[present] ** 2), np.sum(t ** 2) / 3.0)
        p = E.T @ t / (t @ t)
        E = E - np.outer(t, p)
        y = y - t * c
        ws.append(w)
        ps.append(p)
        cs.append(c)
        if c >= 2.0 or np.sum(E ** 2) <= 1e-5 * sx:
            break
    if not ws:
        return np.zeros(a_count)
    W, Pl, C = np.array(ws).T, np.array(ps).T, np.array(cs)
    return W @ np.linalg.solve(Pl.T @ W, C)


def main():
    data = usarrests()
    mean, sd = data.mean(axis=0), data.std(axis=0, ddof=1)
    z = (data - mean) / sd
    _, _, vt = np.linalg.svd(z, full_matrices=False)
    P = vt[:3].T
    rows = data[:6].copy()
    for i, gone in enumerate(MISSING):
        rows[i, gone] = np.nan
    scores, lsq = [], []
    for row in rows:
        x = (row - mean) / sd
        present = ~np.isnan(x)
        if np.isnan(x).sum() / x.size > TOLERANCE:
            scores.append(np.full(3, -99.0))
            lsq.append(np.full(3, -99.0))
        else:
            scores.append(part_scores(P, x))
            lsq.append(np.linalg.lstsq(P[present], x[present], rcond=None)[0])
    write_matrices("missing_scores.txt", {"ROWS": np.where(np.isnan(rows), -99.0, rows),
                                          "SCORES": np.array(scores).T, "LSTSQ": np.array(lsq).T})


if __name__ == "__main__":
    main()
