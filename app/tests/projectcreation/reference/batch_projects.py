#!/usr/bin/python3
"""The small batch tables of the batch-project command-line tests, and their
reference trajectories from numpy.

Three batches B1 (6 rows), B2 (7) and B3 (5), each with its maturity "Time"
running from 0 to 1, and, for row i = 1..18 over all batches with maturity m
in batch b:
  X1 = 2m + 0.3b + 0.05 (i % 3), X2 = 4 (m - 0.5)^2 + 0.2b, X3 = 0.2 (7i % 5) + m
(4 decimals). A new batch B4 (5 rows, Time 0, 0.25, ..., 1) follows the same
rule with b = 2 and i = 19.., and its X1 is 1.2 higher: it drifts off.

The batch's maturity is shifted to start at 0 and normalised to the median
start and end of the batches; every batch here runs from 0 to 1, so both leave
it as it is (computed all the same, below).

Maturity grid, alignment (np.interp per batch, ends held) and the batch model
(PLS of X1..X3 against Time, both autoscaled with ddof 1) as in
project/tests/reference/seriesmatrix_batches.py, whose helpers this uses. The
control limits of the aligned scores of component a are average +- 3 standard
deviations (ddof 1) over the batches per grid point. The new batch's scores
are its X scaled as the model's, times W (P'W)^-1, aligned on the model's grid;
its distance to the limits is the out-of-control percentage: 100 * the summed
excess beyond both limits / the summed |upper - lower| over the grid.

Writes the tables the tests read (data/batch_lot.csv with the batch in
"Lot", data/batch_header.csv with it in "$BatchID", data/batch_named.csv with
it in "Batch", data/batch_combined.csv
with batch and phase together in "Step" as B1P1, B1P2: phase P1 up to
m = 0.5, P2 after), data/batch_new.csv (B4, in "Lot"), and
data/batch_projects_reference.txt: per matrix "NAME rows columns", its rows;
and the same three batches and the new one as examples/batches.csv and
examples/batches_new.csv.
Components 1..3 (the model keeps as many as its fit chooses). The matrices
named P1_... and P2_... are those of the batch models of phases P1 and P2,
each of its phase's rows only;
those named BL_... the batch-level dataset of the batch model and its PCA
(batch_level below).

Run: /usr/bin/python3 batch_projects.py
"""
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "project", "tests", "reference"))

from reference_files import autoscale, pls1_component  # noqa: E402
from seriesmatrix_batches import grid_of  # noqa: E402

DATA = os.path.join(HERE, "..", "data")
EXAMPLES = os.path.join(ROOT, "examples")
MATURITY = [
    [0, 0.2, 0.4, 0.6, 0.8, 1.0],
    [0, 0.14, 0.3, 0.52, 0.66, 0.82, 1.0],
    [0, 0.22, 0.44, 0.72, 1.0],
]
NEW_MATURITY = [0, 0.25, 0.5, 0.75, 1.0]
NEW_SHIFT = 1.2
COMPONENTS = 3


def row(i, b, m, shift=0.0):
    return [round(2 * m + 0.3 * b + 0.05 * (i % 3) + shift, 4), round(4 * (m - 0.5) ** 2 + 0.2 * b, 4),
            round(0.2 * ((7 * i) % 5) + m, 4)]


def table():
    rows, i = [], 0
    for b, times in enumerate(MATURITY, start=1):
        for m in times:
            i += 1
            rows.append(("o%d" % i, "B%d" % b, "P1" if m <= 0.5 else "P2", m, row(i, b, m)))
    return rows


def new_batch():
    return [("n%d" % (k + 1), "B4", "P1" if m <= 0.5 else "P2", m, row(19 + k, 2, m, NEW_SHIFT))
            for k, m in enumerate(NEW_MATURITY)]


def write_csv(name, rows, header):
    with open(os.path.join(DATA, name), "w") as f:
        f.write(",".join(header) + "\n")
        for obs, batch, phase, m, x in rows:
            ident = {"Lot": batch, "$BatchID": batch, "Batch": batch, "Step": batch + phase}
            cells = [obs] + [ident[h] for h in header[1:-4]] + ["%g" % m] + ["%.4f" % v for v in x]
            f.write(",".join(cells) + "\n")


def treated(m, batch):
    """Shift each batch to start at 0, then normalise it to the median start and end."""
    out = m.copy()
    for k in np.unique(batch):
        out[batch == k] -= out[batch == k][0]
    starts = np.median([out[batch == k].min() for k in np.unique(batch)])
    ends = np.median([out[batch == k].max() for k in np.unique(batch)])
    for k in np.unique(batch):
        s = out[batch == k]
        out[batch == k] = starts + (s - s.min()) * (ends - starts) / (s.max() - s.min())
    return out


def align(values, maturity, batch, grid):
    return np.array([np.interp(grid, maturity[batch == k], values[batch == k]) for k in np.unique(batch)])


def trajectories(rows, new, prefix):
    """The grid, the aligned scores and their limits of the batch model of
    rows, and, when a new batch is given, its aligned scores and distance to
    the limits; the matrices' names begin with prefix."""
    # The program holds the table as float.
    x = np.array([r[4] for r in rows], dtype=np.float32).astype(float)
    m = np.array([r[3] for r in rows], dtype=np.float32).astype(float)
    batch = np.array([int(r[1][1:]) for r in rows])
    m = treated(m, batch)
    grid = grid_of(m, [int((batch == k).sum()) for k in np.unique(batch)])

    xs = autoscale(x)
    y = autoscale(m[:, None])[:, 0]
    xr, yr = xs.copy(), y.copy()
    ws, ps, ts = [], [], []
    for _ in range(COMPONENTS):
        w, t, p, _, xr, yr = pls1_component(xr, yr)
        ws.append(w)
        ps.append(p)
        ts.append(t)
    W, P = np.array(ws).T, np.array(ps).T

    out = {prefix + "GRID": grid[None, :]}
    for a in range(COMPONENTS):
        aligned = align(ts[a], m, batch, grid)
        average, sd = aligned.mean(axis=0), aligned.std(axis=0, ddof=1)
        upper, lower = average + 3 * sd, average - 3 * sd
        out[prefix + "T%d_ALIGNED" % (a + 1)] = aligned
        out[prefix + "T%d_LIMITS" % (a + 1)] = np.array([upper, lower])
        if new is None:
            continue
        xn = np.array([r[4] for r in new], dtype=np.float32).astype(float)
        mn = np.array([r[3] for r in new], dtype=np.float32).astype(float)
        xn = (xn - x.mean(axis=0)) / x.std(axis=0, ddof=1)
        tn = xn @ W @ np.linalg.inv(P.T @ W)
        tps = np.interp(grid, mn, tn[:, a])
        out[prefix + "TPS%d_ALIGNED" % (a + 1)] = tps[None, :]
        excess = np.maximum(0.0, tps - upper) + np.maximum(0.0, lower - tps)
        out[prefix + "TPS%d_OOC" % (a + 1)] = np.array([[100.0 * excess.sum() / np.abs(upper - lower).sum()]])
    return out


def batch_level(rows, components, level_components):
    """The batch-level dataset of the batch model of rows, made as the import
    makes it by default: per batch its duration (its number of rows), its end
    point (the maturity of its last row) and its aligned scores of components
    1..components at every grid point; then a PCA of it, every column
    autoscaled (ddof 1; a constant column, such as an end point all batches
    share, adds nothing), its scores of level_components components (one row
    per component, one column per batch) and their Hotelling T2 per batch
    over the first a components: sum of t^2 / var(t) (ddof 1)."""
    m = np.array([r[3] for r in rows], dtype=np.float32).astype(float)
    batch = np.array([int(r[1][1:]) for r in rows])
    out = trajectories(rows, None, "")
    columns = [[(batch == k).sum() for k in np.unique(batch)], [m[batch == k][-1] for k in np.unique(batch)]]
    data = np.array(columns).T
    for a in range(components):
        data = np.hstack([data, out["T%d_ALIGNED" % (a + 1)]])
    sd = data.std(axis=0, ddof=1)
    keep = sd > 1e-6 * np.maximum(1.0, np.abs(data).max(axis=0))
    xs = (data[:, keep] - data[:, keep].mean(axis=0)) / sd[keep]
    u, s, _ = np.linalg.svd(xs, full_matrices=False)
    t = (u * s)[:, :level_components]
    t2 = np.cumsum(t ** 2 / t.var(axis=0, ddof=1), axis=1)
    return {"BL_DATA": data, "BL_T": t.T, "BL_T2": t2.T}


def main():
    rows = table()
    write_csv("batch_lot.csv", rows, ["Obs", "Lot", "Time", "X1", "X2", "X3"])
    write_csv("batch_header.csv", rows, ["Obs", "$BatchID", "Time", "X1", "X2", "X3"])
    write_csv("batch_named.csv", rows, ["Obs", "Batch", "Time", "X1", "X2", "X3"])
    write_csv("batch_combined.csv", rows, ["Obs", "Step", "Time", "X1", "X2", "X3"])
    write_csv("batch_new.csv", new_batch(), ["Obs", "Lot", "Time", "X1", "X2", "X3"])

    # The same batches are the shipped example of the README.
    write_csv(os.path.join(EXAMPLES, "batches.csv"), rows, ["Obs", "Lot", "Time", "X1", "X2", "X3"])
    write_csv(os.path.join(EXAMPLES, "batches_new.csv"), new_batch(), ["Obs", "Lot", "Time", "X1", "X2", "X3"])

    out = trajectories(rows, new_batch(), "")
    # With phases each phase has a batch model of its own, fitted on its
    # phase's rows alone.
    for phase in ("P1", "P2"):
        out.update(trajectories([r for r in rows if r[2] == phase], None, phase + "_"))
    # The batch model of the three batches keeps two components (its fit);
    # its batch-level PCA is read with two.
    out.update(batch_level(rows, 2, 2))

    with open(os.path.join(DATA, "batch_projects_reference.txt"), "w") as f:
        for key, matrix in out.items():
            f.write("%s %d %d\n" % (key, matrix.shape[0], matrix.shape[1]))
            for r in matrix:
                f.write(" ".join("%.9g" % v for v in r) + "\n")


if __name__ == "__main__":
    main()
