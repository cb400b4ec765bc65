#!/usr/bin/python3
"""Reference values of the row-wise spectral filters, computed with numpy
and scipy independently of the C++ code, on the NIR fixture
data/gasoline_nir.csv (see extract_gasoline.R).

Writes, into data/:
  gasoline_msc.csv   multiplicative scatter correction: the reference spectrum
                     is the column mean over all 20 spectra; each spectrum x is
                     fitted as x = a + b r by least squares and corrected to
                     (x - a) / b
  gasoline_snv.csv   standard normal variate (row mean and n-1 deviation)
  gasoline_sg_<window>_<poly>_<deriv>_<delta>.csv   scipy.signal.savgol_filter
                     along each spectrum with mode="interp" (the end windows
                     use the polynomial of the first and last full window)

The spectra are read as 32-bit floats, as the program holds them, and the
arithmetic is done in double precision.
Needs the Debian packages python3-numpy and python3-scipy (not needed by the
build or the tests). Run from spectral/tests:  reference/spectral_reference.py
"""
import numpy as np
from scipy.signal import savgol_filter

X = np.loadtxt("data/gasoline_nir.csv", delimiter=",", skiprows=1, dtype=np.float32).astype(np.float64)


def save(name, values):
    np.savetxt("data/" + name, values, delimiter=",", fmt="%.9g")


r = X.mean(axis=0)
msc = np.empty_like(X)
for i, x in enumerate(X):
    b, a = np.polyfit(r, x, 1)
    msc[i] = (x - a) / b
save("gasoline_msc.csv", msc)

snv = (X - X.mean(axis=1, keepdims=True)) / X.std(axis=1, ddof=1, keepdims=True)
save("gasoline_snv.csv", snv)

CASES = [(5, 2, 0, 1.0), (7, 2, 1, 1.0), (9, 2, 2, 1.0), (9, 2, 2, 2.0), (11, 3, 0, 1.0), (11, 3, 1, 1.0),
         (11, 3, 3, 1.0)]
for window, poly, deriv, delta in CASES:
    out = savgol_filter(X, window, poly, deriv=deriv, delta=delta, axis=1, mode="interp")
    save("gasoline_sg_%d_%d_%d_%g.csv" % (window, poly, deriv, delta), out)
