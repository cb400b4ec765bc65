#!/usr/bin/python3
"""Reference values for the batch control statistics, from scipy.

Critical Hotelling's T2 of a batch model over a range of A components at
the 0.01 level, with B the number of batches of the model:
  L = F(A, B - A; 0.01) A (B - 1) / (B - A)
where F(d1, d2; q) is the upper q point of the F distribution (f.isf).
T2CRIT001 holds L for (A, B) = (1, 20), (2, 20), (2, 5), in that order;
FF001 the F points alone.

Writes data/seriesmatrix_batchcontrol.txt: per matrix a line
"NAME rows columns" and then the values row by row.
"""
from scipy.stats import f

from reference_files import write_matrices

CASES = [(1, 20), (2, 20), (2, 5)]


def main():
    points = [f.isf(0.01, a, b - a) for a, b in CASES]
    limits = [p * a * (b - 1) / (b - a) for p, (a, b) in zip(points, CASES)]
    write_matrices("seriesmatrix_batchcontrol.txt", (("FF001", points), ("T2CRIT001", limits)), digits=10)


if __name__ == "__main__":
    main()
