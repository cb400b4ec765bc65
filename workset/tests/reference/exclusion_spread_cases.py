#!/usr/bin/python3
"""Reference numbers held by ExcludeStructTest.LimitsInStandardDeviationsBecomeAbsolute:
a high limit of 2 and a low limit of 1 standard deviations, a low replacement
of 0.5, about the mean of the present values (-99 is missing). The spread is
the sample standard deviation below five values; at five or more, from the
values sorted descending x1..xn with q = n // 4: (x[q] - x[n-q+1]) / 1.075
when n mod 4 is 2 or 3, else (x[q] + x[q+1] - x[n-q+1] - x[n-q]) / 2.15.
The high share is (k + 0.5) / n * 100 for the k values above the new limit.

Run: /usr/bin/python3 exclusion_spread_cases.py
"""
import numpy as np

for values in ([1, 2, -99, 4, 8, 16, 32, 3, 5], [1, 2, 4, 8, 16, 32], [1, 2, -99, 6]):
    v = np.array([x for x in values if x != -99], float)
    n = len(v)
    x = np.concatenate([[np.nan], np.sort(v)[::-1]])
    m = v.mean()
    if n < 5:
        s = v.std(ddof=1)
    else:
        q = n // 4
        s = (x[q] - x[n - q + 1]) / 1.075 if n % 4 in (2, 3) else (x[q] + x[q + 1] - x[n - q + 1] - x[n - q]) / 2.15
    high, low = m + 2 * s, m - 1 * s
    k = int((v > high).sum())
    print("%s: high %.9g, low %.9g, low replacement %.9g, high share %.9g"
          % (values, high, low, m + 0.5 * s, (k + 0.5) / n * 100 if k else 0))
