#!/usr/bin/python3
"""The program's job done with pandas, scikit-learn and matplotlib: read the
table, scale it to unit variance, fit a three-component PCA, compute each
observation's distance to the model, save the scores and write an HTML page
with the summary, a scatter of the scores as PNG and the observations beyond
the critical distance. Prints the wall time and peak RSS after each stage.
Usage: python_job.py TABLE.csv OUTDIR"""
import os
import resource
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402
from scipy import stats  # noqa: E402
from sklearn.decomposition import PCA  # noqa: E402
from sklearn.preprocessing import StandardScaler  # noqa: E402

START = time.monotonic()


def stage(name):
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
    print(f"python {name:8s} {time.monotonic() - START:8.2f} s  peak {peak:8.1f} MB", flush=True)


def main():
    table, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    frame = pd.read_csv(table, index_col=0)
    x = frame.to_numpy(dtype=np.float32)
    stage("read")
    z = StandardScaler().fit_transform(x)
    pca = PCA(n_components=3)
    t = pca.fit_transform(z)
    residual = z - t @ pca.components_
    n, k = z.shape
    a = 3
    s = np.sqrt((residual**2).sum(axis=1) / (k - a))
    s0 = np.sqrt((residual**2).sum() / ((n - a - 1) * (k - a)))
    dmodx = s / s0
    dcrit = np.sqrt(stats.f.ppf(0.95, k - a, (n - a - 1) * (k - a)))
    stage("fit")
    np.save(os.path.join(out, "scores.npy"), t)
    stage("save")
    fig, ax = plt.subplots(figsize=(6, 5))
    ax.scatter(t[:, 0], t[:, 1], s=2)
    ax.set_xlabel("t[1]")
    ax.set_ylabel("t[2]")
    fig.savefig(os.path.join(out, "scores.png"), dpi=100)
    plt.close(fig)
    beyond = frame.index[dmodx > dcrit]
    with open(os.path.join(out, "report.html"), "w") as f:
        f.write("<html><body><h1>Benchmark table overview</h1>\n")
        f.write(f"<p>Observations {n}, variables {k}, components {a}, "
                f"R2X(cum) {pca.explained_variance_ratio_.sum():.3f}</p>\n")
        f.write('<img src="scores.png">\n')
        f.writelines(f"<p>Observation {i} lies beyond the critical distance to the model.</p>\n" for i in beyond)
        f.write("</body></html>\n")
    stage("report")


if __name__ == "__main__":
    main()
