#!/usr/bin/python3
"""Reference values for the statistics of a fitted projection model.

Makes a small table (10 observations, 6 variables, fixed seed, two latent
directions), centres and scales it to unit variance, and computes with numpy
and scipy in double precision:
  - the PCA scores T (one row per component) and loadings P from a LAPACK SVD;
  - the residual sums of squares, R2X, R2Xcum and eigenvalues per component;
  - Hotelling's T2 of every observation with 2 components and its critical
    value F(2, 8; 0.05) x 2 x 9 / 8, and at the tail probability 0.01
    (the 99 % line) F(2, 8; 0.01) x 2 x 9 / 8;
  - the absolute and normalised distance to the model (DModX) with 2
    components, with the degrees-of-freedom correction for the observations
    of the model, the model's degrees of freedom, and PModX, the p-value of
    the F test of each observation's residual variance against the model's;
  - the critical DModX (normalised) at the 0.95 level.
Writes model/tests/data/pca_statistics.txt: one table a line,
"name rows columns" followed by the values row by row.
"""
import os

import numpy as np
from scipy import stats

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "pca_statistics.txt")

N, K, A = 10, 6, 2
rng = np.random.default_rng(20261217)
latent = rng.normal(size=(N, 2))
mixing = rng.normal(size=(2, K))
raw = latent @ mixing + 0.3 * rng.normal(size=(N, K)) + np.arange(1, K + 1)
X = (raw - raw.mean(axis=0)) / raw.std(axis=0, ddof=1)

U, S, Vt = np.linalg.svd(X, full_matrices=False)
T = (U * S).T[:A]          # one row per component
P = Vt[:A]                 # one row per component
# Sign convention: the largest loading of each component positive.
for a in range(A):
    if P[a, np.argmax(np.abs(P[a]))] < 0:
        P[a] = -P[a]
        T[a] = -T[a]

def residuals(a):
    return X - T[:a].T @ P[:a]

ss = np.array([np.sum(residuals(a) ** 2) for a in range(A + 1)])
r2x = (ss[:-1] - ss[1:]) / ss[0]
r2xcum = (ss[0] - ss[1:]) / ss[0]
eig = (ss[:-1] - ss[1:]) * min(K, N) / ss[0]

t_mean = T.mean(axis=1)
t_ss = np.sum((T - t_mean[:, None]) ** 2, axis=1)
t2 = np.sum((T - t_mean[:, None]) ** 2 / (t_ss[:, None] / (N - 1)), axis=0)
t2crit = stats.f.isf(0.05, A, N - A) * A * (N - 1) / (N - A)
t2crit99 = stats.f.isf(0.01, A, N - A) * A * (N - 1) / (N - A)

E = residuals(A)
n = N - A - 1
D_obs = (K - A) / (N / n)
dmodx = np.sqrt(np.sum(E ** 2, axis=1) / D_obs)
D_model = (N - A - 1) * (K - A)          # no missing values
s0sq = ss[A] / D_model
dmodx_norm = dmodx / np.sqrt(s0sq)
r = max(np.sqrt((N - 1 - A) * (min(K, 100) - A)), 1.0)
df_model = max(N * K * r / (K * N), 1.0)
M = min(min(K, 100), df_model)
if M < K:
    M += np.sqrt(K - M)
Q = max(M - A, 1.0)
df_obs = Q / (N / n)
pmodx = stats.f.sf(dmodx ** 2 / s0sq, df_obs, df_model)
# Critical DModX: the same F with the model's own test degrees of freedom.
Mc = min(df_model, min(K, 100))
if K > df_model:
    Mc += np.sqrt(K - df_model)
Qc = max(Mc - A, 1.0)
df1 = Qc / (N / max(N - 1 - A, 1))
dcrit = np.sqrt(stats.f.isf(0.05, df1, df_model))

tables = {
    "X": X, "T": T, "P": P,
    "SSX": ss[None, :], "R2X": r2x[None, :], "R2Xcum": r2xcum[None, :], "Eigenvalues": eig[None, :],
    "T2": t2[None, :], "T2Crit": np.array([[t2crit]]), "T2Crit99": np.array([[t2crit99]]),
    "DModX": dmodx[None, :], "DModXNorm": dmodx_norm[None, :], "PModX": pmodx[None, :],
    "ModelDF": np.array([[df_model]]), "DModXCrit": np.array([[dcrit]]),
}
with open(OUT, "w") as out:
    for name, m in tables.items():
        m = np.atleast_2d(m)
        out.write("%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join("%.10g" % v for v in m.ravel())))
