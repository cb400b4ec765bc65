"""The PCA of ModelCommandsTest's individual transformations and lags, in
plain Python (no numpy needed): the fixture's table with A as log10(A) and
B lagged by one, in the order A B C D E B.L1. The first observation has no
value of B.L1: it stays with that value missing. Each column is centred
over its values present; A..E are scaled to unit variance, and B.L1 takes
B's weight (the workset's "Lag" scaling of a new lagged term), so a lag
weighs as the variable it copies. NIPALS fits around the gap: per
component, t = the column with the largest sum of squares; repeat
p = E't / sum(M t^2), p /= |p|, t = E p / sum(M p^2) until t settles;
R2X = sum((M t p')^2) / ss; E = M (E - t p'). Loadings signed so that the
largest is positive.

    python3 individual_lag_pca.py [own]

"own" scales B.L1 to its own spread instead (what the program did before)."""
import math
import struct
import sys


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def mean(v):
    v = [x for x in v if x is not None]
    return sum(v) / len(v)


def std(v):
    v = [x for x in v if x is not None]
    m = sum(v) / len(v)
    return math.sqrt(sum((x - m) ** 2 for x in v) / (len(v) - 1))


rows = range(1, 17)
A = [f32(math.log10(i)) for i in rows]
B = [float(i * i % 7) for i in rows]
C = [float(i * 5 % 11) for i in rows]
D = [float(i % 3) for i in rows]
E = [f32(i * 7 % 13 + 0.5 * i) for i in rows]
L = [None] + B[:-1]
columns = [A, B, C, D, E, L]
own = len(sys.argv) > 1 and sys.argv[1] == "own"
weights = [1 / std(c) for c in columns]
if not own:
    weights[5] = weights[1]
Z = [[None if c[r] is None else (c[r] - mean(c)) * w for c, w in zip(columns, weights)] for r in range(16)]
M = [[z is not None for z in row] for row in Z]
R = [[z if z is not None else 0.0 for z in row] for row in Z]
ss = sum(x * x for row in R for x in row)
K = 6
for a in range(2):
    sums = [sum(R[r][k] ** 2 for r in range(16)) for k in range(K)]
    t = [R[r][sums.index(max(sums))] for r in range(16)]
    for _ in range(10000):
        p = [sum(R[r][k] * t[r] for r in range(16)) / sum(t[r] ** 2 for r in range(16) if M[r][k])
             for k in range(K)]
        n = math.sqrt(sum(x * x for x in p))
        p = [x / n for x in p]
        t2 = [sum(R[r][k] * p[k] for k in range(K)) / sum(p[k] ** 2 for k in range(K) if M[r][k])
              for r in range(16)]
        if max(abs(x - y) for x, y in zip(t, t2)) < 1e-14:
            t = t2
            break
        t = t2
    fit = sum((t[r] * p[k]) ** 2 for r in range(16) for k in range(K) if M[r][k])
    big = max(range(K), key=lambda k: abs(p[k]))
    sign = -1 if p[big] < 0 else 1
    print("R2X %d %.8f" % (a + 1, fit / ss))
    print("p %d %s" % (a + 1, " ".join("%.8f" % (sign * x) for x in p)))
    R = [[(R[r][k] - t[r] * p[k]) if M[r][k] else 0.0 for k in range(K)] for r in range(16)]
