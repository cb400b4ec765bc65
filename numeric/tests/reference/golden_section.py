#!/usr/bin/python3
"""Reference brackets and golden-section minima of standard test functions.

Writes numeric/tests/data/minimiser/reference.txt, read by the minimiser
tests. For each function (named as in the tests) one line:
  name  xa xb xc fa fb fc bracketCalls  xmin fmin goldenCalls  xtrue
where the bracket comes from scipy.optimize.bracket started at 0.1 and 0.3
(with the parabolic step limited to 100 times the last step), the minimum
from scipy.optimize.golden on that bracket with tolerance 0.001, and xtrue
is the analytic position of the minimum found. scipy's golden evaluates the
three bracket points first to check them; goldenCalls leaves those three
out, so that it counts the evaluations of the search itself. A line starting with
"golden:" holds a golden-section search on a given bracket:
  golden:name  ax bx cx tol  xmin fmin goldenCalls
Run: /usr/bin/python3 numeric/tests/reference/golden_section.py
"""
import math
import os

from scipy import optimize

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "minimiser", "reference.txt")

FUNCTIONS = {
    "quadratic": (lambda x: (x - 2.0) ** 2, 2.0),
    "quartic": (lambda x: x ** 4 - 3.0 * x ** 3 + 2.0, 2.25),
    "xexp": (lambda x: -x * math.exp(-x), 1.0),
    "cosine": (lambda x: math.cos(x), math.pi),
    "kink": (lambda x: abs(x - 0.7) + 0.1, 0.7),
    "wave": (lambda x: x * x + 10.0 * math.sin(x), -1.3064400124),
    "exponential": (lambda x: math.exp(x) - 5.0 * x, math.log(5.0)),
    "leftward": (lambda x: (x - 0.05) ** 2, 0.05),
}

GOLDEN = {
    # The bracket of the quadratic from the description of the search.
    "quadratic_1_1.5_3": ("quadratic", 1.0, 1.5, 3.0, 0.001),
    "quartic_wide": ("quartic", 0.5, 2.0, 10.0, 1e-4),
    "cosine_tie": ("cosine", 2.0, 3.0, 4.0, 0.001),
}


def main():
    with open(OUT, "w") as out:
        for name, (f, xtrue) in FUNCTIONS.items():
            xa, xb, xc, fa, fb, fc, calls = optimize.bracket(f, 0.1, 0.3, grow_limit=100.0)
            xmin, fmin, gcalls = optimize.golden(f, brack=(xa, xb, xc), tol=0.001, full_output=True)
            fields = [xa, xb, xc, fa, fb, fc, calls, xmin, fmin, gcalls - 3, xtrue]
            out.write(name + " " + " ".join(repr(float(v)) for v in fields) + "\n")
        for name, (fname, a, b, c, tol) in GOLDEN.items():
            f = FUNCTIONS[fname][0]
            xmin, fmin, gcalls = optimize.golden(f, brack=(a, b, c), tol=tol, full_output=True)
            fields = [a, b, c, tol, xmin, fmin, gcalls - 3]
            out.write("golden:" + name + " " + " ".join(repr(float(v)) for v in fields) + "\n")


if __name__ == "__main__":
    main()
