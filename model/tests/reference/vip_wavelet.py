#!/usr/bin/python3
"""Reference VIP of a PLS model whose first 16 X variables are wavelet
coefficients, computed anew over the 64 spectral variables they stand for.

Takes the weights W (3 x 401) and R2Y of the 3-component PLS model of the NIR
table from model/tests/data/pls_gasoline.txt (numpy, pls_gasoline.py); the
sums of squares of scaled octane are SSY(0) = N - 1 = 59 and
SSY(a) = SSY(0) (1 - R2Y(1) - ... - R2Y(a)).
The first 16 X variables are taken to be the coefficients 1..16 (the
approximation first, then the detail levels from the coarsest) of a
periodic Daubechies wavelet transform of length 64 (family 2, order 1, the
4-tap filter pair of numeric/tests/data/wavelet/filters.txt), each divided
by its scaling weight s_k = 0.5 + k / 100 before the inverse transform;
the other 385 variables stay as they are. The forward transform is the
vectorised periodic pyramid of numeric/tests/reference/wavelet_reference.py
(down to one approximation coefficient); its inverse is that matrix's
inverse, found with numpy.
For each component j, q_j = (inverse transform of the 64 coefficients,
w_j17 .. w_j401), S_j = sum q_j^2, and
  VIP_k = sqrt(n sum_j q_jk^2 (SSY(j-1) - SSY(j)) / S_j / (SSY(0) - SSY(3)))
over the n = 449 variables.
Writes model/tests/data/vip_wavelet.txt: WEIGHTS (1 x 401), VIP (1 x 449).
"""
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")


def tables(path):
    out = {}
    with open(path) as f:
        for line in f:
            parts = line.split()
            rows, columns = int(parts[1]), int(parts[2])
            out[parts[0]] = np.array([float(v) for v in parts[3:]]).reshape(rows, columns)
    return out


def db_filters():
    with open(os.path.join(here, "..", "..", "..", "numeric", "tests", "data", "wavelet", "filters.txt")) as f:
        for line in f:
            parts = line.split()
            if parts[0] == "#" or (parts[0], parts[1]) != ("2", "1"):
                continue
            L = int(parts[2])
            v = np.array([float(x) for x in parts[3:3 + 4 * L]])
            return v[0:L], v[L:2 * L]
    raise SystemExit("no Daubechies filter")


def analyse(x, low, high):
    m = len(x)
    L = len(low)
    c = np.arange(1, m // 2 + 1)[:, None]
    k = np.arange(1, L + 1)[None, :]
    detail = (high[None, :] * x[(2 * c - k) % m]).sum(axis=1)
    approx = (low[None, :] * x[(2 * c + L - 2 - k) % m]).sum(axis=1)
    return approx, detail


def forward(x, low, high):
    r = np.array(x, float)
    length = len(r)
    while length >= 2:
        a, d = analyse(r[:length].copy(), low, high)
        r[:length // 2] = a
        r[length // 2:length] = d
        length //= 2
    return r


ref = tables(os.path.join(data, "pls_gasoline.txt"))
W = ref["W"]
r2y = ref["R2Y"][0]
ssy = 59.0 * (1 - np.concatenate([[0.0], np.cumsum(r2y)]))
low, high = db_filters()
M = np.column_stack([forward(np.eye(64)[:, i], low, high) for i in range(64)])
inverse = np.linalg.inv(M)
K = W.shape[1]
weights = 0.5 + np.arange(1, K + 1) / 100.0
n = 64 + K - 16
acc = np.zeros(n)
for j in range(3):
    c = np.zeros(64)
    c[:16] = W[j, :16] / weights[:16]
    q = np.concatenate([inverse @ c, W[j, 16:]])
    acc += q ** 2 * (ssy[j] - ssy[j + 1]) / (q ** 2).sum()
VIP = np.sqrt(n * acc / (ssy[0] - ssy[3]))


def line(name, m):
    m = np.atleast_2d(m)
    return "%s %d %d %s\n" % (name, m.shape[0], m.shape[1], " ".join("%.10g" % v for v in m.ravel()))


with open(os.path.join(data, "vip_wavelet.txt"), "w") as out:
    out.write(line("WEIGHTS", weights))
    out.write(line("VIP", VIP))
