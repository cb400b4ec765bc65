#!/usr/bin/python3
"""Reference numbers held by BlockSpecTest.ScaleColumnByType and
WorksetSpecTest.AutoTransformNeedsMoreThanFourPositiveValues.

  column 1, values 1, 2, 4, 9, centred on its mean 4:
      unit-variance weight 1 / sqrt(S / (n - 1)) = 1 / sqrt(38 / 3)
  column 5, values 1e6, 1e6 + 0.5, 1e6, 1e6 + 0.5 (as 32-bit floats):
      centred: spread sqrt(S / 3) = 0.289, below a millionth of the offset 1000000.25
      uncentred: weight 1 / sqrt(sum x^2 / 4)
  column 6, values 1, 1 + 2^-20, 1, 1 + 2^-20, centred on its mean:
      10 % and 1000 % of the mean against the spread, negligible against the mean
  skewness test (unbiased skewness over its standard error
      sqrt(6 n (n - 1) / ((n - 2)(n + 1)(n + 3)))) of 1, 1, 1, 1, 1000 and of 1, 1, 1, 1000

Run: /usr/bin/python3 block_scaling_cases.py
"""
import numpy as np
from scipy import stats

x = np.array([1, 2, 4, 9], float)
print("unit variance weight of column 1: %.16g" % (1 / np.sqrt(((x - x.mean()) ** 2).sum() / 3)))
y = np.array([1e6, 1e6 + 0.5, 1e6, 1e6 + 0.5], dtype=np.float32).astype(float)
print("column 5: mean %.9g, centred spread %.9g, uncentred weight %.16g"
      % (y.mean(), np.sqrt(((y - y.mean()) ** 2).sum() / 3), 1 / np.sqrt((y ** 2).sum() / 4)))
z = np.array([1, 1 + 2 ** -20, 1, 1 + 2 ** -20], dtype=np.float32).astype(float)
sz = np.sqrt(((z - z.mean()) ** 2).sum() / 3)
print("column 6: mean %.16g, spread %.6g (negligible: %s), 1/|e| at 10 %%: %.16g, at 1000 %%: %.16g"
      % (z.mean(), sz, sz < abs(z.mean()) * 1e-6, 100 / (10 * z.mean()), 100 / (1000 * z.mean())))
for values in ([1, 1, 1, 1, 1000], [1, 1, 1, 1000]):
    v = np.array(values, float)
    n = len(v)
    g = stats.skew(v, bias=False)
    se = np.sqrt(6.0 * n * (n - 1) / ((n - 2) * (n + 1) * (n + 3)))
    print("skewness test of %s: %.6g / %.6g = %.6g" % (values, g, se, g / se))
