#!/usr/bin/python3
"""Writes data/usarrests_moments.txt: the R "USArrests" table (from
model/tests/data/usarrests.csv) and, per column, the mean, median, sample
standard deviation and scipy's unbiased skewness and excess kurtosis.

Run from project/tests: /usr/bin/python3 reference/usarrests_moments.py
"""
import csv
import os

import numpy as np
from scipy import stats

here = os.path.dirname(os.path.abspath(__file__))
source = os.path.join(here, "..", "..", "..", "model", "tests", "data", "usarrests.csv")
with open(source, newline="") as f:
    rows = list(csv.reader(f))
names = rows[0][1:]
values = np.array([[float(v) for v in r[1:]] for r in rows[1:]])

with open(os.path.join(here, "..", "data", "usarrests_moments.txt"), "w") as out:
    out.write("columns " + " ".join(names) + "\n")
    for r in values:
        out.write("row " + " ".join(repr(float(v)) for v in r) + "\n")
    out.write("mean " + " ".join(repr(float(v)) for v in values.mean(axis=0)) + "\n")
    out.write("median " + " ".join(repr(float(v)) for v in np.median(values, axis=0)) + "\n")
    out.write("std " + " ".join(repr(float(v)) for v in values.std(axis=0, ddof=1)) + "\n")
    out.write("skew " + " ".join(repr(float(v)) for v in stats.skew(values, axis=0, bias=False)) + "\n")
    out.write("kurtosis " + " ".join(repr(float(v)) for v in stats.kurtosis(values, axis=0, bias=False)) + "\n")
