#!/usr/bin/python3
"""Reference values of the series transformations, from numpy and scipy.

Series: SERIES, three rows over 40 columns (a noisy sine with a trend, a
second noisy series, a constant row), rounded to float32.
  AUTO    correlations at lags 0..40 of rows 1 and 2 (mean detrending): the
          series padded with zeros to a power of two not below 40 + 40,
          centred and scaled to unit length, the circular correlation summed
          with numpy.roll (numeric/tests/reference/fourier.py).
  SPEC    power spectrum of rows 1 and 2 with segments of 32 values, half
          overlapping, mean detrending, density scaling, the Hann weights of
          the library, from scipy.signal.welch on the series extended as the
          library extends it (fourier.py); then 10 log10.
  EWMA    row 1 in subgroups of 4: the subgroup means (numpy), the EWMA
          starting at the target 0.5 with lambda 0.3.
  HIST    numpy.histogram counts of row 1 over the bin edges HIST_EDGES
          (width 0.45 from -1, the bins the test checks the library chose).
The small table of seriesmatrix_models.py as dataset variables A..D
(15 observations):
  CROSS   correlations sum_k C(j + k) A(k) at lags -5..5, mean detrending.
  SUBDIV  A - C and (A - C) / D, a divisor 0 replaced by 1.

Writes project/tests/data/series_transformations.txt.
Run: /usr/bin/python3 project/tests/reference/series_transformations.py
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "numeric", "tests",
                                "reference"))
from fourier import correlation, spectrum  # noqa: E402

from reference_files import write_matrices  # noqa: E402

HIST_LOW = -1.0
HIST_WIDTH = 0.45


def series():
    rng = np.random.default_rng(33)
    t = np.arange(40)
    one = np.sin(2 * np.pi * t / 9.0) + 0.03 * t + rng.normal(0, 0.25, t.size)
    two = 0.5 * np.cos(2 * np.pi * t / 5.0) + rng.normal(0, 0.4, t.size)
    three = np.full(t.size, 2.5)
    return np.array([one, two, three]).astype(np.float32).astype(np.float64)


def small_table():
    i = np.arange(1, 16)
    return {"A": i * 1.0, "B": (i * i % 7) * 1.0, "C": (5 * i % 11) * 1.0, "D": (i % 3) * 1.0}


def main():
    s = series()
    out = {"SERIES": s}
    out["AUTO"] = np.array([correlation(s[r], s[r], 1, 40)[40:] for r in range(2)])
    power = np.array([spectrum(s[r], 32, True, 1, False, 1) for r in range(2)])
    out["SPEC"] = 10 * np.log10(power)

    target, lam = 0.5, 0.3
    means = s[0].reshape(10, 4).mean(axis=1)
    z = [target]
    for k in range(1, 10):
        z.append(z[-1] + lam * (means[k - 1] - z[-1]))
    out["EWMA"] = np.array(z)

    edges = HIST_LOW + HIST_WIDTH * np.arange(0, 8)
    counts, _ = np.histogram(s[0], bins=edges)
    out["HIST_EDGES"] = edges
    out["HIST"] = counts

    t = small_table()
    out["CROSS"] = correlation(t["C"], t["A"], 1, 5)
    divisor = np.where(t["D"] == 0, 1.0, t["D"])
    out["SUBDIV"] = np.array([t["A"] - t["C"], (t["A"] - t["C"]) / divisor])
    write_matrices("series_transformations.txt", out)


if __name__ == "__main__":
    main()
