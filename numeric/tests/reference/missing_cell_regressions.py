"""The regressions of the NIPALS fits on data with missing cells (NaN here),
shared by the numpy references that work with holes: each coefficient skips
the missing pairs, and its denominator is at least a third of the
regressor's whole sum of squares."""
import numpy as np


def rows_on(M, v):
    """Element i: row i of M regressed on v."""
    out = np.full(M.shape[0], np.nan)
    vp = ~np.isnan(v)
    alls = (v[vp] ** 2).sum()
    for i in range(M.shape[0]):
        m = vp & ~np.isnan(M[i])
        if m.any():
            out[i] = (M[i, m] * v[m]).sum() / max((v[m] ** 2).sum(), alls / 3)
    return out


def cols_on(M, t):
    """Element j: column j of M regressed on t."""
    return rows_on(M.T, t)
