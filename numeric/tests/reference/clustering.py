#!/usr/bin/python3
"""Reference merge heights of hierarchical clustering, computed with
scipy.cluster.hierarchy, for the clustering tests.

Each fixture holds the data (single precision, as the C++ side keeps it) and
the merge heights of one linkage in ascending order:
    rows columns
    <rows lines of values>
    heights count
    <count heights>
Ward heights are given as the increase of the error sum of squares, the
distance ErrorSSIncrease reports: scipy's Ward distance is sqrt(2 * increase).

Run from this folder: ./clustering.py  (writes ../data/clustering/*.txt)
"""
import os
import numpy as np
from scipy.cluster.hierarchy import linkage

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "clustering")


def write(name, data, heights):
    with open(os.path.join(OUT, name), "w") as f:
        f.write("%d %d\n" % data.shape)
        for row in data:
            f.write(" ".join("%.9g" % v for v in row) + "\n")
        f.write("heights %d\n" % len(heights))
        for h in heights:
            f.write("%.17g\n" % h)


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = np.random.default_rng(20240611)

    # Random data: single linkage (Euclidean) and Ward.
    x = rng.normal(size=(40, 3)).astype(np.float32)
    z = linkage(x.astype(np.float64), method="single", metric="euclidean")
    write("single_random.txt", x, np.sort(z[:, 2]))

    y = (rng.normal(size=(60, 4)) * 2.0 + 1.0).astype(np.float32)
    z = linkage(y.astype(np.float64), method="ward")
    write("ward_random.txt", y, np.sort(z[:, 2] ** 2 / 2.0))

    # Three well separated groups of eight: Ward must find them.
    centres = np.array([[0, 0, 0], [20, 0, 5], [0, 25, -10]], dtype=np.float64)
    groups = np.vstack([c + rng.normal(scale=0.7, size=(8, 3)) for c in centres]).astype(np.float32)
    order = rng.permutation(len(groups))
    groups = groups[order]
    z = linkage(groups.astype(np.float64), method="ward")
    write("ward_groups.txt", groups, np.sort(z[:, 2] ** 2 / 2.0))
    with open(os.path.join(OUT, "ward_groups_labels.txt"), "w") as f:
        f.write(" ".join(str(int(g) + 1) for g in order // 8) + "\n")


if __name__ == "__main__":
    main()
