#!/usr/bin/python3
"""Reference fits for the regression-line tests of plot_tests.

Writes ../data/regression_reference.txt, one case a line:
  "case <name> <series> <n> x1 y1 .. xn yn | slope intercept r2 text"
where the pairs of all series are pooled (a -99 on either side drops the
pair) and slope, intercept and r2 come from scipy.stats.linregress on the
values as 32-bit floats; text is "y=%.4g*x+%.4g\\nR2=%.4g" with "-" and the
negated intercept when it is below 0 (written with a literal "\\n").

Run: /usr/bin/python3 plot/tests/reference/make_regression_reference.py
"""
import os

import numpy
from scipy import stats

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


def main():
    rng = numpy.random.default_rng(123)
    cases = []
    x = numpy.linspace(-2, 3, 12)
    y = 0.8 * x + 0.3 + rng.normal(0, 0.4, 12)
    y[4] = -99.0
    cases.append(("two_series_missing", 2, x, y))
    x = numpy.linspace(0, 10, 9)
    cases.append(("falling", 1, x, -1.7 * x - 4.2 + rng.normal(0, 1.0, 9)))
    x = 1000 + numpy.linspace(0, 5, 15)
    cases.append(("large_offset", 3, x, 0.05 * x + rng.normal(0, 0.02, 15)))
    with open(os.path.join(DATA, "regression_reference.txt"), "w") as out:
        for name, series, xs, ys in cases:
            xs = xs.astype(numpy.float32).astype(float)
            ys = ys.astype(numpy.float32).astype(float)
            keep = (xs != -99.0) & (ys != -99.0)
            fit = stats.linregress(xs[keep], ys[keep])
            r2 = fit.rvalue ** 2
            plus = not fit.intercept < 0
            text = ("y=%.4g*x+%.4g\\nR2=%.4g" if plus else "y=%.4g*x-%.4g\\nR2=%.4g") % (
                fit.slope, fit.intercept if plus else -fit.intercept, r2)
            pairs = " ".join("%.9g %.9g" % (a, b) for a, b in zip(xs, ys))
            out.write("case %s %d %d %s | %.17g %.17g %.17g %s\n" % (
                name, series, len(xs), pairs, fit.slope, fit.intercept, r2, text))


if __name__ == "__main__":
    main()
