#!/usr/bin/env python3
"""Writes the group distance files of the example study from its specimen data files.

study-groups.dat: one group per source (CORE, NEAR, FAR): the group's name (A10), then per
element one record of centre and spread (2F12.3): the arithmetic mean and the standard
deviation of the group's specimens, missing measurements (0 or blank) left out.
study-samples.dat: ten specimens without missing measurements (three of the core group, four
of the near group, three of the far group), in the layout of a sub data file: an empty record,
the label in 9 columns and six values (F10.4), then records of 9 blanks and six values; the
file ends with the title and the data record format, as a sub data file does.

Run:  python3 examples/group_files.py   (no random numbers: the files follow the .dat files)
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
NE = 16


def specimens(name):
    """(identifier, [16 values or None]) per specimen of a .dat file (A8,6F12.3/8X,6F12.3/8X,4F12.3)."""
    with open(os.path.join(HERE, name)) as f:
        lines = f.read().split("\n")
    out = []
    for k in range(0, len(lines) - 2, 3):
        ident = lines[k][:8]
        fields = []
        for line, n in ((lines[k], 6), (lines[k + 1], 6), (lines[k + 2], 4)):
            line = line.ljust(8 + 12 * n)
            for j in range(n):
                text = line[8 + 12 * j:20 + 12 * j].strip()
                v = float(text) if text else 0.0
                fields.append(v if v != 0.0 else None)
        out.append((ident, fields))
    return out


def centre_and_spread(group):
    rows = []
    for e in range(NE):
        vals = [v[e] for _, v in group if v[e] is not None]
        mean = sum(vals) / len(vals)
        sd = math.sqrt(sum((x - mean) ** 2 for x in vals) / (len(vals) - 1))
        rows.append("%12.3f%12.3f" % (mean, sd))
    return rows


def main():
    groups = [("CORE", specimens("core.dat")), ("NEAR", specimens("near.dat")), ("FAR", specimens("far.dat"))]
    lines = []
    for name, group in groups:
        lines.append(name)
        lines += centre_and_spread(group)
    with open(os.path.join(HERE, "study-groups.dat"), "w") as f:
        f.write("\n".join(lines) + "\n")

    picks = {"CORE": 3, "NEAR": 4, "FAR": 3}
    out = []
    for name, group in groups:
        complete = [s for s in group if all(v is not None for v in s[1])]
        for ident, vals in complete[:picks[name]]:
            out.append("")
            out.append("%-9s" % ident.strip()[:9] + "".join("%10.4f" % v for v in vals[:6]))
            out.append(" " * 9 + "".join("%10.4f" % v for v in vals[6:12]))
            out.append(" " * 9 + "".join("%10.4f" % v for v in vals[12:]))
    out.append("     EXAMPLE STUDY: TEN SPECIMENS OF THE THREE SOURCES".ljust(75))
    out.append("     (A8,6F12.3/8X,6F12.3/8X,4F12.3)".ljust(75))
    with open(os.path.join(HERE, "study-samples.dat"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
