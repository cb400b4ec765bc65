#!/usr/bin/python3
"""Reference misclassification counts of a PLS-DA model of iris and the
CV-ANOVA tables of a PLS model and of that PLS-DA model, from numpy and scipy.

iris (project/tests/data/iris.csv, written by R: write.csv(iris, ...,
row.names = FALSE)): X the four measurements, Y one 0/1 dummy per species in
the order setosa, versicolor, virginica. Every column centred and scaled to
unit variance (standard deviation with N - 1); the three dummies share one
variance, so their scaling does not change the PLS weights. Two PLS
components, each with w the dominant eigenvector of X'YY'X (where NIPALS
converges), t = X w, p = X't / t't, c = Y't / t't, then X -= t p', Y -= t c'.
The predicted dummies are T C' brought back to 0/1 units.

Counting, for each observation with true class row r (its species): the
classes whose predicted dummy is strictly above the threshold; none ->
the no-class cell; without all combinations the largest (first on a tie);
with all combinations the exact set, the sets ordered by size and then
lexicographically (itertools.combinations). Rows: members, then the cells.

Cross-validation (both models): observation k (from 1) is left out in round
k % R (R = 7 rounds for iris) or in its listed group (the PLS table of
cvgroups_pls_q2.txt, 4 groups). For each component, each round fits one
component on the other observations of the whole model's residuals
(PLS2: w the dominant eigenvector of E'FF'E over the round's rows, c =
F't / t't) and deflates the left-out Y with it; the left-out X is deflated
with the whole model's w and p. The CV errors after A components in the
workset's space, Y0 the scaled Y.

CV-ANOVA: SS as sums of squares around 0, R from D = A components (2 per
component while the count stays below N / 3, 1 after), DFtot = N - 1,
DFreg = R, DFres = DFtot - DFreg; for the PLS-DA the SS over the first two
dummies and the DF times K - 1 = 2; MS = SS / DF, F = MSreg / MSres,
p = scipy.stats.f.sf(F, DFreg, DFres), SD = sqrt(MS).

Writes project/tests/data/seriesmatrix_classification.txt ("NAME rows
columns" and the values row by row).
"""
import csv
import itertools
import os

import numpy as np
from scipy import stats

here = os.path.dirname(os.path.abspath(__file__))
data_dir = os.path.join(here, "..", "data")

species = ["setosa", "versicolor", "virginica"]
rows = []
with open(os.path.join(data_dir, "iris.csv")) as f:
    for rec in csv.DictReader(f):
        rows.append([float(rec[k]) for k in ("Sepal.Length", "Sepal.Width", "Petal.Length", "Petal.Width")] +
                    [species.index(rec["Species"]) + 1])
iris = np.array(rows)
X0 = iris[:, :4].astype(np.float32).astype(float)
cls = iris[:, 4].astype(int)
Y0 = np.zeros((len(cls), 3))
Y0[np.arange(len(cls)), cls - 1] = 1.0


def autoscale(m):
    mean, sd = m.mean(axis=0), m.std(axis=0, ddof=1)
    return (m - mean) / sd, mean, sd


def weight(E, F):
    M = E.T @ F @ F.T @ E
    vals, vecs = np.linalg.eigh(M)
    w = vecs[:, -1]
    # Sign as NIPALS from the largest Y column gives it: t along F.
    if (F.T @ (E @ w)).sum() < 0:
        w = -w
    return w / np.linalg.norm(w)


def pls(X, Y, A, groups, R):
    """Fitted predictions (scaled) and CV errors after A components."""
    E, F = X.copy(), Y.copy()
    T, C = [], []
    cvY = Y.copy()  # left-out residual Y, deflated round by round
    cvX = X.copy()
    for a in range(A):
        for g in range(R):
            test, train = groups == g, groups != g
            if not test.any():
                continue
            w = weight(E[train], F[train])
            t = E[train] @ w
            c = F[train].T @ t / (t @ t)
            cvY[test] -= np.outer(cvX[test] @ w, c)
        w = weight(E, F)
        t = E @ w
        p = E.T @ t / (t @ t)
        c = F.T @ t / (t @ t)
        cvX = cvX - np.outer(cvX @ w, p)
        E = E - np.outer(t, p)
        F = F - np.outer(t, c)
        T.append(t)
        C.append(c)
    return np.column_stack(T) @ np.column_stack(C).T, cvY


def anova(ss_tot, ss_res, df_tot, df_reg):
    df_res = df_tot - df_reg
    ss_reg = max(0.0, ss_tot - ss_res)
    ss = [ss_tot, ss_reg, ss_res]
    df = [df_tot, df_reg, df_res]
    ms = [s / d for s, d in zip(ss, df)]
    F = ms[1] / ms[2]
    p = stats.f.sf(F, df_reg, df_res)
    table = np.full((6, 3), -99.0)
    table[0], table[1], table[2], table[5] = ss, df, ms, np.sqrt(ms)
    table[3, 1], table[4, 1] = F, p
    return table


def regression_df(n, d):
    two, one = 0, d
    while one > 0 and two < n // 3:
        two += 2
        one -= 1
    return two + one


def count(pred, true_row, K, threshold, combos):
    sets = [s for size in range(1, K + 1) for s in itertools.combinations(range(1, K + 1), size)]
    width = (2 ** K) if combos else K + 1
    counts = np.zeros((K + 1, width + 1), dtype=int)
    for i in range(pred.shape[0]):
        r = true_row[i]
        counts[r - 1, 0] += 1
        passing = [j + 1 for j in range(K) if pred[i, j] > threshold]
        if not passing:
            cell = K + 1
        elif not combos:
            best = max(passing, key=lambda j: (pred[i, j - 1], -j))
            cell = best
        else:
            rank = sets.index(tuple(passing))
            cell = rank + 1 if rank < K else rank + 2
        counts[r - 1, cell] += 1
    return counts


out = []


def line(name, m):
    m = np.atleast_2d(m)
    out.append("%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join("%.10g" % v for v in m.ravel())))


# ---- PLS-DA of iris
X, _, _ = autoscale(X0)
Y, ymean, ysd = autoscale(Y0)
N = len(cls)
R = 7
groups = np.array([k % R for k in range(1, N + 1)])
fitted, cv = pls(X, Y, 2, groups, R)
ypred = fitted * ysd + ymean
line("DA_YPRED", ypred)
line("DA_GROUPS", [groups])
line("DA_NOCOMB_0", count(ypred, cls, 3, 0.0, False))
line("DA_COMB_065", count(ypred, cls, 3, 0.65, True))
line("DA_COMB_030", count(ypred, cls, 3, 0.30, True))
line("DA_NOCOMB_050", count(ypred, cls, 3, 0.50, False))
Yss = (Y ** 2).sum(axis=0)
cvss = (cv ** 2).sum(axis=0)
line("DA_ANOVA", anova(Yss[:2].sum(), cvss[:2].sum(), 2 * (N - 1), 2 * regression_df(N, 2)))

# ---- PLS of the cross-validation table, its 4 listed groups
tables = {}
with open(os.path.join(data_dir, "cvgroups_pls_q2.txt")) as f:
    for text in f:
        parts = text.split()
        tables[parts[0]] = np.array([float(v) for v in parts[3:]]).reshape(int(parts[1]), int(parts[2]))
table = tables["DATA"]
Xp, _, _ = autoscale(table[:, 1:])
Yp, _, _ = autoscale(table[:, :1])
gp = tables["GROUPS"][0].astype(int)
_, cvp = pls(Xp, Yp, 2, gp, 4)
line("PLS_ANOVA", anova((Yp ** 2).sum(), (cvp ** 2).sum(), 20 - 1, regression_df(20, 2)))

with open(os.path.join(data_dir, "seriesmatrix_classification.txt"), "w") as f:
    f.writelines(out)
