#!/usr/bin/env python3
"""Writes a similarity matrix file in the layout the matrix program writes, for DARNEK's cases.

    make_matrix.py OUT --n N [--coef C] [--seed S] [--nelem K] [--rows-end]

The specimens are points drawn around a few centres (fixed seed). Coefficients 1 to 5 give the
Euclidean distance of the points (diagonal 0), 6 and 7 the cosine of their vectors after the
centre of all points is taken off (diagonal 1). --nelem writes that count in record 2 (record 3
always holds the symbols that fit in 36 two-column fields). --header-only stops after record 6.
"""
import argparse
import math
import random

SYMBOLS = ["NA", "AL", " K", "SC", "TI", " V", "CR", "MN", "FE", "CO", "NI", "ZN", "GA", "AS",
           "RB", "SR", "ZR", "SB", "CS", "BA", "LA", "CE", "ND", "SM", "EU", "TB", "YB", "LU",
           "HF", "TA", " W", "TH", " U", "CA", "MG", "SI", "PB", "BI", "AG", "AU"]


def e93(x):
    """1P,E9.3E1: sign column, one digit, point, three digits, E, exponent sign and digit."""
    if x == 0.0:
        return " 0.000E+0"
    m, e = ("%.3e" % x).split("e")
    e = int(e)
    assert -9 <= e <= 9, x
    s = "%s%sE%s%d" % ("" if m.startswith("-") else " ", m, "-" if e < 0 else "+", abs(e))
    assert len(s) == 9, s
    return s


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--n", type=int, required=True)
    ap.add_argument("--coef", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--nelem", type=int, default=6)
    ap.add_argument("--title", default="POTTERY FROM THE NORTH TRENCH")
    ap.add_argument("--input", default="trench.dat")
    ap.add_argument("--header-only", action="store_true")
    a = ap.parse_args()

    rnd = random.Random(a.seed)
    dims = 6
    centres = [[rnd.uniform(-5, 5) for _ in range(dims)] for _ in range(4)]
    pts = []
    for i in range(a.n):
        c = centres[rnd.randrange(len(centres))]
        pts.append([v + rnd.gauss(0, 0.8) for v in c])
    ids = ["S%03d%s" % (i + 1, "ABCD"[i % 4] + "  ") for i in range(a.n)]
    ids = [x[:8].ljust(8) for x in ids]

    def coef(i, j):
        p, q = pts[i], pts[j]
        if a.coef <= 5:
            return math.sqrt(sum((x - y) ** 2 for x, y in zip(p, q)))
        dot = sum(x * y for x, y in zip(p, q))
        return dot / math.sqrt(sum(x * x for x in p) * sum(y * y for y in q))

    name = a.out.split("/")[-1]
    shown = max(0, min(a.nelem, 36))
    lines = []
    lines.append("SIMILARITY MATRIX FILE " + name.ljust(30)[:30] + " " + "12/31/26 " + " " + "04:50:00")
    lines.append("%2d%2d" % (a.coef, a.nelem))
    lines.append("".join(SYMBOLS[:shown]))
    lines.append(a.title.ljust(60)[:60] + " FILE " + a.input.ljust(30)[:30])
    lines.append("DATA UNALTERED".ljust(30))
    lines.append("%4d" % a.n)
    if not a.header_only:
        for i in range(a.n):
            row = [0.0 if (i == j and a.coef <= 5) else coef(i, j) for j in range(i + 1)]
            for j in range(0, i + 1, 8):
                lines.append("%3d" % ((i + 1) % 1000) + "".join(e93(v) for v in row[j:j + 8]))
        for k in range(0, a.n, 10):
            lines.append("".join(ids[k:k + 10]))
    with open(a.out, "w") as f:
        for l in lines:
            f.write(l + "\n")


if __name__ == "__main__":
    main()
