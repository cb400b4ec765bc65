#!/usr/bin/python3
"""Reference X residuals per variable, from numpy alone.

The small table of seriesmatrix_models.py (15 observations, X = A..D and Y,
each autoscaled with the N - 1 standard deviation):
  - PLS of Y on X by NIPALS with one response: E(a) = X - sum over the
    first a components of t p', for a = 0..2;
  - O2PLS with one predictive and one X-side orthogonal component, by the
    algorithm of numeric/tests/reference/o2pls_reference.py (first loadings
    from the singular value decomposition): E(a, ax) = X - the first ax
    orthogonal components to po' - the first a predictive t p', for
    (a, ax) = (1, 1), (0, 1) and (1, 0).
The public R table USArrests (model/tests/data/usarrests.csv, 50 x 4),
autoscaled: PCA residuals after a = 1..3 components from the singular value
decomposition.

Residuals do not depend on the signs of the components. Every matrix is
written variables by observations, as a per-variable series holds it, in the
scaled units the model sees; XSD rows hold the standard deviations that undo
the scaling (the residual of a variable in its own units is E times its
standard deviation).

Writes project/tests/data/xprediction_residuals.txt.
"""
import importlib.util
import os

import numpy as np

from reference_files import autoscale, pls1_component, usarrests, write_matrices
from seriesmatrix_models import table

HERE = os.path.dirname(os.path.abspath(__file__))


def o2pls_reference():
    path = os.path.join(HERE, "..", "..", "..", "numeric", "tests", "reference", "o2pls_reference.py")
    found = importlib.util.spec_from_file_location("o2pls_reference", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def pls_residuals(x, y, components):
    out = [x.copy()]
    xr, yr = x.copy(), y.copy()
    for _ in range(components):
        _, _, _, _, xr, yr = pls1_component(xr, yr)
        out.append(xr.copy())
    return out


def main():
    data = table()
    x = autoscale(data[:, 1:])
    y = autoscale(data[:, :1])
    out = {"XSD": data[:, 1:].std(axis=0, ddof=1)}
    for a, e in enumerate(pls_residuals(x, y[:, 0], 2)):
        out["PLS_XVARRES_%d" % a] = e.T

    m = o2pls_reference().o2pls(x, y, 1, 1, 0)
    for a, ax in ((1, 1), (0, 1), (1, 0)):
        e = x.copy()
        for k in range(ax):
            e -= np.outer(m["To"][k], m["Po"][k])
        for k in range(a):
            e -= np.outer(m["T"][k], m["P"][k])
        out["O2PLS_XVARRES_%d_%d_0" % (a, ax)] = e.T

    usa = usarrests()
    xu = autoscale(usa)
    _, _, vt = np.linalg.svd(xu, full_matrices=False)
    out["USA_XSD"] = usa.std(axis=0, ddof=1)
    for a in range(1, 4):
        p = vt[:a]
        out["USA_XVARRES_%d" % a] = (xu - (xu @ p.T) @ p).T
    write_matrices("xprediction_residuals.txt", out)


if __name__ == "__main__":
    main()
