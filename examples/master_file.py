#!/usr/bin/env python3
"""Writes RIDURUA's master data file of the example study from its three specimen data files.

study-master.dat: the 84 specimens of core.dat, near.dat and far.dat in that order, in their own
layout (identifier in columns 1-8, then 6, 6 and 4 values of 12 columns over three lines), with
every measurement left blank written as 0.000. RIDURUA reads the value parts of the lines as
free-form numbers, separated by blanks, so a blank field would not count as a value and every
later sample would take the wrong values.

Run:  python3 examples/master_file.py   (no random numbers: the file follows the .dat files)
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FIELDS = (6, 6, 4)  # values on the three lines of a specimen


def master_lines(name):
    with open(os.path.join(HERE, name)) as f:
        lines = f.read().rstrip("\n").split("\n")
    out = []
    for k, line in enumerate(lines):
        n = FIELDS[k % 3]
        line = line.ljust(8 + 12 * n)
        fields = [line[8 + 12 * j:20 + 12 * j] for j in range(n)]
        out.append(line[:8] + "".join(f if f.strip() else "%12.3f" % 0.0 for f in fields))
    return out


def main():
    lines = []
    for name in ("core.dat", "near.dat", "far.dat"):
        lines += master_lines(name)
    with open(os.path.join(HERE, "study-master.dat"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
