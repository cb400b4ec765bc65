#!/usr/bin/env python3
"""Reference values of the overflow and binning table in FormulaTableTest.

Forty observations without batches; -99 is the missing value. A cell that
is not finite (an overflow, or a power without a real value) is missing,
and the formula gets one note with the number of such cells. Writes
overflow.txt: one line per formula: formula | result names | the one
message shown (empty for none) | values row by row (empty when refused).
"""
import numpy as np

np.seterr(all="ignore")
M = np.float32(-99)
f32 = np.float32
N = 40
i = np.arange(N)
v1 = (i + 1).astype(f32)
v1[6] = M
v2 = ((i - 10) * 0.75).astype(f32)
v2[2] = M
v3 = ((i * 7) % 13 + 1).astype(f32)
v4 = (2.5 + 0.5 * i).astype(f32)
v4[11] = M

NOTE = ("%d value(s) of the formula overflowed or had no real value (such as a negative number "
        "to a fractional power); they were set to the missing value -99.")


class Swept:
    """Counts the cells every operation turns from non-finite into -99."""

    def __init__(self):
        self.count = 0

    def __call__(self, x):
        bad = ~np.isfinite(x)
        self.count += int(bad.sum())
        out = x.copy()
        out[bad] = M
        return out


def scalar_op(x, fn):
    out = x.copy()
    ok = x != M
    out[ok] = fn(x[ok]).astype(f32)
    return out


def binary_op(a, b, fn):
    out = np.full(N, M, dtype=f32)
    ok = (a != M) & (b != M)
    out[ok] = fn(a[ok], b[ok]).astype(f32)
    return out


def bins(x, n):
    present = x[x != M].astype(np.float64)
    lo, hi = present.min(), present.max()
    hi = float(f32(hi + (hi - lo) * 0.00001))
    cols = [np.zeros(N, dtype=f32) for _ in range(n)]
    for r in range(N):
        if x[r] == M:
            for c in cols:
                c[r] = M
        else:
            cols[int((float(x[r]) - lo) * n / (hi - lo))][r] = 1
    return cols


def g(x):
    return "%g" % x


table = []

s = Swept()
big = f32(1e39)  # beyond a float: the number is held as infinity
table.append(("v4 * 1e39", ["v4*" + g(big)], [s(scalar_op(v4, lambda c: c * big))], NOTE % s.count))

s = Swept()
r = f32(1) / f32(1e-40)
table.append(("v4 / 1e-40", ["v4/" + g(f32(1) / r)], [s(scalar_op(v4, lambda c: c * r))], NOTE % s.count))

s = Swept()
sq = s(binary_op(v4, v4, lambda a, b: a * b))
table.append(("v4 * v4 * 1e36", ["v4*v4*" + g(1e36)], [s(scalar_op(sq, lambda c: c * f32(1e36)))], NOTE % s.count))

s = Swept()
left = s(scalar_op(v4, lambda c: c * big))
right = s(scalar_op(v4, lambda c: c * big))
table.append(("v4*1e39 - v4*1e39", ["v4*inf-v4*inf"], [s(binary_op(left, right, lambda a, b: a - b))],
              NOTE % s.count))

s = Swept()
table.append(("v2 ^ 0.5", ["v2^0.5"], [s(scalar_op(v2, lambda c: np.power(c.astype(np.float64), 0.5)))],
              NOTE % s.count))

s = Swept()
over = s(scalar_op(v4, lambda c: c * big))
avg = np.array([np.mean([x for x in (over[k], v1[k]) if x != M]) if (over[k] != M or v1[k] != M) else M
                for k in range(N)], dtype=f32)
table.append(("Avg(v4*1e39 & v1)", ["Avg(v4*inf&v1)"], [avg], NOTE % s.count))

table.append(("v4 * 1e30", ["v4*" + g(1e30)], [scalar_op(v4, lambda c: c * f32(1e30))], ""))
table.append(("v4 + 1e400", [], None, "The number '1e400' is too large."))
table.append(("v4 ^ 40", [], None, "Illegal exponentiation."))

scaled = scalar_op(v4, lambda c: c * f32(1e10))
table.append(("Bins(v4*1e10, 2)", ["bin(v4*%s,%d,2)" % (g(1e10), k) for k in (1, 2)], bins(scaled, 2), ""))
table.append(("Bins(v4, 3)", ["bin(v4,%d,3)" % k for k in (1, 2, 3)], bins(v4, 3), ""))
table.append(("Bin(v3, 4, 4)", ["bin(v3,4,4)"], [bins(v3, 4)[3]], ""))
table.append(("Bin(v3, 5, 4)", [], None, "The bin number in Bin must be between 1 and the number of bins (4)."))
table.append(("Bin(v3, 0, 4)", [], None, "The bin number in Bin must be between 1 and the number of bins (4)."))

with open("overflow.txt", "w") as out:
    out.write("# columns: " + " ".join(repr(float(x)) for col in (v1, v2, v3, v4) for x in col) + "\n")
    for formula, names, cols, message in table:
        cells = "" if cols is None else " ".join(repr(float(c[k])) for k in range(N) for c in cols)
        out.write(f"{formula}|{';'.join(names)}|{message}|{cells}\n")
