#!/usr/bin/python3
"""Compares the scores a report of pca_scores.oztemplate lists with numpy's
PCA of the same table (centred, scaled to unit variance).

The program's components come from the NIPALS iteration, which stops once
the score vector changes by less than 1e-5 of its length from one round to
the next. Where two eigenvalues are close (here the second is 0.61 of the
first, squared) that leaves each component turned towards its neighbours by
about that much, a rotation inside the space the components span: the
difference per component then reaches some 1.6e-5 of the largest score even
though the space itself is exact. So the check has two parts:
  - the space: each listed score vector, less its least-squares fit on
    numpy's first three components, within 1e-5 of the largest score (this
    is where single-precision storage or a wrong scaling would show);
  - per component (up to its sign): within 1e-5 of the largest score plus
    what the stop criterion allows, the rotation angle times the largest
    score, with the angles printed.
Usage: check_scores.py TABLE.csv REPORT.html"""
import re
import sys

import numpy as np
import pandas as pd

# The iteration's stop: the squared relative change of the scores below 1e-10.
STOP_CHANGE = 1e-5


def main():
    table, report = sys.argv[1], sys.argv[2]
    # The program holds the table in single precision: so does the reference.
    x = pd.read_csv(table, index_col=0).to_numpy(dtype=np.float32).astype(np.float64)
    html = open(report, encoding="utf-8").read()
    cells = re.findall(r'<td align="right">([^<]*)</td>', html)
    listed = np.array([float(c) for c in cells]).reshape(-1, 3)
    if listed.shape[0] != x.shape[0]:
        sys.exit(f"the report lists {listed.shape[0]} rows, the table has {x.shape[0]}")
    z = (x - x.mean(axis=0)) / x.std(axis=0, ddof=1)
    u, s, _ = np.linalg.svd(z, full_matrices=False)
    scores = u[:, :3] * s[:3]
    scores *= np.sign((scores * listed).sum(axis=0))
    largest = np.abs(scores).max()
    bound = 1e-5 * largest

    # The space: listed = scores @ R + residual.
    rotation, *_ = np.linalg.lstsq(scores, listed, rcond=None)
    residual = np.abs(listed - scores @ rotation).max()
    # Turned towards the neighbours: the off-diagonal of R, in radians.
    angles = rotation - np.diag(np.diag(rotation))
    angle = np.abs(angles * (s[:3, None] / s[None, :3])).max()
    worst = np.abs(scores - listed).max()
    print("per component:", np.abs(scores - listed).max(axis=0))
    print(f"scores: largest {largest:.4f}, worst difference {worst:.3g}, bound {bound:.3g}")
    print(f"space: worst difference outside numpy's components {residual:.3g} (bound {bound:.3g}); "
          f"largest turn between components {angle:.3g} rad")
    # A power iteration whose round changes the scores by STOP_CHANGE is that
    # far from its limit times 1 / (1 - ratio), the ratio being the squared
    # quotient of neighbouring singular values (the closest pair counts).
    ratio = max((s[k + 1] / s[k]) ** 2 for k in range(3))
    allowed = bound + largest * STOP_CHANGE / (1.0 - ratio)
    print(f"per component allowed by the stop criterion: {allowed:.3g}")
    ok = residual <= bound and worst <= allowed
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
