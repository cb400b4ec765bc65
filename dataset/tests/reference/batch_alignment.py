#!/usr/bin/env python3
"""Reference values for the batch aligner tests.

Builds the common maturity axis by rank sampling of the pooled, sorted
maturity values (half a stride in, one point per step of N/S, equal
neighbours once) and aligns every batch onto it with numpy.interp, which
interpolates linearly inside a batch's range and holds the end values
outside it. Writes dataset/tests/data/batchalignment/reference.txt.

Format, one record per line:
  set <name> <ascending 0|1>
  maturity <n> v...        pooled maturity of all batches
  beginnings <b> p...      1-based batch beginnings
  values <n> v...          the values of one variable, row for row
  axis <L> v...            expected time-maturity vector
  aligned <batch> <L> v... expected aligned values of one batch
"""
import os

import numpy as np


def axis_of(maturity, beginnings, ascending):
    n = len(maturity)
    b = len(beginnings)
    lengths = [beginnings[i + 1] - beginnings[i] for i in range(b - 1)] + [n - beginnings[-1] + 1]
    median = sorted(lengths)[(b + 1) // 2 - 1]
    s = min(median, n // b)
    stride = n // s
    offset = float(np.float32(stride // 2))
    step = float(np.float32(n / s))
    pooled = np.sort(maturity)
    if not ascending:
        pooled = pooled[::-1]
    points = []
    previous = None
    for k in range(s):
        idx = int(offset + k * step)
        if idx > n - 1:
            break
        v = pooled[idx]
        if previous is None or v != previous:
            points.append(v)
        previous = v
    return np.array(points, dtype=np.float32)


def aligned_of(axis, mat, val, ascending):
    mat = mat.astype(np.float64)
    val = val.astype(np.float64)
    if not ascending:
        mat = mat[::-1]
        val = val[::-1]
    return np.interp(axis.astype(np.float64), mat, val).astype(np.float32)


def fmt(values):
    return " ".join("%.9g" % float(v) for v in values)


def make_set(rng, name, lengths, ascending, out):
    maturity, values, beginnings = [], [], []
    position = 1
    for length in lengths:
        beginnings.append(position)
        position += length
        steps = rng.uniform(0.5, 1.5, size=length)
        start = rng.uniform(0.0, 2.0)
        m = start + np.cumsum(steps) - steps[0]
        if not ascending:
            m = 100.0 - m
        maturity.append(m.astype(np.float32))
        values.append((np.sin(m / 3.0) * 10.0 + rng.normal(0.0, 0.5, size=length)).astype(np.float32))
    pooled = np.concatenate(maturity)
    all_values = np.concatenate(values)
    axis = axis_of(pooled, beginnings, ascending)
    out.append("set %s %d" % (name, 1 if ascending else 0))
    out.append("maturity %d %s" % (len(pooled), fmt(pooled)))
    out.append("beginnings %d %s" % (len(beginnings), " ".join(str(p) for p in beginnings)))
    out.append("values %d %s" % (len(all_values), fmt(all_values)))
    out.append("axis %d %s" % (len(axis), fmt(axis)))
    for i, (m, v) in enumerate(zip(maturity, values), start=1):
        out.append("aligned %d %d %s" % (i, len(axis), fmt(aligned_of(axis, m, v, ascending))))


def main():
    rng = np.random.default_rng(20261217)
    out = []
    make_set(rng, "rising", [10, 12, 20], True, out)
    make_set(rng, "falling", [9, 14, 11, 16], False, out)
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "data", "batchalignment", "reference.txt")
    with open(target, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
