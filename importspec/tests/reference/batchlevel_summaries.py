"""Reference values of the batch-level summary columns.

Rebuilds the scripted observation-level project of BatchLevelTestSupport.h
(batches B1..B10, phases Heat and Cool) and writes
../data/batchlevel_summaries.txt: per phase and variable a matrix
"<phase>_<variable>" with one row per batch and the columns MIN, MAX, AVG,
MEDIAN, SD, RSD, IQR, SLOPE; and "VECTORS", the same statistics of the
fixed vectors below (-99 marks a missing value and a statistic that cannot
be formed).

Run with /usr/bin/python3 (numpy).
"""
import os

import numpy as np

BATCHES = 10
MISSING = -99.0
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "batchlevel_summaries.txt")

# The vectors of BatchLevelSummaryTest.cpp, in its order.
VECTORS = [
    [3, MISSING, 1, 4, 1, 5, 9, 2, 6],
    [7.5],
    [MISSING, 2.5, MISSING],
    [2, 2, 2, 2],
    [1, 2, 3, 4, 5, 6, 7, 8],
    [MISSING, MISSING],
    [0.5, MISSING, 1.75, 1.25, MISSING, 4.0, 3.5],
]


def f32(x):
    return float(np.float32(x))


def heat_count(b):
    return 4 + b % 3


def cool_count(b):
    return 3 + b % 2


def maturity(phase, b, k):
    k32, b32 = np.float32(k), np.float32(b)
    if phase == 1:
        return float(k32 * (np.float32(1.0) + np.float32(0.05) * b32))
    return float(k32 * (np.float32(0.8) + np.float32(0.02) * b32))


def rows():
    out = []
    i = 0
    for b in range(1, BATCHES + 1):
        for phase in (1, 2):
            count = heat_count(b) if phase == 1 else cool_count(b)
            for k in range(count):
                i += 1
                m = maturity(phase, b, k)
                out.append({
                    "batch": b, "phase": phase,
                    "X1": f32(2 * m + 0.3 * b + 0.05 * (i % 3) + 4 * (phase - 1)),
                    "X2": f32((m - 2) * (m - 2) + 0.2 * b + 0.1 * phase),
                    "X3": f32((7 * i) % 5 + 0.1 * m),
                })
    return out


def median_of_sorted(v):
    n = len(v)
    if n == 0:
        return MISSING
    return float(v[n // 2]) if n % 2 else float((v[n // 2 - 1] + v[n // 2]) / 2)


def statistics(values):
    v = np.asarray(values, dtype=np.float64)
    positions = np.arange(1, len(v) + 1, dtype=np.float64)
    present = v != MISSING
    x, p = v[present], positions[present]
    n = len(x)
    if n == 0:
        return [MISSING] * 8
    s = np.sort(x)
    half = n // 2
    if n >= 2:
        q1 = median_of_sorted(s[:half])
        q3 = median_of_sorted(s[n - half:])
        iqr = q3 - q1
        sd = float(np.std(x, ddof=1))
        slope = float(np.polyfit(p, x, 1)[0])
        rsd = iqr / 1.075
    else:
        iqr = sd = slope = rsd = MISSING
    return [float(s[0]), float(s[-1]), float(np.mean(x)), median_of_sorted(s), sd, rsd, iqr, slope]


def main():
    data = rows()
    with open(OUT, "w") as f:
        for phase, name in ((1, "Heat"), (2, "Cool")):
            for variable in ("X1", "X2", "X3"):
                f.write("%s_%s %d 8\n" % (name, variable, BATCHES))
                for b in range(1, BATCHES + 1):
                    values = [r[variable] for r in data if r["batch"] == b and r["phase"] == phase]
                    f.write(" ".join("%.9g" % s for s in statistics(values)) + "\n")
        f.write("VECTORS %d 8\n" % len(VECTORS))
        for v in VECTORS:
            f.write(" ".join("%.9g" % s for s in statistics(v)) + "\n")


if __name__ == "__main__":
    main()
