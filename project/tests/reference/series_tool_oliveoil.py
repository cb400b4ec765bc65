#!/usr/bin/python3
"""Reference series of a PLS model of the public oliveoil table, for the
series that the developer tool ozprintseries prints.

Run with /usr/bin/python3 (python3-numpy from Debian). The table and the
PLS2 fit (NIPALS, 2 components, every column centred and scaled to unit
variance with N - 1) are those of seriesmatrix_coefficients.py, here on all
16 olive oils. With T = X W* and p_a = X't_a / t_a't_a, E = X - T P':
  - T       2 x 16, the scores (one row per component);
  - DMODX   2 x 16, row a: the normalised distance to the model after a
            components, s_i / s_0 with s_i^2 = sum_k e_ik^2 / ((K - a)(N - a - 1) / N)
            and s_0^2 = sum e^2 / ((N - a - 1)(K - a));
  - T2      2 x 16, row a: Hotelling's T2 with components 1..a,
            sum_b t_ib^2 / var(t_b) (variance with N - 1);
  - VIP     2 x 5, row a: VIP after a components,
            sqrt(K sum_{b<=a} SSY_b w_kb^2 / sum_{b<=a} SSY_b);
  - YPRED   6 x 16, the fitted responses of 2 components in the data's units.
Writes project/tests/data/series_tool_oliveoil.txt: for each matrix a line
"NAME rows columns" and its rows.
"""
import numpy as np

from reference_files import write_matrices
from seriesmatrix_coefficients import nipals, olive_table, vip

A = 2


def main():
    x, y, _, _, ym, ys = olive_table()
    N, K = x.shape
    w, wstar, c, ssy = nipals(x, y, A)
    t = x @ wstar
    p = x.T @ t / np.sum(t * t, axis=0)

    dmodx, t2 = [], []
    for a in range(1, A + 1):
        e = x - t[:, :a] @ p[:, :a].T
        s_obs = np.sum(e ** 2, axis=1) / ((K - a) * (N - a - 1) / N)
        s0 = np.sum(e ** 2) / ((N - a - 1) * (K - a))
        dmodx.append(np.sqrt(s_obs / s0))
        t2.append(np.sum(t[:, :a] ** 2 / t[:, :a].var(axis=0, ddof=1), axis=1))

    fitted = (x @ wstar @ c.T) * ys + ym
    write_matrices("series_tool_oliveoil.txt", {
        "T": t.T,
        "DMODX": np.array(dmodx),
        "T2": np.array(t2),
        "VIP": np.array([vip(w, ssy, a) for a in range(1, A + 1)]),
        "YPRED": fitted.T,
    })


if __name__ == "__main__":
    main()
