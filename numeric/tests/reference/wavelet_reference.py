#!/usr/bin/python3
"""Reference numbers for the wavelet tests.

Writes numeric/tests/data/wavelet/filters.txt and transforms.txt.

filters.txt: one line per family and order:
    family order L  dec_low[L] dec_high[L] rec_low[L] rec_high[L]
The filter values come from PyWavelets' tables (Daubechies, Coiflets,
Symlets), from the Cohen-Daubechies-Feauveau construction computed here
in exact fractions (and checked against PyWavelets), and from the published
Beylkin and 9/7-type coefficients; the pairs are formed as the library's
transforms expect them.

transforms.txt: one block per case:
    case <name> family order mode pad
    signal n v1 .. vn
    coefficients m c1 .. cm
    [basis k f1 .. fk]            (best-basis cases only)
computed by a vectorised NumPy implementation of the periodic transform,
the entropy tree and the best-basis transform, in double precision.

Needs python3-numpy and python3-pywt (Debian packages); the C++ tests only
read the files written here.
"""
import os
from fractions import Fraction as F
from math import comb, sqrt

import numpy as np
import pywt

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "wavelet")

BEYLKIN = [0.099305765374353, 0.424215360812961, 0.699825214056600, 0.449718251149468,
           -0.110927598348234, -0.264497231446384, 0.026900308803690, 0.155538731877093,
           -0.017520746266529, -0.088543630622924, 0.019679866044322, 0.042916387274192,
           -0.017460408696028, -0.014365807968852, 0.010040411844631, 0.0014842347824723,
           -0.002736031626258, 0.0006404853285212]

BIOR_OTHER = {
    7: ([0.0267487578, -0.0168641191, -0.0782232657, 0.266864121, 0.602949023, 0.266864121,
         -0.0782232657, -0.0168641191, 0.0267487578, 0],
        [0, -0.0456358828, -0.0287717637, 0.295635879, 0.557543516, 0.295635879, -0.0287717637,
         -0.0456358828, 0, 0]),
    8: ([0, 0.0280630086, 0.00562016154, -0.0385117158, 0.244379833, 0.520897388, 0.244379833,
         -0.0385117158, 0.00562016154, 0.0280630086, 0, 0],
        [0.0095153302, -0.00190562941, -0.0966661498, -0.0661178082, 0.337150812, 0.636046886,
         0.337150812, -0.0661178082, -0.0966661498, -0.00190562941, 0.0095153302, 0]),
    9: ([0.00134974788, -0.00135360472, -0.0120141963, 0.00843901187, 0.0351664722, -0.0546333119,
         -0.0665099025, 0.297547907, 0.584015727, 0.297547907, -0.0665099025, -0.0546333119,
         0.0351664722, 0.00843901187, -0.0120141963, -0.00135360472, 0.00134974788, 0],
        [0, 0, 0, -0.0102009224, -0.0102300709, 0.0556648597, 0.0285444725, -0.295463949,
         -0.536628783, -0.295463949, 0.0285444725, 0.0556648597, -0.0102300709, -0.0102009224,
         0, 0, 0, 0]),
}


def polymul(a, b):
    r = [F(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            r[i + j] += x * y
    return r


def cdf_pair(nr, nd):
    """Dual filter D and B-spline filter R of the spline pair (nr, nd), sum 1."""
    k_total = (nr + nd) // 2
    base = [F(1)]
    for _ in range(nd):
        base = polymul(base, [F(1, 2), F(1, 2)])
    y = [F(-1, 4), F(1, 2), F(-1, 4)]  # sin^2(w/2) as a Laurent polynomial
    p = [F(1)]
    yk = [F(1)]
    for k in range(1, k_total):
        yk = polymul(yk, y)
        grown = [F(0)] * len(yk)
        off = (len(yk) - len(p)) // 2
        for i, v in enumerate(p):
            grown[i + off] += v
        for i, v in enumerate(yk):
            grown[i] += comb(k_total - 1 + k, k) * v
        p = grown
    return polymul(base, p), [F(comb(nr, k), 2 ** nr) for k in range(nr + 1)]


def place(f, length):
    """Centre f in an array of even length: odd lengths at position L/2,
    even lengths between L/2 and L/2 + 1 (1-based)."""
    a = [0.0] * length
    n = len(f)
    start = length // 2 - (n - 1) // 2 if n % 2 else length // 2 - n // 2 + 1
    for i, v in enumerate(f):
        a[start - 1 + i] = float(v)
    return a


def orthonormal_table(family, order):
    if family == 0:
        return BEYLKIN
    if family == 1:
        return list(pywt.Wavelet("coif%d" % [2, 3, 4, 5][order - 1]).rec_lo)
    if family == 2:
        return list(pywt.Wavelet("db%d" % [2, 3, 4, 5, 6, 10, 25][order - 1]).rec_lo)
    return list(pywt.Wavelet("sym%d" % [4, 6, 8, 10][order - 1]).dec_lo)


SPLINE_ORDERS = {4: (1, [1, 3, 5]), 5: (2, [2, 4, 6, 8]), 6: (3, [1, 3, 5, 7, 9])}
NUM_ORDERS = {0: 1, 1: 4, 2: 7, 3: 4, 4: 3, 5: 4, 6: 5, 7: 1, 8: 1, 9: 1}


def biorthogonal_table(family, order):
    if family in BIOR_OTHER:
        return BIOR_OTHER[family]
    nr, orders = SPLINE_ORDERS[family]
    nd = orders[order - 1]
    d, r = cdf_pair(nr, nd)
    length = len(d) + len(d) % 2
    dp, rp = place(d, length), place(r, length)
    # The same filters as PyWavelets' spline pairs (their arrays run the
    # other way and may sit one place over).
    w = pywt.Wavelet("bior%d.%d" % (nr, nd))
    assert np.allclose(np.trim_zeros(np.array(w.dec_lo) / sqrt(2)), [float(v) for v in d])
    assert np.allclose(np.trim_zeros(np.array(w.rec_lo) / sqrt(2)), [float(v) for v in r])
    return dp, rp


def filter_pairs(family, order):
    """(dec_low, dec_high), (rec_low, rec_high) as the transforms use them."""
    if family <= 3:
        h = np.array(orthonormal_table(family, order), float)
        h /= np.linalg.norm(h)
        L = len(h)
        k = np.arange(1, L + 1)
        return (h[::-1].copy(), (-1.0) ** (k + 1) * h), (h.copy(), (-1.0) ** k * h[::-1])
    d, r = biorthogonal_table(family, order)
    d = np.array(d, float)
    r = np.array(r, float)
    d = d * sqrt(2) / d.sum()
    r = r * sqrt(2) / r.sum()
    L = len(d)
    k = np.arange(1, L + 1)
    return (d[::-1].copy(), (-1.0) ** k * r), (r.copy(), (-1.0) ** (k + 1) * d[::-1])


# --- the periodic transform, vectorised ------------------------------------

def analyse(x, low, high):
    """Approximations and details of the even-length segment x."""
    m = len(x)
    L = len(low)
    c = np.arange(1, m // 2 + 1)[:, None]
    k = np.arange(1, L + 1)[None, :]
    detail = (high[None, :] * x[(2 * c - k) % m]).sum(axis=1)
    approx = (low[None, :] * x[(2 * c + L - 2 - k) % m]).sum(axis=1)
    return approx, detail


def forward(x, low, high, pad):
    x = np.array(x, float)
    n = len(x)
    P = 1 << int(np.ceil(np.log2(n))) if n > 1 else 1
    if pad and P > n:
        m = P - n
        if m == 1:
            ext = [(x[-1] + x[0]) / 2]
        else:
            ext = [x[-1] - b * (x[-1] - x[0]) / (m - 1) for b in range(m)]
        x = np.concatenate([x, ext])
    r = x.copy()
    if not pad and (n & (n - 1)):
        length = n
        for _ in range(int(np.ceil(np.log2(n))) - 1):
            length -= length % 2
            a, d = analyse(r[:length].copy(), low, high)
            r[:length // 2] = a
            r[length // 2:length] = d
            length //= 2
    else:
        length = len(r)
        while length >= 2:
            a, d = analyse(r[:length].copy(), low, high)
            r[:length // 2] = a
            r[length // 2:length] = d
            length //= 2
    return r


def entropy(v, norm):
    q2 = (np.asarray(v) / norm) ** 2
    q2 = q2[q2 > 0]
    return float(-(q2 * np.log(q2)).sum())


def split(seg, low, high, approx_first):
    a, d = analyse(seg, low, high)
    return np.concatenate([a, d]) if approx_first else np.concatenate([d, a])


def best_basis(x, low, high):
    N = len(x)
    J = int(np.log2(N))
    norm = np.linalg.norm(x)
    cost = np.zeros(2 * N)
    cost[1] = entropy(x, norm)
    cur = np.array(x, float)
    for level in range(1, J + 1):
        s = N >> (level - 1)
        nxt = np.zeros(N)
        for j in range(1, (1 << (level - 1)) + 1):
            p = (j - 1) * s
            nxt[p:p + s] = split(cur[p:p + s], low, high, j % 2 == 1)
            cost[(1 << level) + 2 * j - 2] = entropy(nxt[p:p + s // 2], norm)
            cost[(1 << level) + 2 * j - 1] = entropy(nxt[p + s // 2:p + s], norm)
        cur = nxt
    flags = [False] * N
    for i in range(N - 1, 0, -1):
        children = cost[2 * i] + cost[2 * i + 1]
        if cost[i] > children:
            cost[i] = children
            flags[i] = True
    return flags[1:]


def forward_best_basis(x, flags, low, high):
    N = len(x)
    res = np.array(x, float)

    def flag(i):
        return 1 <= i <= len(flags) and flags[i - 1]

    def node(depth, index):
        s = N >> (depth - 1)
        p = s * (index - 1)
        res[p:p + s] = split(res[p:p + s].copy(), low, high, index % 2 == 1)
        if s < 3:
            return
        first = (1 << depth) + 2 * index - 2
        if flag(first):
            node(depth + 1, 2 * index - 1)
        if flag(first + 1):
            node(depth + 1, 2 * index)

    if flag(1):
        node(1, 1)
    return res


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "filters.txt"), "w") as out:
        out.write("# family order L dec_low dec_high rec_low rec_high (see wavelet_reference.py)\n")
        for family in range(10):
            for order in range(1, NUM_ORDERS[family] + 1):
                (dl, dh), (rl, rh) = filter_pairs(family, order)
                values = " ".join("%.17g" % v for v in np.concatenate([dl, dh, rl, rh]))
                out.write("%d %d %d %s\n" % (family, order, len(dl), values))

    rng = np.random.default_rng(20240613)
    spectrum = np.sin(np.linspace(0, 3 * np.pi, 32)) * 5 + np.linspace(0, 2, 32) + rng.normal(scale=0.3, size=32)
    cases = [
        # name, family, order, pad, signal
        ("daub4_16", 2, 1, False, spectrum[:16]),
        ("daub8_32", 2, 3, False, spectrum),
        ("symm8_32", 3, 3, False, spectrum),
        ("coif2_32", 1, 1, False, spectrum),
        ("beylkin_32", 0, 1, False, spectrum),
        ("bior22_16", 5, 1, False, spectrum[:16]),
        ("bior4_32", 7, 1, False, spectrum),
        ("daub4_unpadded_10", 2, 1, False, spectrum[:10]),
        ("daub6_unpadded_11", 2, 2, False, spectrum[:11]),
        ("bior13_unpadded_12", 4, 2, False, spectrum[:12]),
        ("daub4_padded_12", 2, 1, True, spectrum[:12]),
        ("symm4_padded_27", 3, 1, True, spectrum[:27]),
    ]
    with open(os.path.join(OUT, "transforms.txt"), "w") as out:
        out.write("# wavelet transform reference cases (see wavelet_reference.py)\n")
        for name, family, order, pad, signal in cases:
            (dl, dh), _ = filter_pairs(family, order)
            coefficients = forward(signal, dl, dh, pad)
            out.write("case %s %d %d 0 %d\n" % (name, family, order, int(pad)))
            out.write("signal %d %s\n" % (len(signal), " ".join("%.9g" % v for v in signal)))
            out.write("coefficients %d %s\n" % (len(coefficients), " ".join("%.9g" % v for v in coefficients)))
        for name, family, order, signal in [("bestbasis_daub8_32", 2, 3, spectrum),
                                            ("bestbasis_bior11_16", 4, 1, spectrum[:16]),
                                            ("bestbasis_symm4_32", 3, 1, np.cos(np.arange(32) * 2.3) * 3)]:
            (dl, dh), _ = filter_pairs(family, order)
            # The library transforms float signals: give NumPy the same values.
            signal = np.array(signal, np.float32).astype(float)
            flags = best_basis(signal, dl, dh)
            coefficients = forward_best_basis(signal, flags, dl, dh)
            out.write("case %s %d %d 0 1\n" % (name, family, order))
            out.write("signal %d %s\n" % (len(signal), " ".join("%.9g" % v for v in signal)))
            out.write("coefficients %d %s\n" % (len(coefficients), " ".join("%.9g" % v for v in coefficients)))
            out.write("basis %d %s\n" % (len(flags), " ".join(str(int(f)) for f in flags)))


if __name__ == "__main__":
    main()
