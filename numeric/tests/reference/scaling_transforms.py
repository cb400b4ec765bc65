#!/usr/bin/python3
"""Reference values for ScalingTest.cpp and TransformationTest.cpp.

Column scaling: the training matrix below (-99 = missing) with codes
none, centre, Pareto and unit variance per column; centres are the means of
the present values, weights 1/sqrt(s) (Pareto) or 1/s (unit variance) with s
the sample standard deviation (ddof=1); the prediction matrix is scaled with
the learned centres and weights. Transformations: the forward and backward
formulas at a few points, in double precision, the inputs rounded to float
first as the tables store floats.

Run: python3 scaling_transforms.py  (prints the C++ tables pasted into the
tests).
"""
import numpy as np

MIS = -99.0

train = np.array([
    [1.5, 2.0, 10.0, 0.25],
    [2.5, MIS, 12.5, 0.75],
    [3.0, 4.0, MIS, 1.50],
    [MIS, 5.5, 9.0, 2.00],
    [4.5, 7.0, 11.0, -0.50],
], dtype=np.float32).astype(np.float64)
predict = np.array([
    [2.0, 3.0, 10.5, 1.0],
    [MIS, 6.0, 8.0, MIS],
], dtype=np.float32).astype(np.float64)
codes = [1, 2, 3, 4]


def learn(x):
    centres, weights = [], []
    for j, code in enumerate(codes):
        col = x[:, j]
        present = col[col != MIS]
        centre = MIS if code == 1 else np.float32(present.mean())
        centres.append(float(centre))
        if code in (3, 4):
            s = (present - centre).std(ddof=1)
            w = 1.0 / np.sqrt(s) if code == 3 else 1.0 / s
            weights.append(float(np.float32(w)))
        else:
            weights.append(MIS)
    return centres, weights


def apply(x, centres, weights):
    out = x.copy()
    for j in range(x.shape[1]):
        for i in range(x.shape[0]):
            v = x[i, j]
            if v == MIS:
                continue
            if centres[j] != MIS:
                v = float(np.float32(v - centres[j]))
            if weights[j] != MIS:
                v = float(np.float32(v * weights[j]))
            out[i, j] = v
    return out


def fmt(values):
    return ", ".join("%.9g" % v for v in values)


centres, weights = learn(train)
print("// centres:", "{" + fmt(centres) + "}")
print("// weights:", "{" + fmt(weights) + "}")
print("// scaled training rows:")
for row in apply(train, centres, weights):
    print("{" + fmt(row) + "},")
print("// scaled prediction rows:")
for row in apply(predict, centres, weights):
    print("{" + fmt(row) + "},")

# Transformations: (type, C1, C2, C3, x)
f32 = lambda v: float(np.float32(v))
cases = [
    (2, 2.5, -1.0, 0.0, 3.2),
    (3, 2.0, 1.0, 0.0, 3.7),
    (4, 0.5, 0.25, 0.0, 12.0),
    (5, 0.0, 10.0, 0.0, 2.5),
    (6, 0.3, -1.0, 0.0, 4.2),
    (7, 1.5, 2.0, 0.5, 3.0),
    (7, -1.0, 4.0, 3.0, 1.25),
]
print("// forward: type, C1, C2, C3, x, f(x)")
for t, c1, c2, c3, x in cases:
    c1, c2, c3, x = f32(c1), f32(c2), f32(c3), f32(x)
    u = c1 * x + c2
    if t == 2:
        y = u
    elif t == 3:
        y = np.log10(u)
    elif t == 4:
        y = -np.log10(u)
    elif t == 5:
        y = np.log10((x - c1) / (c2 - x))
    elif t == 6:
        y = np.exp(u)
    else:
        y = u ** c3
    print("{%d, %.9g, %.9g, %.9g, %.9gf, %.9gf}," % (t, c1, c2, c3, x, f32(y)))
