#!/usr/bin/env python3
"""scikit-learn's randomized PCA on the tables of bench/nipals_bench: the
same shapes (10,000 x 1,000, 100,000 x 200, 2,000 x 20,000) and the same
latent structure (six latent directions of scales 10, 7, 5, 3.5, 2.5 and 1.7
over noise of 0.5), autoscaled, in single precision, five components. The
BLAS runs on one thread unless THREADS says otherwise (set before numpy is
loaded). Prints one line per table: the best wall time of REPEATS fits (the
table is made once, outside the timing) and R2X of the five components.

Usage: sklearn_pca.py [SHAPES]   e.g. "10000x1000 100000x200"
"""
import os
import sys

threads = os.environ.get("THREADS", "1")
for name in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS", "BLIS_NUM_THREADS"):
    os.environ[name] = threads

import time  # noqa: E402

import numpy as np  # noqa: E402
from sklearn.decomposition import PCA  # noqa: E402

SCALES = np.array([10.0, 7.0, 5.0, 3.5, 2.5, 1.7], dtype=np.float32)
COMPONENTS = 5
REPEATS = int(os.environ.get("REPEATS", "3"))


def table(rows, columns, seed):
    rng = np.random.default_rng(seed)
    p = (rng.standard_normal((columns, len(SCALES))) / np.sqrt(len(SCALES))).astype(np.float32)
    t = rng.standard_normal((rows, len(SCALES))).astype(np.float32)
    x = (t * SCALES) @ p.T + 0.5 * rng.standard_normal((rows, columns)).astype(np.float32)
    x -= x.mean(axis=0)
    x /= x.std(axis=0)
    return np.ascontiguousarray(x, dtype=np.float32)


def main():
    shapes = sys.argv[1].split() if len(sys.argv) > 1 else ["10000x1000", "100000x200", "2000x20000"]
    for index, shape in enumerate(shapes):
        rows, columns = (int(v) for v in shape.split("x"))
        x = table(rows, columns, 20240517 + index)
        total = float(np.square(x, dtype=np.float64).sum())
        best = None
        for _ in range(REPEATS):
            start = time.perf_counter()
            pca = PCA(n_components=COMPONENTS, svd_solver="randomized", random_state=0)
            scores = pca.fit_transform(x)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
        explained = (np.square(scores, dtype=np.float64).sum(axis=0) / total).round(4).tolist()
        print(f"sklearn-randomized-PCA/{shape}/threads:{threads}  {best * 1000:9.1f} ms  R2X {explained}")


if __name__ == "__main__":
    main()
