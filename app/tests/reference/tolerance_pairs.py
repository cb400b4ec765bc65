#!/usr/bin/python3
# Reference results of the relative float comparison, from Python's
# math.isclose: 0 when the pair is close, else the sign of a - b.
# The comparison under test scales epsilon by the binary exponent of the
# larger magnitude, a factor between 1 and 2 of isclose's scale, so only
# pairs on which isclose gives the same answer with rel_tol eps and 2 eps
# are kept.
#   /usr/bin/python3 tolerance_pairs.py > ../data/tolerance_pairs.txt
import math
import random

random.seed(20261219)
pairs = [(1.0, 1.0 + 1e-12, 1e-9), (1e6, 1e6 + 1, 1e-9), (0.0, 0.0, 1e-9), (-99.0, -99.0000001, 2.0 ** -23),
         (-99.0, -98.9, 2.0 ** -23), (1e-300, 1.1e-300, 1e-3), (3.5, -3.5, 0.5), (123.456, 123.4561, 1e-5)]
for _ in range(200):
    a = random.uniform(-1, 1) * 10 ** random.randint(-8, 8)
    eps = 10 ** random.uniform(-12, -2)
    b = a * (1 + random.choice([-1, 1]) * eps * 10 ** random.uniform(-2, 2))
    pairs.append((a, b, eps))
print("# a b epsilon expected")
for a, b, eps in pairs:
    tight = math.isclose(a, b, rel_tol=eps, abs_tol=0.0)
    loose = math.isclose(a, b, rel_tol=2 * eps, abs_tol=0.0)
    if tight != loose and not (a == 0.0 and b == 0.0):
        continue
    expected = 0 if tight or a == b else (1 if a > b else -1)
    print(f"{a!r} {b!r} {eps!r} {expected}")
