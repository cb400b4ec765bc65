#!/usr/bin/python3
"""Writes R's mtcars table (Motor Trend 1974, as shipped with R's datasets
package) to app/tests/data/mtcars.csv, and the principal components of the
table scaled to unit variance, as R's prcomp(mtcars, scale. = TRUE) gives
them, to app/tests/data/mtcars_pca_reference.txt: the explained fraction of
each component and the scores of every car on the first three components.

R is not installed here and numpy is not either, so the decomposition is a
plain cyclic Jacobi eigenvalue iteration on the correlation matrix in
double precision; prcomp's scores are X_scaled times the eigenvectors and
its proportions of variance the eigenvalues over their sum. Signs of
eigenvectors are arbitrary, so the tests compare absolute scores."""
import math
import os

ROWS = """Mazda RX4,21.0,6,160.0,110,3.90,2.620,16.46,0,1,4,4
Mazda RX4 Wag,21.0,6,160.0,110,3.90,2.875,17.02,0,1,4,4
Datsun 710,22.8,4,108.0,93,3.85,2.320,18.61,1,1,4,1
Hornet 4 Drive,21.4,6,258.0,110,3.08,3.215,19.44,1,0,3,1
Hornet Sportabout,18.7,8,360.0,175,3.15,3.440,17.02,0,0,3,2
Valiant,18.1,6,225.0,105,2.76,3.460,20.22,1,0,3,1
Duster 360,14.3,8,360.0,245,3.21,3.570,15.84,0,0,3,4
Merc 240D,24.4,4,146.7,62,3.69,3.190,20.00,1,0,4,2
Merc 230,22.8,4,140.8,95,3.92,3.150,22.90,1,0,4,2
Merc 280,19.2,6,167.6,123,3.92,3.440,18.30,1,0,4,4
Merc 280C,17.8,6,167.6,123,3.92,3.440,18.90,1,0,4,4
Merc 450SE,16.4,8,275.8,180,3.07,4.070,17.40,0,0,3,3
Merc 450SL,17.3,8,275.8,180,3.07,3.730,17.60,0,0,3,3
Merc 450SLC,15.2,8,275.8,180,3.07,3.780,18.00,0,0,3,3
Cadillac Fleetwood,10.4,8,472.0,205,2.93,5.250,17.98,0,0,3,4
Lincoln Continental,10.4,8,460.0,215,3.00,5.424,17.82,0,0,3,4
Chrysler Imperial,14.7,8,440.0,230,3.23,5.345,17.42,0,0,3,4
Fiat 128,32.4,4,78.7,66,4.08,2.200,19.47,1,1,4,1
Honda Civic,30.4,4,75.7,52,4.93,1.615,18.52,1,1,4,2
Toyota Corolla,33.9,4,71.1,65,4.22,1.835,19.90,1,1,4,1
Toyota Corona,21.5,4,120.1,97,3.70,2.465,20.01,1,0,3,1
Dodge Challenger,15.5,8,318.0,150,2.76,3.520,16.87,0,0,3,2
AMC Javelin,15.2,8,304.0,150,3.15,3.435,17.30,0,0,3,2
Camaro Z28,13.3,8,350.0,245,3.73,3.840,15.41,0,0,3,4
Pontiac Firebird,19.2,8,400.0,175,3.08,3.845,17.05,0,0,3,2
Fiat X1-9,27.3,4,79.0,66,4.08,1.935,18.90,1,1,4,1
Porsche 914-2,26.0,4,120.3,91,4.43,2.140,16.70,0,1,5,2
Lotus Europa,30.4,4,95.1,113,3.77,1.513,16.90,1,1,5,2
Ford Pantera L,15.8,8,351.0,264,4.22,3.170,14.50,0,1,5,4
Ferrari Dino,19.7,6,145.0,175,3.62,2.770,15.50,0,1,5,6
Maserati Bora,15.0,8,301.0,335,3.54,3.570,14.60,0,1,5,8
Volvo 142E,21.4,4,121.0,109,4.11,2.780,18.60,1,1,4,2"""
COLUMNS = ["mpg", "cyl", "disp", "hp", "drat", "wt", "qsec", "vs", "am", "gear", "carb"]


def jacobi(a):
    n = len(a)
    a = [row[:] for row in a]
    v = [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]
    for _ in range(100):
        off = sum(a[i][j] ** 2 for i in range(n) for j in range(n) if i != j)
        if off < 1e-30:
            break
        for p in range(n):
            for q in range(p + 1, n):
                if abs(a[p][q]) < 1e-300:
                    continue
                theta = (a[q][q] - a[p][p]) / (2 * a[p][q])
                t = math.copysign(1.0, theta) / (abs(theta) + math.sqrt(theta * theta + 1))
                c = 1 / math.sqrt(t * t + 1)
                s = t * c
                for k in range(n):
                    akp, akq = a[k][p], a[k][q]
                    a[k][p], a[k][q] = c * akp - s * akq, s * akp + c * akq
                for k in range(n):
                    apk, aqk = a[p][k], a[q][k]
                    a[p][k], a[q][k] = c * apk - s * aqk, s * apk + c * aqk
                for k in range(n):
                    vkp, vkq = v[k][p], v[k][q]
                    v[k][p], v[k][q] = c * vkp - s * vkq, s * vkp + c * vkq
    values = [a[i][i] for i in range(n)]
    order = sorted(range(n), key=lambda i: -values[i])
    return [values[i] for i in order], [[v[k][i] for k in range(n)] for i in order]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data_dir = os.path.join(here, "..", "data")
    rows = [line.split(",") for line in ROWS.splitlines()]
    names = [r[0] for r in rows]
    x = [[float(v) for v in r[1:]] for r in rows]
    n, m = len(x), len(COLUMNS)
    with open(os.path.join(data_dir, "mtcars.csv"), "w") as out:
        out.write("model," + ",".join(COLUMNS) + "\n")
        for r in rows:
            out.write(",".join(r) + "\n")
    mean = [sum(x[i][j] for i in range(n)) / n for j in range(m)]
    sd = [math.sqrt(sum((x[i][j] - mean[j]) ** 2 for i in range(n)) / (n - 1)) for j in range(m)]
    z = [[(x[i][j] - mean[j]) / sd[j] for j in range(m)] for i in range(n)]
    corr = [[sum(z[i][a] * z[i][b] for i in range(n)) / (n - 1) for b in range(m)] for a in range(m)]
    values, vectors = jacobi(corr)
    total = sum(values)
    with open(os.path.join(data_dir, "mtcars_pca_reference.txt"), "w") as out:
        out.write("# prcomp(mtcars, scale. = TRUE): proportion of variance per component\n")
        out.write("R2X " + " ".join("%.10f" % (v / total) for v in values) + "\n")
        out.write("# sdev\n")
        out.write("sdev " + " ".join("%.10f" % math.sqrt(v) for v in values) + "\n")
        out.write("# absolute scores of each car on components 1 2 3\n")
        for i in range(n):
            scores = [abs(sum(z[i][j] * vectors[a][j] for j in range(m))) for a in range(3)]
            out.write("T %s\n" % " ".join("%.10f" % s for s in scores))


if __name__ == "__main__":
    main()
