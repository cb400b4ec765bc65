#!/usr/bin/python3
"""Reference decompositions, inverses and regression coefficients.

Writes numeric/tests/data/svd/reference.txt, read by the SVD and inverse
tests. Every input table holds single-precision numbers, so that the float
and the double matrix hold the same data. Each line is:
  name rows columns values...   (row by row)

For each case NAME of the singular value decomposition:
  NAME.A       the m x n matrix (m >= n)
  NAME.W       1 x n singular values, largest first (numpy.linalg.svd)
  NAME.U       m x n left singular vectors, columns in the order of W
  NAME.V       n x n right singular vectors, columns in the order of W
  NAME.PINV    n x m pseudo-inverse V diag(1/W) U' (numpy.linalg.pinv)
For each square case NAME of the inverse:
  NAME.A, NAME.INV (numpy.linalg.inv)
For each regression case NAME:
  NAME.X (p x N regressors by observations), NAME.Y (q x N),
  NAME.B (p x q least-squares coefficients, numpy.linalg.lstsq of X' on Y')
Run: /usr/bin/python3 numeric/tests/reference/svd_inverse.py
"""
import os

import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "svd", "reference.txt")


def table(rng, rows, cols, scale=2.0):
    return rng.normal(0.0, scale, (rows, cols)).astype(np.float32).astype(np.float64)


def emit(out, name, m):
    m = np.atleast_2d(m)
    values = " ".join(repr(float(x)) for x in m.ravel())
    out.write(f"{name} {m.shape[0]} {m.shape[1]} {values}\n")


def main():
    rng = np.random.default_rng(20240611)
    svd_cases = {
        "tall": table(rng, 9, 4),
        "square": table(rng, 6, 6),
        "column": table(rng, 7, 1),
        "single": np.array([[-3.5]]),
        "wide_spread": table(rng, 8, 5) @ np.diag([1000.0, 30.0, 1.0, 0.05, 0.002]).astype(np.float32),
        "big": table(rng, 40, 25),
    }
    svd_cases["wide_spread"] = svd_cases["wide_spread"].astype(np.float32).astype(np.float64)
    inverse_cases = {
        "inv3": table(rng, 3, 3),
        "inv7": table(rng, 7, 7),
        # Needs row exchanges at every step: small leading entries.
        "pivoting": np.array([[1e-4, 2.0, 1.0], [3.0, 1e-4, 2.0], [1.0, 4.0, 1e-4]]).astype(np.float32).astype(np.float64),
    }
    regression_cases = {
        "reg": (table(rng, 3, 12), table(rng, 2, 12)),
        "reg1": (table(rng, 1, 6), table(rng, 1, 6)),
    }
    with open(OUT, "w") as out:
        for name, a in svd_cases.items():
            u, w, vt = np.linalg.svd(a, full_matrices=False)
            emit(out, name + ".A", a)
            emit(out, name + ".W", w)
            emit(out, name + ".U", u)
            emit(out, name + ".V", vt.T)
            emit(out, name + ".PINV", np.linalg.pinv(a))
        for name, a in inverse_cases.items():
            emit(out, name + ".A", a)
            emit(out, name + ".INV", np.linalg.inv(a))
        for name, (x, y) in regression_cases.items():
            b, *_ = np.linalg.lstsq(x.T, y.T, rcond=None)
            emit(out, name + ".X", x)
            emit(out, name + ".Y", y)
            emit(out, name + ".B", b)


if __name__ == "__main__":
    main()
