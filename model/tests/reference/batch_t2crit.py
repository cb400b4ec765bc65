#!/usr/bin/python3
# Critical T2 of a batch model: F(A, B - A; level) * A (B - 1) / (B - A),
# with B the number of batches. Prints "A B level F T2crit" rows; the
# numbers are copied into BatchModelTest.cpp.
from scipy.stats import f

for A, B, level in [(2, 10, 0.05), (2, 10, 0.01), (1, 10, 0.05), (3, 12, 0.05)]:
    F = f.isf(level, A, B - A)
    print(f"{A} {B} {level} {F:.6f} {F * A * (B - 1) / (B - A):.6f}")
