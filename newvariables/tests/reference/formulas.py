#!/usr/bin/env python3
"""Reference values of the formula table in FormulaTableTest, in float32.

Ten observations in two batches of two phases each (segments of rows
1-2, 3-5, 6-8 and 9-10); -99 is the missing value. Writes formulas.txt:
one line per formula: formula | result names | values row by row.
"""
import numpy as np

M = np.float32(-99)
f32 = np.float32
v1 = np.array([1, 2, -99, 4, 5, 6, 7, 8, 9, 10], dtype=f32)
v2 = np.array([2, 1, 3, 5, -99, 2, 4, 6, 8, 1], dtype=f32)
v3 = np.array([0.5, -99, 1.5, 2, 2.5, 3, -99, 4, 4.5, 5], dtype=f32)
segments = [(0, 2), (2, 5), (5, 8), (8, 10)]
phase_of_segment = [1, 2, 1, 2]
batches = [(0, 5), (5, 10)]


def elementwise(x, fn):
    out = x.copy()
    ok = x != M
    out[ok] = fn(x[ok]).astype(f32)
    return out


def lag(x, l):
    out = x.copy()
    for a, b in segments:
        seg = x[a:b]
        n = len(seg)
        res = np.full(n, M, dtype=f32)
        for i in range(l, n):
            res[i] = M if seg[i - l] == M or seg[i] == M else seg[i - l]
        out[a:b] = res
    return out


def delta(x, l):
    out = x.copy()
    for a, b in segments:
        seg = x[a:b]
        res = np.full(len(seg), M, dtype=f32)
        for i in range(l, len(seg)):
            res[i] = M if seg[i] == M or seg[i - l] == M else f32(seg[i] - seg[i - l])
        out[a:b] = res
    return out


def diff2(x):
    out = x.copy()
    for a, b in segments:
        for k in range(b - 1, a + 1, -1):
            p, q, r = x[k - 2], x[k - 1], x[k]
            out[k] = M if M in (p, q, r) else f32(f32(p - f32(2) * q) + r)
        out[a:min(a + 2, b)] = M
    return out


def cusum(x):
    out = x.copy()
    for a, b in segments:
        for r in range(a + 1, b):
            if out[r] != M:
                if out[r - 1] != M:
                    out[r] = f32(out[r] + out[r - 1])
            else:
                out[r] = out[r - 1]
    return out


def ewma(x, lam):
    lam = f32(lam)
    out = x.copy()
    for a, b in segments:
        seg = x[a:b]
        present = seg[seg != M]
        cur = f32(np.mean(present.astype(np.float64)))
        for i in range(len(seg)):
            if i > 0 and seg[i - 1] != M:
                cur = f32(cur + f32(lam * f32(seg[i - 1] - cur)))
            out[a + i] = cur
    return out


def row_avg(cols):
    out = np.full(10, M, dtype=f32)
    for r in range(10):
        vals = [c[r] for c in cols if c[r] != M]
        if vals:
            out[r] = f32(np.mean(np.array(vals, dtype=np.float64)))
    return out


def shift(x):
    out = x.copy()
    for a, b in segments:
        present = [v for v in x[a:b] if v != M]
        if not present or present[0] == 0:
            continue
        ref = present[0]
        for r in range(a, b):
            if x[r] != M:
                out[r] = f32(x[r] - ref)
    return out


def norm(x):
    out = x.copy()
    for a, b in segments:
        present = [v for v in x[a:b] if v != M]
        lo, hi = min(present), max(present)
        scale = f32(1) / f32(hi - lo) if lo != hi else f32(1)
        for r in range(a, b):
            if x[r] != M:
                out[r] = f32(f32(x[r] - lo) * scale)
    return out


def bins(x, n):
    present = x[x != M].astype(np.float64)
    lo, hi = present.min(), present.max()
    hi = float(f32(hi + (hi - lo) * 0.00001))
    cols = [np.zeros(10, dtype=f32) for _ in range(n)]
    for r in range(10):
        if x[r] == M:
            for c in cols:
                c[r] = M
        else:
            cols[int((x[r] - lo) * n / (hi - lo))][r] = 1
    return cols


def phase(x, keep, fill):
    out = x.copy()
    for (a, b), p in zip(segments, phase_of_segment):
        if p not in keep:
            out[a:b] = fill
    return out


def index_by(groups, start):
    out = np.zeros(10, dtype=f32)
    for a, b in groups:
        out[a:b] = np.arange(start, start + b - a)
    return out


table = [
    ("v1^2^3", ["v1^8"], [elementwise(v1, lambda x: x.astype(np.float64) ** 8)]),
    ("-v1^2", ["-v1^2"], [elementwise(-np.where(v1 == M, -M, v1), lambda x: x.astype(np.float64) ** 2)]),
    ("2*3*v1", ["v1*6"], [elementwise(v1, lambda x: x * f32(6))]),
    ("v1xv2", ["v1*v2"], [np.where((v1 == M) | (v2 == M), M, v1 * v2).astype(f32)]),
    ("Lag(v1, 1)", ["Lag(v1,1)"], [lag(v1, 1)]),
    ("Delta(v2, 1)", ["Delta(v2,1)"], [delta(v2, 1)]),
    ("Diff2(v1)", ["Diff2(v1)"], [diff2(v1)]),
    ("CuSum(v2)", ["CuSum(v2)"], [cusum(v2)]),
    ("EWMA(v1, 0.5)", ["EWMA(v1, 0.5, 1)"], [ewma(v1, 0.5)]),
    ("Avg(v1&v2&v3)", ["Avg(v1&v2&v3)"], [row_avg([v1, v2, v3])]),
    ("Log10(v1)", ["Log10(v1)"], [elementwise(v1, lambda x: np.log10(x.astype(np.float64)))]),
    ("Shift(v2)", ["Shift(v2)"], [shift(v2)]),
    ("Shift(v1)", ["Shift(v1)"], [shift(v1)]),
    ("Norm(v1)", ["Norm(v1)"], [norm(v1)]),
    ("Bins(v1, 2)", ["bin(v1,1,2)", "bin(v1,2,2)"], bins(v1, 2)),
    ("Bin(v2, 1, 3)", ["bin(v2,1,3)"], [bins(v2, 3)[0]]),
    ("Phase(v1, 2, MisVal)", ["Phase(v1, 2, MisVal)"], [phase(v1, [2], M)]),
    ("Phase(v2, [1, 2], 0)", ["Phase(v2, [1, 2], 0)"], [phase(v2, [1, 2], f32(0))]),
    ("Phase(v3, 1, 0)", ["Phase(v3, 1, 0)"], [phase(v3, [1], f32(0))]),
    ("IndexByBatch()", ["IndexByBatch(1)"], [index_by(batches, 1)]),
    ("IndexByPhase(0)", ["IndexByPhase()"], [index_by(segments, 0)]),
]

with open("formulas.txt", "w") as out:
    for formula, names, cols in table:
        cells = " ".join(repr(float(c[r])) for r in range(10) for c in cols)
        out.write(f"{formula}|{';'.join(names)}|{cells}\n")
