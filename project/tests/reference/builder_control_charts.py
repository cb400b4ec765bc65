#!/usr/bin/python3
"""Reference Shewhart charts for the series-table builder, from numpy and the
published factors for variables control charts (subgroup size 5:
A2 = 0.577, D3 = 0, D4 = 2.114, A3 = 1.427, B3 = 0, B4 = 2.089).

A series of 23 values is cut into subgroups of 5; the last 3 values fill no
subgroup and take no part. With the subgroup means m_k, ranges r_k and
standard deviations s_k (N - 1):
  centre = mean of m_k
  mean limits (range chart)  = centre +- A2 * mean(r_k)
  range limits               = D3 * mean(r_k), D4 * mean(r_k)
  mean limits (std dev chart) = centre +- A3 * mean(s_k)
  std dev limits             = B3 * mean(s_k), B4 * mean(s_k)

Writes project/tests/data/builder_control_charts.txt: VALUES (23 x 2: the
charted variable and a second one the dataset needs), MEANS, RANGES,
STDDEVS (1 x 4 each), RANGE_LIMITS (centre, mean UCL, mean LCL, mean range,
range UCL, range LCL) and STDDEV_LIMITS (centre, mean UCL, mean LCL, mean
standard deviation, std dev UCL, std dev LCL).
Run: /usr/bin/python3 project/tests/reference/builder_control_charts.py
"""
import numpy as np

from reference_files import write_matrices

A2, D3, D4 = 0.577, 0.0, 2.114
A3, B3, B4 = 1.427, 0.0, 2.089
SUBGROUP = 5


def values():
    i = np.arange(1, 24, dtype=float)
    charted = 10.0 + 2.0 * np.sin(1.3 * i) + 0.5 * (i % 4) + 0.05 * i
    other = (i * 7) % 11
    # Rounded to float32, as the dataset keeps them.
    return np.column_stack([charted, other]).astype(np.float32).astype(float)


def main():
    table = values()
    x = table[:, 0]
    k = len(x) // SUBGROUP
    groups = x[: k * SUBGROUP].reshape(k, SUBGROUP)
    means = groups.mean(axis=1)
    ranges = groups.max(axis=1) - groups.min(axis=1)
    stddevs = groups.std(axis=1, ddof=1)
    centre = means.mean()
    r_bar = ranges.mean()
    s_bar = stddevs.mean()
    write_matrices("builder_control_charts.txt", [
        ("VALUES", table),
        ("MEANS", means),
        ("RANGES", ranges),
        ("STDDEVS", stddevs),
        ("RANGE_LIMITS", [centre, centre + A2 * r_bar, centre - A2 * r_bar, r_bar, D4 * r_bar, D3 * r_bar]),
        ("STDDEV_LIMITS", [centre, centre + A3 * s_bar, centre - A3 * s_bar, s_bar, B4 * s_bar, B3 * s_bar]),
    ])


if __name__ == "__main__":
    main()
