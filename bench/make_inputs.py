#!/usr/bin/env python3
"""Writes the benchmark inputs of one program run into a folder, with a fixed seed.

  make_inputs.py peldor DIR [SPECIMENS]   parameter file, data file, answers (default 500)
  make_inputs.py telmar DIR               450 specimens: 400 core, 50 comparison

PELDOR: 36 components, logarithms, best relative fit to the group means (FIT 3) and individual +
group plots (PLOT 5). TELMAR: 36 variates, MISS 3 (four estimation passes), elimination, every
page, histograms and a vector file. The first n specimens of a larger PELDOR file are those of a
smaller one.
"""
import math
import random
import sys


def peldor(work, count):
    random.seed(20261231)
    codes = [(-1 + (j % 7)) for j in range(36)]
    with open(f"{work}/bench.par", "w") as f:
        f.write("BENCHMARK: 36 COMPONENTS\n(A8,6F12.3,5(/8X,6F12.3))\n")
        for j, c in enumerate(codes):
            f.write(f"{chr(65 + j // 6)}{j % 6} NAME{j:04d}{c:2d}\n")
    with open(f"{work}/bench.dat", "w") as f:
        for k in range(count):
            vals = []
            for j, c in enumerate(codes):
                v = 10 ** (c + 0.5 + random.gauss(0.0, 0.08))
                vals.append(0.0 if random.random() < 0.02 else round(v, 3))
            rec = f"{'B%05d' % k:<8}" + "".join(f"{v:12.3f}" for v in vals[:6])
            for i in range(1, 6):
                rec += "\n" + " " * 8 + "".join(f"{v:12.3f}" for v in vals[6 * i:6 * i + 6])
            f.write(rec + "\n")
    with open(f"{work}/answers.txt", "w") as f:
        f.write("bench.dat\nbench.par\nbench.out\nBENCHMARK GROUP\nY\nN\n3\nN\n")
        f.write("I\n" * 36 + "*\n" * 36 + "5\nY\n")


def telmar(work):
    rng = random.Random(20261231)
    with open(f"{work}/bench.par", "w") as f:
        f.write("BENCHMARK\n(A8,9F8.3/8X,9F8.3/8X,9F8.3/8X,9F8.3)\n")
        for j in range(36):
            f.write("%2s ELEMENT  1\n" % ("%02d" % j))

    def write(name, count, shift, start):
        with open(f"{work}/{name}", "w") as f:
            for i in range(count):
                common = rng.gauss(0.0, 0.08)
                vals = [(10.0 + 7.0 * j) * math.exp(shift + common + rng.gauss(0.0, 0.06)) for j in range(36)]
                if i % 9 == 4:
                    for j in rng.sample(range(36), 1 + i % 3):
                        vals[j] = 0.0
                for r in range(4):
                    head = ("B%05d  " % (start + i)) if r == 0 else " " * 8
                    f.write(head + "".join("%8.3f" % v for v in vals[9 * r:9 * r + 9]) + "\n")

    write("core.dat", 400, 0.0, 1)
    write("comp.dat", 50, 0.2, 401)
    with open(f"{work}/answers.txt", "w") as f:
        f.write("Y\nN\nbench.par\nresume.txt\n")
        for j in range(36):
            f.write("%02d\n" % j)
        f.write("3\nY\nY\nY\nY\nN\nY\nbench.vec\nBENCHMARK CORE\ncore.dat\nBENCHMARK COMPARISON\n2\ncomp.dat\n\n")


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "peldor":
        peldor(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 500)
    elif len(sys.argv) == 3 and sys.argv[1] == "telmar":
        telmar(sys.argv[2])
    else:
        sys.exit(__doc__)
