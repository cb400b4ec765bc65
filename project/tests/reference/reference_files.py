"""What the reference scripts of this folder share: the autoscaling of their
tables, a PLS component of one response and the writers of the files in project/tests/data that the C++
tests read.
"""
import csv
import os

import numpy as np

DATA_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def data_path(name):
    return os.path.join(DATA_DIR, name)


def usarrests():
    """R's USArrests (model/tests/data/usarrests.csv): 50 states x Murder,
    Assault, UrbanPop, Rape."""
    source = data_path(os.path.join("..", "..", "..", "model", "tests", "data", "usarrests.csv"))
    with open(source, newline="") as f:
        rows = list(csv.reader(f))
    return np.array([[float(v) for v in r[1:]] for r in rows[1:]])


def autoscale(m):
    """Each column centred and scaled to unit variance (standard deviation with N - 1)."""
    return (m - m.mean(axis=0)) / m.std(axis=0, ddof=1)


def pls1_component(x, y):
    """One PLS component of a single response (NIPALS needs no iteration).

    Returns the weights w, the scores t, the loadings p, the response's
    weight c and x and y with the component taken out.
    """
    w = x.T @ y
    w /= np.linalg.norm(w)
    t = x @ w
    tt = t @ t
    p = x.T @ t / tt
    c = y @ t / tt
    return w, t, p, c, x - np.outer(t, p), y - t * c


def write_matrices(name, matrices, digits=9):
    """Writes data/<name>: per matrix a line "NAME rows columns", then its rows.

    matrices holds (NAME, matrix) pairs or is a dict; a vector is one row.
    """
    pairs = matrices.items() if isinstance(matrices, dict) else matrices
    with open(data_path(name), "w") as f:
        for key, m in pairs:
            m = np.atleast_2d(np.asarray(m))
            f.write("%s %d %d\n" % (key, m.shape[0], m.shape[1]))
            for row in m:
                f.write(" ".join("%.*g" % (digits, v) for v in row) + "\n")


def write_vectors(name, vectors, digits=9):
    """Writes data/<name>: per vector a line "NAME count", then its values on one line."""
    with open(data_path(name), "w") as f:
        for key, values in vectors.items():
            f.write("%s %d\n%s\n" % (key, len(values), " ".join("%.*g" % (digits, v) for v in values)))
