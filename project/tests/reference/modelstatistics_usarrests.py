#!/usr/bin/python3
"""Reference model statistics of R's USArrests (model/tests/data/usarrests.csv,
50 states x Murder, Assault, UrbanPop, Rape), from numpy alone.

Every column autoscaled (standard deviation with N - 1).

PCA of all four columns, 3 components from the singular value
decomposition; with E_a the residuals after a components:
  PCA_SSX (1 x 4)      sum of E_a^2 for a = 0..3
  PCA_R2XCUM (1 x 3)   1 - SSX[a] / SSX[0] for a = 1..3
  PCA_R2VXCUM (3 x 4)  per variable k: 1 - sum_i E_a[i,k]^2 / sum_i X[i,k]^2

PLS of Murder on the other three, 2 components by NIPALS (w = X'y / |X'y|,
t = X w, p = X't / t't, c = y't / t't, X -= t p', y -= t c):
  PLS_SSX (1 x 3), PLS_R2XCUM (1 x 2)  as for PCA, a = 0..2
  PLS_SSY (1 x 3), PLS_R2YCUM (1 x 2)  the same for Murder
  PLS_RMSEE (1 x 2)  sqrt(sum (y - yhat_a)^2 / (N - a - 1)) in Murder's own
                     units (the scaled residuals times Murder's standard
                     deviation), a = 1..2

A single-response OPLS model of one predictive and one orthogonal
component, and an O2PLS model of one predictive and one X-side orthogonal
component, span the same score space as this PLS model of 2 components, so
their X residuals after all their components are PLS's after 2:
PLS_SSX[2] and PLS_R2XCUM[2] are also their final values.

Writes project/tests/data/modelstatistics_usarrests.txt: per table a line
"NAME rows columns" and its rows.
"""
import numpy as np

from reference_files import autoscale, pls1_component, usarrests, write_matrices


def residual_statistics(x, scores, loadings):
    ss, r2v = [float((x * x).sum())], []
    column0 = (x * x).sum(axis=0)
    for a in range(1, scores.shape[0] + 1):
        e = x - scores[:a].T @ loadings[:a]
        ss.append(float((e * e).sum()))
        r2v.append(1.0 - (e * e).sum(axis=0) / column0)
    return np.array(ss), np.array(r2v)


def main():
    raw = usarrests()
    n = raw.shape[0]
    out = {}

    x = autoscale(raw)
    _, _, vt = np.linalg.svd(x, full_matrices=False)
    p = vt[:3]
    t = p @ x.T
    ssx, r2vx = residual_statistics(x, t, p)
    out["PCA_SSX"] = ssx
    out["PCA_R2XCUM"] = 1.0 - ssx[1:] / ssx[0]
    out["PCA_R2VXCUM"] = r2vx

    xs = autoscale(raw[:, 1:])
    ys = autoscale(raw[:, :1])[:, 0]
    sd_y = raw[:, 0].std(ddof=1)
    e, f = xs.copy(), ys.copy()
    ssx, ssy, rmsee = [float((e * e).sum())], [float(f @ f)], []
    for a in range(1, 3):
        _, _, _, _, e, f = pls1_component(e, f)
        ssx.append(float((e * e).sum()))
        ssy.append(float(f @ f))
        rmsee.append(np.sqrt(((f * sd_y) ** 2).sum() / (n - a - 1)))
    ssx, ssy = np.array(ssx), np.array(ssy)
    out["PLS_SSX"] = ssx
    out["PLS_R2XCUM"] = 1.0 - ssx[1:] / ssx[0]
    out["PLS_SSY"] = ssy
    out["PLS_R2YCUM"] = 1.0 - ssy[1:] / ssy[0]
    out["PLS_RMSEE"] = np.array(rmsee)

    write_matrices("modelstatistics_usarrests.txt", out)


if __name__ == "__main__":
    main()
