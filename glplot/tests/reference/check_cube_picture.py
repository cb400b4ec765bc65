#!/usr/bin/python3
"""The plot cube and its axes seen from the eye (2, 3, 4), checked with numpy.

Run by CTest with the glplot test program as argument: the program's
GeometryDump.CubeAndAxesFromTwoThreeFour test renders the cube and axes off
screen and writes cube.png together with cube.txt (the model-view and
projection matrices GL held, read back with glGet; the back walls; the
outline edges; every wall's grid lines and the tick-number anchors in cube
coordinates). This script projects those with numpy and checks the picture:
- the back walls of that eye are sides 1, 3 and 4 (y, z and x minimum), and
  the outline edges come in the order (1,2), (1,5), (3,0), (3,5), (4,0), (4,2);
- every 0x808080 pixel lies on a projected grid line of a back wall, each
  back wall's lines are drawn along their length, and the lines of the front
  walls 0, 2 and 5 are not drawn;
- each of the six axis edges is drawn in the axis colour (red);
- every tick number has text pixels (the blue annotation colour) next to its
  projected anchor.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

BACK = [1, 3, 4]
EDGES = [(1, 2), (1, 5), (3, 0), (3, 5), (4, 0), (4, 2)]


def read_scene(path):
    scene = {"grid": [], "labels": [], "edges": []}
    with open(path) as f:
        for line in f:
            p = line.split()
            if not p:
                continue
            if p[0] in ("modelview", "projection"):
                scene[p[0]] = np.array([float(v) for v in p[1:17]]).reshape(4, 4).T  # column-major
            elif p[0] == "viewport":
                scene["viewport"] = [int(v) for v in p[1:5]]
            elif p[0] == "size":
                scene["size"] = int(p[1])
            elif p[0] == "back":
                scene["back"] = [int(v) for v in p[1:]]
            elif p[0] == "edge":
                scene["edges"].append((int(p[1]), int(p[2])))
            elif p[0] == "grid":
                scene["grid"].append((int(p[1]), np.array([float(v) for v in p[2:5]]), np.array([float(v) for v in p[5:8]])))
            elif p[0] == "label":
                scene["labels"].append((int(p[1]), np.array([float(v) for v in p[2:5]]), int(p[5]), p[6]))
    return scene


def projector(scene):
    m = scene["projection"] @ scene["modelview"]
    vx, vy, vw, vh = scene["viewport"]
    size = scene["size"]

    def project(p):
        clip = m @ np.append(p, 1.0)
        ndc = clip[:3] / clip[3]
        x = vx + (ndc[0] + 1) / 2 * vw
        y = vy + (ndc[1] + 1) / 2 * vh
        return np.array([x - 0.5, size - y - 0.5])  # pixel centres, rows top down

    return project


def segment_distance(points, a, b):
    d = b - a
    t = np.clip(((points - a) @ d) / max(d @ d, 1e-12), 0, 1)
    return np.linalg.norm(points - (a + t[:, None] * d), axis=1)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_cube_picture.py <glplot_tests>")
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, OZ_GEOMETRY_DUMP_DIR=folder)
        run = subprocess.run([sys.argv[1], "--gtest_filter=GeometryDump.CubeAndAxesFromTwoThreeFour"], env=env,
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("the picture test failed:\n" + run.stdout + run.stderr)
        if not os.path.exists(os.path.join(folder, "cube.txt")):
            print("no picture written (no off-screen GL); skipped")
            return
        scene = read_scene(os.path.join(folder, "cube.txt"))
        picture = np.asarray(Image.open(os.path.join(folder, "cube.png")).convert("RGB")).astype(int)
    errors = []
    project = projector(scene)
    if scene["back"] != BACK:
        errors.append("back walls %s, not %s" % (scene["back"], BACK))
    if scene["edges"] != EDGES:
        errors.append("outline edges %s, not %s" % (scene["edges"], EDGES))

    red, green, blue = picture[..., 0], picture[..., 1], picture[..., 2]
    ys, xs = np.nonzero((red == 0x80) & (green == 0x80) & (blue == 0x80))
    grey = np.stack([xs, ys], axis=1).astype(float)
    if len(grey) < 100:
        errors.append("only %d grid pixels" % len(grey))
    segments = [(side, project(a), project(b)) for side, a, b in scene["grid"]]
    back_segments = [s for s in segments if s[0] in BACK]
    near_back = np.full(len(grey), np.inf)
    for _, a, b in back_segments:
        near_back = np.minimum(near_back, segment_distance(grey, a, b))
    off = int(np.sum(near_back > 1.6))
    if off:
        errors.append("%d grid pixels off the back walls' lines" % off)

    def drawn_fraction(a, b, skip):
        # Samples along the inner part of the segment that no other line
        # drawn in grey or red crosses nearby.
        hits = total = 0
        for t in np.linspace(0.08, 0.92, 60):
            p = a + t * (b - a)
            if skip(p):
                continue
            x, y = int(round(p[0])), int(round(p[1]))
            win = picture[max(0, y - 1):y + 2, max(0, x - 1):x + 2]
            total += 1
            hits += bool(np.any(np.all(win == 0x80, axis=-1)))
        return hits, total

    def on_cube_edge(a, b):
        # Lines at the first and last tick run along the cube's edges, where
        # neighbouring walls and the axes draw over them.
        return sum(abs(abs(a[k]) - 1) < 1e-6 and abs(abs(b[k]) - 1) < 1e-6 for k in range(3)) >= 2

    for side in BACK:
        for (_, a3, b3), (_, a, b) in zip([g for g in scene["grid"] if g[0] == side],
                                          [s for s in back_segments if s[0] == side]):
            if on_cube_edge(a3, b3):
                continue
            hits, total = drawn_fraction(a, b, lambda p: False)
            # One-pixel lines 0.001 inside the filled wall lose a few pixels
            # to the depth test.
            if total and hits < 0.6 * total:
                errors.append("back wall %d: line %s-%s drawn at %d of %d samples" % (side, a.round(1), b.round(1), hits, total))
    for side, a, b in segments:
        if side in BACK:
            continue

        def close_to_back(p):
            return any(segment_distance(p[None, :], c, d)[0] < 3 for _, c, d in back_segments)

        hits, total = drawn_fraction(a, b, close_to_back)
        if total and hits > 0.2 * total:
            errors.append("front wall %d: grid line %s-%s drawn at %d of %d samples" % (side, a.round(1), b.round(1), hits, total))

    # The six axis edges in red, a quarter along each.
    corner = {0: ("y", 1), 1: ("y", -1), 2: ("z", 1), 3: ("z", -1), 4: ("x", -1), 5: ("x", 1)}
    for s1, s2 in scene["edges"]:
        p = {"x": None, "y": None, "z": None}
        for s in (s1, s2):
            axis, v = corner[s]
            p[axis] = v
        along = [k for k in p if p[k] is None][0]
        p[along] = -0.5
        w = project(np.array([p["x"], p["y"], p["z"]], dtype=float))
        x, y = int(round(w[0])), int(round(w[1]))
        win = picture[y - 1:y + 2, x - 1:x + 2]
        if not np.any((win[..., 0] > 200) & (win[..., 1] < 80) & (win[..., 2] < 80)):
            errors.append("axis edge (%d,%d) not drawn at %d, %d" % (s1, s2, x, y))

    # Tick numbers: blue text pixels in the box their attach point opens
    # away from the cube (0 top left, 1 top right, 2 bottom left, 3 bottom
    # right: the corner of the text at the anchor).
    text = (blue - red) > 60
    for edge, p, attach, label in scene["labels"]:
        ax, ay = project(p)
        left = attach in (0, 2)
        top = attach in (0, 1)
        x0, x1 = (ax - 3, ax + 36) if left else (ax - 36, ax + 3)
        y0, y1 = (ay - 3, ay + 18) if top else (ay - 18, ay + 3)
        box = text[max(0, int(y0)):int(y1) + 1, max(0, int(x0)):int(x1) + 1]
        if np.sum(box) < 6:
            errors.append("tick number %s of edge %d missing near %.0f, %.0f" % (label, edge, ax, ay))
    if not scene["labels"]:
        errors.append("no tick numbers")

    print("%d grid pixels, %d grid lines, %d tick numbers" % (len(grey), len(segments), len(scene["labels"])))
    if errors:
        sys.exit("\n".join(errors))


if __name__ == "__main__":
    main()
