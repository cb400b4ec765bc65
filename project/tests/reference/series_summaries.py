#!/usr/bin/python3
"""Reference fit statistics per component of the PLS model of the small table
of seriesmatrix_models.py (15 observations, X = A..D and Y autoscaled with
the N - 1 standard deviation, NIPALS with one response, 2 components).

For a = 0..2: SSX[a] and SSY[a] the residual sums of squares of X and y
after a components. For a = 1..2: R2X[a] = (SSX[a-1] - SSX[a]) / SSX[0],
R2XCum[a] = 1 - SSX[a] / SSX[0], and the same for Y (R2Y, R2YCum).

Writes project/tests/data/series_summaries.txt: one line per statistic,
"NAME count" and its values.
"""
from reference_files import autoscale, pls1_component, write_vectors
from seriesmatrix_models import table


def main():
    data = table()
    x = autoscale(data[:, 1:])
    y = autoscale(data[:, :1])[:, 0]
    ssx, ssy = [float((x * x).sum())], [float(y @ y)]
    for _ in range(2):
        _, _, _, _, x, y = pls1_component(x, y)
        ssx.append(float((x * x).sum()))
        ssy.append(float(y @ y))
    out = {
        "SSX": ssx,
        "SSY": ssy,
        "R2X": [(ssx[a - 1] - ssx[a]) / ssx[0] for a in (1, 2)],
        "R2XCum": [1.0 - ssx[a] / ssx[0] for a in (1, 2)],
        "R2Y": [(ssy[a - 1] - ssy[a]) / ssy[0] for a in (1, 2)],
        "R2YCum": [1.0 - ssy[a] / ssy[0] for a in (1, 2)],
    }
    write_vectors("series_summaries.txt", out)


if __name__ == "__main__":
    main()
