#!/usr/bin/python3
"""Expected geometry of the 3D chart fixtures of Chart3DDrawTest.cpp, from
the view and layout rules of platform/charts/README.md; the contour
crossings are cross-checked against contourpy when it is installed.

The view as one 4 x 4 transform of homogeneous data coordinates:
  unit cube   u = S (p - centre) / range      (scales 1804, 1808, 1813 in per cent)
  spin        Rz(spin)                         (1812)
  Y rotation  about the screen's up axis       (1807)
  tilt        Rx(-(90 - elevation))            (1803)
  perspective w = (d - depth) / d, d = 200 / p (1794; p = 0: w = 1)
  screen      sx = cx + fit * x / w, sy = cy - fit * up / w,
              fit = 0.55 * min(view width, view height)
The view area is the window less the header, footer and legend bands.

Run: /usr/bin/python3 chart3d_geometry.py  -> prints the C++ tables."""
import numpy as np


def view_matrix(lo, hi, scales, elevation, yrot, spin):
    lo, hi = np.asarray(lo, float), np.asarray(hi, float)
    S = np.eye(4)
    T = np.eye(4)
    for k in range(3):
        S[k, k] = scales[k] / 100 / (hi[k] - lo[k])
        T[k, 3] = -(lo[k] + hi[k]) / 2
    a, b, t = np.radians(spin), np.radians(yrot), np.radians(-(90 - elevation))
    Rz = np.array([[np.cos(a), -np.sin(a), 0, 0], [np.sin(a), np.cos(a), 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]])
    # rows: screen x, depth-plane y, z before the tilt
    Ry = np.array([[np.cos(b), 0, np.sin(b), 0], [0, 1, 0, 0], [-np.sin(b), 0, np.cos(b), 0], [0, 0, 0, 1]])
    # rows: screen x, up, depth
    Rx = np.array([[1, 0, 0, 0], [0, np.cos(t), -np.sin(t), 0], [0, np.sin(t), np.cos(t), 0], [0, 0, 0, 1]])
    return Rx @ Ry @ Rz @ S @ T


def project(M, points, area, perspective):
    left, top, width, height = area
    fit = 0.55 * min(width, height)
    h = np.c_[points, np.ones(len(points))] @ M.T
    x, up, depth = h[:, 0], h[:, 1], h[:, 2]
    w = np.ones_like(depth) if perspective <= 0 else (200 / perspective - depth) / (200 / perspective)
    return np.c_[left + width / 2 + fit * x / w, top + height / 2 - fit * up / w]


def grid_10():
    # The map fixture: 10 x 10 nodes, x = column / 3, y = row / 4 - 1,
    # z = sin(x) * cos(y) + 0.1 * row.
    rows = []
    for r in range(10):
        for c in range(10):
            x, y = c / 3, r / 4 - 1
            rows.append((x, y, np.sin(x) * np.cos(y) + 0.1 * r))
    return np.array(rows)


VIEWS = [  # elevation, Y rotation, spin, perspective, scales
    (45, 0, 45, 0, (100, 100, 100)),
    (30, 10, 120, 50, (100, 150, 80)),
    (60, 0, -30, 100, (100, 100, 100)),
]


def map_tables():
    pts = grid_10()
    lo, hi = pts.min(axis=0), pts.max(axis=0)
    # 400 x 300 window, no bands.
    print("// kMapViews: elevation, y rotation, spin, perspective, x/y/z scales")
    print("// kMapPixels[view][row * 10 + column] = {sx, sy}")
    print("const double kMapPixels[3][100][2] = {")
    for elevation, yrot, spin, perspective, scales in VIEWS:
        M = view_matrix(lo, hi, scales, elevation, yrot, spin)
        px = project(M, pts, (0, 0, 400, 300), perspective)
        print("  {")
        for i in range(0, 100, 5):
            print("    " + " ".join("{%.3f, %.3f}," % tuple(p) for p in px[i:i + 5]))
        print("  },")
    print("};")


def contour_crossings():
    # z = x^2 + y^2 on 21 x 21 nodes over [-1, 1]^2: the points where each
    # level crosses a grid edge, by linear interpolation along the edge;
    # every contour vertex is one of them, and every one is a vertex.
    n = 21
    xs = np.linspace(-1, 1, n)
    X, Y = np.meshgrid(xs, xs)
    Z = X ** 2 + Y ** 2
    print("// kCrossings[level]: {x, y} where the level crosses a grid edge")
    for level in (0.25, 0.5, 0.75):
        pts = set()
        for axis in (0, 1):
            a = Z[:, :-1] if axis == 0 else Z[:-1, :]
            b = Z[:, 1:] if axis == 0 else Z[1:, :]
            xa = X[:, :-1] if axis == 0 else X[:-1, :]
            xb = X[:, 1:] if axis == 0 else X[1:, :]
            ya = Y[:, :-1] if axis == 0 else Y[:-1, :]
            yb = Y[:, 1:] if axis == 0 else Y[1:, :]
            hit = (a > level) != (b > level)
            t = (level - a[hit]) / (b[hit] - a[hit])
            for px, py in zip(xa[hit] + t * (xb[hit] - xa[hit]), ya[hit] + t * (yb[hit] - ya[hit])):
                pts.add((round(float(px), 4), round(float(py), 4)))
        pts = sorted(pts)
        r = np.hypot(*np.array(pts).T)
        assert np.all(np.abs(r - np.sqrt(level)) < 0.05), level
        # Cross-check with contourpy where it is installed (python3-contourpy):
        # its line vertices and these crossings agree within 0.01 both ways.
        try:
            import contourpy
        except ImportError:
            contourpy = None
        if contourpy is not None:
            lines = contourpy.contour_generator(X, Y, Z, line_type="Separate").lines(level)
            theirs = np.concatenate(lines)
            ours = np.array(pts)
            d1 = np.min(np.hypot(theirs[:, None, 0] - ours[None, :, 0], theirs[:, None, 1] - ours[None, :, 1]), axis=1)
            d2 = np.min(np.hypot(ours[:, None, 0] - theirs[None, :, 0], ours[:, None, 1] - theirs[None, :, 1]), axis=1)
            assert d1.max() < 0.01 and d2.max() < 0.01, (level, d1.max(), d2.max())
            print("// contourpy %s agrees within %.2g" % (contourpy.__version__, max(d1.max(), d2.max())))
        print("// level %g: %d points" % (level, len(pts)))
        print("{" + " ".join("{%.4f, %.4f}," % p for p in pts) + "},")


def top_view():
    # The contour picture: 400 x 400 window, no bands, elevation 90, spin 0:
    # sx = 200 + 220 * x / 2, sy = 200 - 220 * y / 2 for x, y in [-1, 1].
    M = view_matrix((-1, -1, 0), (1, 1, 2), (100, 100, 100), 90, 0, 0)
    corners = project(M, np.array([[-1, -1, 0], [1, 1, 0]]), (0, 0, 400, 400), 0)
    print("// top view corners (-1,-1) and (1,1):", corners.round(3).tolist())


def bands():
    # The PDF fixture: 500 x 400 window, one header line, one footer line,
    # legend of 5 levels and a title (6 rows).
    line, legend_width = 18, 110
    header = (0, 0, 500, line + 4)
    footer = (0, 400 - (line + 4), 500, 400)
    height = 6 * line + 8
    middle = (header[3] + footer[1]) // 2
    legend = (500 - legend_width, middle - height // 2, 500 - 4, middle - height // 2 + height)
    print("// header", header, "footer", footer, "legend", legend)


if __name__ == "__main__":
    map_tables()
    contour_crossings()
    top_view()
    bands()
