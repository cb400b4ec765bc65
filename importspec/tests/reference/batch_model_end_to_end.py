#!/usr/bin/python3
"""Writes the batch process that the end-to-end batch model test imports,
and what its phase models must give, computed here with numpy alone:
data/batch_process.csv (twelve batches B01..B12 that each run through the
phases Heat, React and Cool), data/batch_process_new.csv (batch B13, to be
predicted) and data/batch_process_expected.txt.

Every batch has a known trajectory: with tau running from 0 to 1 over the
observations of a phase,
  Heat:  X1 = 20 + 30 tau,            X2 = 1.0 + 0.8 tau^2,  X3 = 5 + 2 cos(2 pi tau), X4 = 10 + 3 tau
  React: X1 = 50 + 5 sin(pi tau),     X2 = 1.5 + 0.8 tau^2,  ...                       X4 = 10 + 6 tau
  Cool:  X1 = 50 - 25 tau,            X2 = 2.0 + 0.8 tau^2,  ...                       X4 = 10 + 9 tau
plus a small shift per batch and noise from a seeded generator; Time runs
on from the batch's start through its phases at a pace of its own.

The test marks Time as the maturity. A Y variable named after time is
shifted and normalised per batch (and phase) before the model sees it: each
batch starts at 0 and is stretched to the median duration of the phase.
The phase model of each phase is then a PLS model of the unit-variance X
against the unit-variance treated time, over that phase's observations; its
first component's scores are aligned on the common maturity grid, and the
control limits are the average over the batches plus and minus three
sample standard deviations at every grid point.

The expected file has one record a line, fields separated by tabs:
  grid <phase> <points...>          the maturity grid
  batch1 <phase> <values...>        batch B01's aligned scores of component 1
  average <phase> <values...>
  upper <phase> <values...>         average + 3 SD
  lower <phase> <values...>         average - 3 SD
  predicted <phase> <values...>     B13's scores of component 1, one per observation of the phase
  raw <phase> <values...>           Time of the phase's observations, in dataset order
  treated <phase> <values...>       the same shifted and normalised
  treatment <phase> <offset> <scale>
  predictedMaturity <phase> <values...>  B13's Time treated as the model treats it
  alignedPredicted <phase> <values...>   B13's scores of component 1 aligned on the grid
  alignedMaturity <phase> <values...>    the grid points B13's observations fall on (the
                                         nearer of the two around each, the earlier when
                                         equally near), ascending, each once
"""
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")

PHASES = ["Heat", "React", "Cool"]
rng = np.random.default_rng(20261219)


def count(b, p):
    return 8 + (3 * b + 2 * p) % 5


def batch_rows(b, name):
    rows = []
    t = 0.0
    k_all = 0
    for p, phase in enumerate(PHASES, 1):
        n = count(b, p)
        dt = 0.5 + 0.03 * b + 0.1 * p
        for k in range(n):
            tau = k / (n - 1)
            shift = 0.4 * (b - 6.5)
            if p == 1:
                x1 = 20 + 30 * tau
            elif p == 2:
                x1 = 50 + 5 * np.sin(np.pi * tau)
            else:
                x1 = 50 - 25 * tau
            x1 += shift + rng.normal(0, 0.3)
            x2 = 0.5 + 0.5 * p + 0.8 * tau * tau + 0.05 * b + rng.normal(0, 0.05)
            x3 = 5 + 2 * np.cos(2 * np.pi * tau) + 0.1 * shift + rng.normal(0, 0.2)
            x4 = 10 + 3 * p * tau + 0.1 * b + rng.normal(0, 0.1)
            k_all += 1
            rows.append((name, phase, round(t, 4), round(x1, 4), round(x2, 4), round(x3, 4), round(x4, 4)))
            t += dt
    return rows


rows = []
for b in range(1, 13):
    rows += batch_rows(b, "B%02d" % b)
new_rows = batch_rows(13, "B13")


def write_csv(path, table, first):
    with open(path, "w") as f:
        f.write("Sample,Batch,Phase,Time,X1,X2,X3,X4\n")
        for i, r in enumerate(table, first):
            f.write("s%03d,%s,%s,%s,%s,%s,%s,%s\n" % ((i, r[0], r[1]) + tuple(repr(v) for v in r[2:])))


write_csv(os.path.join(data, "batch_process.csv"), rows, 1)
write_csv(os.path.join(data, "batch_process_new.csv"), new_rows, len(rows) + 1)


def starts_of(names):
    return [i for i in range(len(names)) if i == 0 or names[i] != names[i - 1]]


def segments(values, starts):
    ends = starts[1:] + [len(values)]
    return [values[s:e] for s, e in zip(starts, ends)]


def treat_time(time, starts):
    """Shifts each batch to start at 0, then stretches it onto the median
    duration (offset: the median start, 0 after the shift)."""
    shifted = np.concatenate([seg - seg[0] for seg in segments(time, starts)])
    first = np.median([seg[0] for seg in segments(shifted, starts)])
    last = np.median([seg[-1] for seg in segments(shifted, starts)])
    out = []
    for seg in segments(shifted, starts):
        lo, hi = seg.min(), seg.max()
        out.append(first + (seg - lo) * (last - first) / (hi - lo))
    return np.concatenate(out), first, last


def grid_of(maturity, starts, first, last):
    lengths = [len(s) for s in segments(maturity, starts)]
    n, b = len(maturity), len(starts)
    size = min(sorted(lengths)[(b + 1) // 2 - 1], n // b)
    ordered = np.sort(maturity)
    stride = n // size
    step = n / size
    points = []
    for k in range(size):
        v = ordered[int(stride // 2 + k * step)]
        if not points or v != points[-1]:
            points.append(v)
    points[0], points[-1] = first, last
    return np.array(points)


def near(x, y):
    """Equal at single precision, the tolerance the aligner compares with."""
    m = x if abs(x) > abs(y) else y
    e = np.frexp(m)[1]
    return abs(x - y) <= np.ldexp(1.0, int(e) - 23)


def align(values, maturity, grid):
    """Linear interpolation at every grid point; outside the batch the value
    at its nearer end is held."""
    out = []
    n = len(maturity)
    for x in grid:
        j = int(np.searchsorted(maturity, x, side="left"))
        j = n - 1 if j == n else (1 if j == 0 else j)
        if j >= 2 and near(x, maturity[j - 1]):
            j -= 1
            hold = False
        else:
            hold = not near(x, maturity[j])
        k = j - 1
        x0, x1, y0, y1 = maturity[k], maturity[j], values[k], values[j]
        if near(x1, x0):
            out.append(y0)
            continue
        if hold and x0 < x and x1 < x:
            out.append(y0 if x0 > x1 else y1)
            continue
        if hold and x0 > x and x1 > x:
            out.append(y0 if x0 < x1 else y1)
            continue
        out.append(y0 + (y1 - y0) / (x1 - x0) * (x - x0))
    return np.array(out)


def unit_variance(block):
    mean = block.mean(axis=0)
    sd = block.std(axis=0, ddof=1)
    return mean, sd


def fmt(values):
    return "\t".join("%.7g" % v for v in values)


lines = []
for phase in PHASES:
    own = [r for r in rows if r[1] == phase]
    names = [r[0] for r in own]
    starts = starts_of(names)
    time = np.array([r[2] for r in own], dtype=float)
    X = np.array([r[3:] for r in own], dtype=float)
    y, first, last = treat_time(time, starts)
    xm, xs = unit_variance(X)
    ym, ys = unit_variance(y[:, None])
    Xs = (X - xm) / xs
    ys_ = (y - ym[0]) / ys[0]
    w = Xs.T @ ys_
    w /= np.linalg.norm(w)
    t = Xs @ w
    grid = grid_of(y, starts, first, last)
    aligned = np.array([align(tv, mv, grid) for tv, mv in zip(segments(t, starts), segments(y, starts))])
    average = aligned.mean(axis=0)
    sd = aligned.std(axis=0, ddof=1)
    lines.append("raw\t%s\t%s" % (phase, fmt(time)))
    lines.append("treated\t%s\t%s" % (phase, fmt(y)))
    lines.append("treatment\t%s\t%s" % (phase, fmt([first, last - first])))
    lines.append("grid\t%s\t%s" % (phase, fmt(grid)))
    lines.append("batch1\t%s\t%s" % (phase, fmt(aligned[0])))
    lines.append("average\t%s\t%s" % (phase, fmt(average)))
    lines.append("upper\t%s\t%s" % (phase, fmt(average + 3 * sd)))
    lines.append("lower\t%s\t%s" % (phase, fmt(average - 3 * sd)))
    # The new batch through the phase model's scaling and weights.
    Xn = np.array([r[3:] for r in new_rows if r[1] == phase], dtype=float)
    tnew = ((Xn - xm) / xs) @ w
    lines.append("predicted\t%s\t%s" % (phase, fmt(tnew)))
    # The new batch's time: shifted to its own start, then stretched onto
    # the model's duration.
    tn = np.array([r[2] for r in new_rows if r[1] == phase], dtype=float)
    tn = tn - tn[0]
    mn = first + (tn - tn.min()) * (last - first) / (tn.max() - tn.min())
    lines.append("predictedMaturity\t%s\t%s" % (phase, fmt(mn)))
    lines.append("alignedPredicted\t%s\t%s" % (phase, fmt(align(tnew, mn, grid))))
    points = set()
    for m in mn:
        j = min(max(int(np.searchsorted(grid, m)), 1), len(grid) - 1)
        points.add(grid[j - 1] if m - grid[j - 1] <= grid[j] - m else grid[j])
    lines.append("alignedMaturity\t%s\t%s" % (phase, fmt(sorted(points))))

with open(os.path.join(data, "batch_process_expected.txt"), "w") as f:
    f.write("\n".join(lines) + "\n")
