#!/usr/bin/env python3
"""Reference values for the maturity smoothing tests.

The window fits are computed independently as ordinary least-squares
polynomial fits (numpy.linalg.lstsq on the positions in the window); the
gap filling and the minimum-step rules are restated here in plain Python.
Writes ../data/smoothing/reference.txt and, for the smoothing of a whole
batch dataset phase by phase, ../data/smoothing/dataset_reference.txt;
run from this folder.
"""
import math
import numpy as np

MISSING = -99.0


def ls_fit(y, degree):
    x = np.arange(1, len(y) + 1, dtype=float)
    X = np.vander(x, degree + 1)
    coef, *_ = np.linalg.lstsq(X, np.asarray(y, dtype=float), rcond=None)
    return X @ coef


def window_for_length(length):
    if length > 30:
        w = int(math.sqrt(length) + 0.49999)
        if w % 2 == 0:
            w += 1
        return w, 2
    return min(length, 5), 1


def fill(y, a, b, d):
    n = len(y)
    avg = (b - a) / n
    have = [i for i, v in enumerate(y) if v != MISSING]
    i = have[0] if have else n - 1
    nxt = [p for p in have if p > i]
    if i > 0:
        if i == n - 1 or not nxt:
            if y[i] == MISSING:
                y[i] = b
            slope = avg
        else:
            j = nxt[0]
            slope = (y[j] - y[i]) / (j - i)
            if slope * d < 0:
                slope = 0.0
        for p in range(i - 1, -1, -1):
            y[p] = y[p + 1] - slope
    have = [p for p, v in enumerate(y) if v != MISSING]
    k = have[-1]
    if k < n - 1:
        if k < 1:
            slope = avg
        else:
            l = [p for p in have if p < k][-1]
            slope = (y[k] - y[l]) / (k - l)
            if slope * d < 0:
                slope = 0.0
        for p in range(k + 1, n):
            y[p] = y[p - 1] + slope
    for p in range(1, n - 1):
        if y[p] == MISSING:
            q = next(t for t in range(p + 1, n) if y[t] != MISSING or t == n - 1)
            y[p] = y[p - 1] + (y[q] - y[p - 1]) / (q - p + 1)


def smooth_segment(y, a, b, w, degree):
    y = list(y)
    n = len(y)
    if a == b:
        b = a + n
    d = 1 if a < b else -1
    lead = 0
    while lead < n and y[lead] == MISSING:
        lead += 1
    fill(y, a, b, d)
    e = (y[-1] - y[0]) / n
    if (d < 0 and y[-1] > y[0]) or (d > 0 and y[-1] < y[0]):
        e = (b - a) / n
    m = e / 50 * d
    needed = any(d * (y[k + 1] - y[k]) < m for k in range(n - 1))
    for k in range(1, n):
        if d * (y[k] - y[k - 1]) < m:
            y[k] = y[k - 1] + d * m
    r = [0.0] * n
    if w < 3 or not needed:
        r = list(y)
    elif n < w:
        z = ls_fit(y, 1)
        r[0] = z[0]
        for k in range(1, n):
            r[k] = max(z[k], r[k - 1] + d * m) if d > 0 else min(z[k], r[k - 1] + d * m)
    else:
        u = n - w + 1
        h = math.ceil(w * 0.5 - 0.01)
        for s in range(u):
            z = ls_fit(y[s:s + w], degree)
            if s == 0:
                top = w if u == 1 else h
                r[top - 1] = z[top - 1]
                for j in range(top - 2, -1, -1):
                    r[j] = z[j]
                    if d * r[j + 1] - m < d * r[j]:
                        r[j] = r[j + 1] - d * m
            else:
                js = range(h, h + 1) if s < u - 1 else range(h, w + 1)
                for j in js:
                    p = s + j - 1
                    r[p] = z[j - 1]
                    if d * r[p] < d * r[p - 1] + m:
                        r[p] = r[p - 1] + d * m
    for p in range(lead):
        r[p] = MISSING
    return r


def main():
    rng = np.random.default_rng(26)
    cases = []
    # A rising phase of 40 with noise, a step backwards, inner and leading gaps.
    y = list(np.round(np.linspace(2.0, 30.0, 40) + rng.normal(0, 0.6, 40), 3))
    y[0] = y[1] = MISSING
    y[17] = MISSING
    y[25] = y[24] - 1.5
    cases.append(("rising40", 0.0, 32.0, 40, y))
    # A falling phase of 12 with noise and a trailing gap (linear window of 5).
    y = list(np.round(np.linspace(50.0, 20.0, 12) + rng.normal(0, 1.5, 12), 3))
    y[11] = MISSING
    cases.append(("falling12", 50.0, 20.0, 12, y))
    # Seven values: first window fills 1-3, the second 4, the third 5-7.
    y = [1.0, 3.5, 2.0, 6.0, 5.0, 9.0, 8.5]
    cases.append(("seven", 1.0, 8.0, 7, y))
    # Shorter than the window: one linear fit of its own length.
    y = [4.0, 3.0, 7.0]
    cases.append(("short3", 0.0, 10.0, 5, y))
    # A long phase with a quadratic window of 11.
    x = np.arange(100)
    y = list(np.round(0.002 * x * x + 0.5 * x + rng.normal(0, 2.0, 100), 3))
    cases.append(("quadratic100", 0.0, 70.0, 100, y))
    with open("../data/smoothing/reference.txt", "w") as out:
        out.write("# name start stop phaselength n; values; smoothed\n")
        for name, a, b, length, y in cases:
            w, degree = window_for_length(length)
            r = smooth_segment(y, a, b, w, degree)
            out.write(f"{name} {a} {b} {length} {len(y)}\n")
            out.write(" ".join(repr(float(v)) for v in y) + "\n")
            out.write(" ".join(f"{v:.6f}" for v in r) + "\n")
        # Window fits: mean + H(y - mean) equals the least-squares fit.
        out.write("# windows: w degree; values; fitted\n")
        for w, degree in ((5, 1), (7, 2), (3, 1), (11, 2)):
            y = rng.normal(0, 3, w).round(3)
            out.write(f"window {w} {degree}\n")
            out.write(" ".join(repr(float(v)) for v in y) + "\n")
            out.write(" ".join(f"{v:.6f}" for v in ls_fit(y, degree)) + "\n")
    dataset_reference(rng)


def window_for_mean(length):
    """Window of a phase from the mean length of its stretches."""
    if length > 30:
        w = int(math.sqrt(length) + 0.49999)
        if w % 2 == 0:
            w += 1
        return w, 2
    if length >= 5:
        return 5, 1
    return int(length), 1


def dataset_reference(rng):
    """Three batches of two phases each; a rising maturity with noise, gaps
    and a step backwards. Each phase is smoothed with one window from the
    mean stretch length and the median first and last known values."""
    runs = [("A", 1, 8), ("A", 2, 33), ("B", 1, 7), ("B", 2, 35), ("C", 1, 9), ("C", 2, 34)]
    values = []
    for batch, phase, count in runs:
        top = 10.0 if phase == 1 else 40.0
        base = 0.0 if phase == 1 else 10.0
        y = list(np.round(np.linspace(base, top, count) + rng.normal(0, 0.4 if phase == 1 else 1.0, count), 3))
        values.append(y)
    values[0][0] = MISSING          # leading gap: stays missing
    values[1][10] = MISSING         # inner gap: filled
    values[3][20] = values[3][19] - 2.0   # a step backwards
    values[4][-1] = MISSING         # trailing gap: filled
    smoothed = [None] * len(runs)
    relative = [None] * len(runs)
    for phase in (1, 2):
        idx = [i for i, r in enumerate(runs) if r[1] == phase]
        mean_length = sum(runs[i][2] for i in idx) / len(idx)
        w, degree = window_for_mean(mean_length)
        firsts, lasts = [], []
        for i in idx:
            known = [v for v in values[i] if v != MISSING]
            if len(known) >= 2:
                firsts.append(known[0])
                lasts.append(known[-1])
        a, b = float(np.median(firsts)), float(np.median(lasts))
        for i in idx:
            r = smooth_segment(values[i], a, b, w, degree)
            base = next(v for v in r if v != MISSING)
            smoothed[i] = r
            relative[i] = [MISSING if v == MISSING else v - base for v in r]
    with open("../data/smoothing/dataset_reference.txt", "w") as out:
        out.write("# runs (batch phase count); values; smoothed; relative (observation order)\n")
        out.write(" ".join(f"{b} {p} {c}" for b, p, c in runs) + "\n")
        out.write(" ".join(repr(float(v)) for y in values for v in y) + "\n")
        out.write(" ".join(f"{v:.6f}" for r in smoothed for v in r) + "\n")
        out.write(" ".join(f"{v:.6f}" for r in relative for v in r) + "\n")


if __name__ == "__main__":
    main()
