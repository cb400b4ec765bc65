#!/usr/bin/python3
"""Reference least-squares line for NumericHelperTest (numpy.polyfit)."""
import numpy as np

x = np.array([0.5, 1.25, 2.0, 3.5, 4.0, 5.75, 7.0, 8.5])
y = np.array([2.1, 2.9, 4.2, 6.8, 7.1, 10.9, 12.8, 16.3])
slope, intercept = np.polyfit(x, y, 1)
print(f"slope {slope:.15g}")
print(f"intercept {intercept:.15g}")
