#!/usr/bin/python3
"""Reference PLS values of the linnerud data, from numpy.

Run with /usr/bin/python3 (python3-numpy from Debian); writes
app/tests/data/linnerud_pls_reference.txt beside this folder.

The public linnerud data (Tenenhaus 1998, shipped with scikit-learn as
load_linnerud): 20 middle-aged men, three exercises (Chins, Situps, Jumps)
and three physiological measurements (Weight, Waist, Pulse). Here X = the
exercises, Y = the physiological measurements.

Every column centred and scaled to unit variance (standard deviation with
N - 1). PLS2 by NIPALS, 2 components: u starts as the Y column of largest
variance; w = X'u / |X'u|, t = X w, c = Y't / t't, u = Y c / c'c until t
settles; p = X't / t't; X -= t p', Y -= t c'. W* = W (P'W)^-1.

Written as named matrices (name, rows, columns, then the values row by row):
- LINNERUD_X, LINNERUD_Y: the data (20 rows);
- T: the scores, one row per component (20 values each);
- P: the X loadings, one row per component;
- WSTARC: W* of the X variables followed by c of the Y variables, one row
  per component;
- VIP2: VIP after 2 components, VIP_k = sqrt(K sum_a SSY_a w_ka^2 / sum_a
  SSY_a), SSY_a = t_a't_a c_a'c_a;
- R2XCUM: the cumulative explained fraction of the scaled X after each
  component, 1 - |E_a|^2 / |X|^2 (one row, one value per component);
- YPRED2: the fitted Y of 2 components in the units of the data, one row per
  Y variable (T C' sd(y) + mean(y)).
Signs of components are arbitrary: the tests compare them up to the sign of
each row.
"""
import os

import numpy as np

EXERCISE = [
    [5, 162, 60], [2, 110, 60], [12, 101, 101], [12, 105, 37], [13, 155, 58],
    [4, 101, 42], [8, 101, 38], [6, 125, 40], [15, 200, 40], [17, 251, 250],
    [17, 120, 38], [13, 210, 115], [14, 215, 105], [1, 50, 50], [6, 70, 31],
    [12, 210, 120], [4, 60, 25], [11, 230, 80], [15, 225, 73], [2, 110, 43],
]
PHYSIOLOGICAL = [
    [191, 36, 50], [189, 37, 52], [193, 38, 58], [162, 35, 62], [189, 35, 46],
    [182, 36, 56], [211, 38, 56], [167, 34, 60], [176, 31, 74], [154, 33, 56],
    [169, 34, 50], [166, 33, 52], [154, 34, 64], [247, 46, 50], [193, 36, 46],
    [202, 37, 62], [176, 37, 54], [157, 32, 52], [156, 33, 54], [138, 33, 68],
]
COMPONENTS = 2


def nipals(x, y, components):
    xr, yr = x.copy(), y.copy()
    ts, ws, ps, cs, ssy, r2x = [], [], [], [], [], []
    ssx0 = (x ** 2).sum()
    for _ in range(components):
        u = yr[:, np.argmax(yr.var(axis=0))].copy()
        t_old = None
        for _ in range(10000):
            w = xr.T @ u
            w /= np.linalg.norm(w)
            t = xr @ w
            c = yr.T @ t / (t @ t)
            u = yr @ c / (c @ c)
            if t_old is not None and np.linalg.norm(t - t_old) < 1e-13 * np.linalg.norm(t):
                break
            t_old = t
        p = xr.T @ t / (t @ t)
        xr = xr - np.outer(t, p)
        yr = yr - np.outer(t, c)
        ts.append(t)
        ws.append(w)
        ps.append(p)
        cs.append(c)
        ssy.append((t @ t) * (c @ c))
        r2x.append(1.0 - (xr ** 2).sum() / ssx0)
    return (np.array(ts).T, np.array(ws).T, np.array(ps).T, np.array(cs).T, np.array(ssy), np.array(r2x))


def main():
    xraw = np.array(EXERCISE, dtype=float)
    yraw = np.array(PHYSIOLOGICAL, dtype=float)
    xm, xs = xraw.mean(axis=0), xraw.std(axis=0, ddof=1)
    ym, ys = yraw.mean(axis=0), yraw.std(axis=0, ddof=1)
    x, y = (xraw - xm) / xs, (yraw - ym) / ys
    t, w, p, c, ssy, r2x = nipals(x, y, COMPONENTS)
    wstar = w @ np.linalg.inv(p.T @ w)
    vip = np.sqrt(w.shape[0] * ((w ** 2) @ ssy) / ssy.sum())
    ypred = (t @ c.T) * ys + ym
    out = {
        "LINNERUD_X": xraw,
        "LINNERUD_Y": yraw,
        "T": t.T,
        "P": p.T,
        "WSTARC": np.hstack([wstar.T, c.T]),
        "VIP2": vip.reshape(1, -1),
        "R2XCUM": r2x.reshape(1, -1),
        "YPRED2": ypred.T,
    }
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "linnerud_pls_reference.txt")
    with open(path, "w") as f:
        for name, m in out.items():
            f.write("%s %d %d\n" % (name, m.shape[0], m.shape[1]))
            for row in m:
                f.write(" ".join("%.10g" % v for v in row) + "\n")


if __name__ == "__main__":
    main()
