#!/usr/bin/env python3
"""Writes the input files of the generated end-to-end cases (fixed seed, so the files are the
same on every run): the specimen-limit cases and the 36-variate case."""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "cases")


def write(case, name, lines):
    d = os.path.join(CASES, case, "input")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "w") as f:
        f.write("".join(line + "\n" for line in lines))


def two_variate_rows(rng, prefix, count):
    rows = []
    for i in range(count):
        fe = 400.0 * math.exp(rng.gauss(0.0, 0.05))
        na = 100.0 * math.exp(rng.gauss(0.0, 0.05))
        rows.append("%s%05d  %8.2f%8.2f" % (prefix, i + 1, fe, na))
    return rows


def limit_cases():
    par = ["TWO VARIATES", "(A8,2F8.2)", "FE IRON     4", "NA SODIUM   4"]
    rng = random.Random(450)
    write("limit450", "two.par", par)
    write("limit450", "core.dat", two_variate_rows(rng, "S", 450))
    rng = random.Random(451)
    write("limit451", "two.par", par)
    write("limit451", "core.dat", two_variate_rows(rng, "S", 440))
    write("limit451", "comp.dat", two_variate_rows(rng, "T", 11))


SYMBOLS = ["NA", " K", "RB", "CS", "BA", "LA", "CE", "SM", "EU", "YB", "LU", "HF",
           "TH", "TA", "SC", "FE", "CR", "CO", "ZN", "AS", "SB", "ND", "TB", "DY",
           "U ", "ZR", "TI", "MN", "AL", "V ", "CA", "SR", "GA", "W ", "AU", "BR"]


def variates36():
    rng = random.Random(36)
    par = ["THIRTY-SIX COMPONENTS", "(A8,9F8.3/8X,9F8.3/8X,9F8.3/8X,9F8.3)"]
    for s in SYMBOLS:
        par.append("%-2s %-8s%2d" % (s, "ELEMENT", 1))
    # Component records behind the 36th are never read.
    for s in ["XA", "XB", "XC", "XD"]:
        par.append("%-2s %-8s%2d" % (s, "UNREAD", 1))
    write("variates36", "wide.par", par)
    scale = [10.0 + 7.0 * j for j in range(36)]

    def specimen(ident, shift, missing):
        common = rng.gauss(0.0, 0.08)
        vals = []
        for j in range(36):
            v = scale[j] * math.exp(shift + common + rng.gauss(0.0, 0.06))
            vals.append(0.0 if j in missing else v)
        lines = []
        for r in range(4):
            head = ident if r == 0 else " " * 8
            lines.append(head + "".join("%8.3f" % v for v in vals[9 * r:9 * r + 9]))
        return lines

    core = []
    for i in range(40):
        missing = set()
        if i == 5:
            missing = {2}
        if i == 11:
            missing = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}
        core += specimen("W%03d    " % (i + 1), 0.0, missing)
    write("variates36", "core.dat", core)
    comp = []
    for i in range(3):
        comp += specimen("V%03d    " % (i + 1), 0.3, {1} if i == 0 else set())
    # The file ends after two of the four lines of a last specimen, which is dropped.
    comp += specimen("V004    ", 0.3, set())[:2]
    write("variates36", "comp.dat", comp)


def many_marks():
    # 130 comparison specimens on the same spot: one histogram row takes more than 120 marks.
    par = ["TWO VARIATES", "(A8,2F8.2)", "FE IRON     4", "NA SODIUM   4"]
    write("many_marks", "two.par", par)
    write("many_marks", "core.dat", ["C01       412.00  103.00", "C02       398.00   99.50",
                                     "C03       431.00  108.20", "C04       405.00  101.00"])
    write("many_marks", "comp.dat", ["P%03d      412.00  103.00" % (i + 1) for i in range(130)])


if __name__ == "__main__":
    limit_cases()
    variates36()
    many_marks()
