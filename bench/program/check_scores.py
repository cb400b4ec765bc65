#!/usr/bin/python3
"""Compares the scores a report of pca_scores.oztemplate lists with numpy's
PCA of the same table (centred, scaled to unit variance): every score within
1e-5 of the largest one, each component up to its sign.
Usage: check_scores.py TABLE.csv REPORT.html"""
import re
import sys

import numpy as np
import pandas as pd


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
    worst = np.abs(scores - listed).max()
    print("per component:", np.abs(scores - listed).max(axis=0))
    bound = 1e-5 * np.abs(scores).max()
    print(f"scores: largest {np.abs(scores).max():.4f}, worst difference {worst:.3g}, bound {bound:.3g}")
    sys.exit(0 if worst <= bound else 1)


if __name__ == "__main__":
    main()
