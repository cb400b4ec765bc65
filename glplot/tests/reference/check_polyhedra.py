#!/usr/bin/python3
"""The polyhedral symbols as GL draws them, checked with scipy's convex hull.

Run by CTest with the glplot test program as argument: the program's
GeometryDump.PolyhedraAsDrawn test writes every drawn polygon of the
tetrahedron, octahedron, icosahedron, dodecahedron and cube (taken from GL's
feedback buffer) to polyhedra.txt; this script then checks, per shape:
- every vertex lies on the radius the shape's rules state;
- every vertex is a vertex of the convex hull (nothing dented or missing);
- every drawn polygon winds counter-clockwise seen from outside: its normal
  points along its centroid's direction and along the outward normal of the
  hull facet it lies in;
- the drawn polygons cover the hull's whole surface once (areas agree).
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy.spatial import ConvexHull


def read_dump(path):
    shapes = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "shape":
                shapes.append({"name": parts[1], "radius": float(parts[2]), "faces": int(parts[3]), "polys": []})
            elif parts[0] == "poly":
                n = int(parts[1])
                pts = np.array([float(v) for v in parts[2:2 + 3 * n]]).reshape(n, 3)
                shapes[-1]["polys"].append(pts)
    return shapes


def newell_normal(pts):
    n = np.zeros(3)
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        n += np.array([(a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]), (a[0] - b[0]) * (a[1] + b[1])])
    return n


def check(shape):
    errors = []
    name, radius = shape["name"], shape["radius"]
    verts = np.unique(np.round(np.vstack(shape["polys"]), 5), axis=0)
    dist = np.linalg.norm(verts, axis=1)
    if np.max(np.abs(dist - radius)) > 1e-4 * radius:
        errors.append("%s: vertices at %s, not %g" % (name, sorted(set(np.round(dist, 5))), radius))
    hull = ConvexHull(verts)
    if len(hull.vertices) != len(verts):
        errors.append("%s: %d of %d vertices on the hull" % (name, len(hull.vertices), len(verts)))
    area = 0.0
    for k, pts in enumerate(shape["polys"]):
        n = newell_normal(pts)
        a = np.linalg.norm(n) / 2
        area += a
        c = pts.mean(axis=0)
        cos_c = np.dot(n, c) / np.linalg.norm(n) / np.linalg.norm(c)
        if cos_c < 0.5:
            errors.append("%s: polygon %d faces inward (cos %.3f to its centroid)" % (name, k, cos_c))
            continue
        # The hull facet the polygon lies in: same outward normal and offset.
        unit = n / np.linalg.norm(n)
        match = [eq for eq in hull.equations if np.dot(eq[:3], unit) > 1 - 1e-5 and abs(np.dot(eq[:3], c) + eq[3]) < 1e-4]
        if not match:
            errors.append("%s: polygon %d is not on a hull facet wound outward" % (name, k))
    if abs(area - hull.area) > 1e-4 * hull.area:
        errors.append("%s: drawn area %.6f, hull area %.6f" % (name, area, hull.area))
    return errors


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_polyhedra.py <glplot_tests>")
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, OZ_GEOMETRY_DUMP_DIR=folder)
        run = subprocess.run([sys.argv[1], "--gtest_filter=GeometryDump.PolyhedraAsDrawn"], env=env,
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("the dump failed:\n" + run.stdout + run.stderr)
        path = os.path.join(folder, "polyhedra.txt")
        if not os.path.exists(path):
            # No off-screen GL: the test skipped, as the other GL tests do.
            print("no dump written (no off-screen GL); skipped")
            return
        shapes = read_dump(path)
    names = [s["name"] for s in shapes]
    if names != ["Tetrahedron", "Octahedron", "Icosahedron", "Dodecahedron", "Cube"]:
        sys.exit("unexpected shapes %s" % names)
    errors = []
    for s in shapes:
        errors += check(s)
        print("%s: %d polygons on radius %g" % (s["name"], len(s["polys"]), s["radius"]))
    if errors:
        sys.exit("\n".join(errors))


if __name__ == "__main__":
    main()
