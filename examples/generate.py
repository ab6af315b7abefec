#!/usr/bin/env python3
"""Writes the example study: a parameter file and three specimen data files.

The specimens are pottery sherds measured for 16 elements. Concentrations are log-normal: each
group has a mean composition, and each sherd adds a common dilution (temper dilutes every
element alike, so the elements are correlated) and an element-specific scatter. The core group
and the "near" group come from two clay sources of one region; the "far" group is a distant
source. A few measurements are missing (written as 0.000 or left blank).

Run:  python3 examples/generate.py   (fixed seed: the files come out the same every time)
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
random.seed(1987)

# symbol, name, magnitude code (decimal order of the concentration in ppm), core mean in ppm
ELEMENTS = [
    ("NA", "SODIUM", 4, 9500.0), (" K", "POTASSIU", 4, 21000.0),
    ("RB", "RUBIDIUM", 2, 115.0), ("CS", "CESIUM", 0, 6.4),
    ("BA", "BARIUM", 2, 640.0), ("LA", "LANTHANU", 1, 38.0),
    ("CE", "CERIUM", 1, 74.0), ("SM", "SAMARIUM", 0, 6.1),
    ("EU", "EUROPIUM", 0, 1.25), ("YB", "YTTERBIU", 0, 2.9),
    ("LU", "LUTETIUM", -1, 0.44), ("HF", "HAFNIUM", 0, 6.8),
    ("TH", "THORIUM", 1, 12.5), ("TA", "TANTALUM", 0, 1.15),
    ("SC", "SCANDIUM", 1, 15.8), ("FE", "IRON", 4, 38500.0),
]
# relative shift of each group's mean (log10 units) and element scatter (log10 sd)
GROUPS = {
    "core": dict(count=30, shift=0.0, scatter=0.035, prefix="CORE"),
    "near": dict(count=28, shift=0.012, scatter=0.036, prefix="NEAR"),
    "far": dict(count=26, shift=0.22, scatter=0.045, prefix="FAR"),
}
LAYOUT = "(A8,6F12.3/8X,6F12.3/8X,4F12.3)"


def parameter_file():
    lines = ["EXAMPLE STUDY: SIXTEEN ELEMENTS BY NEUTRON ACTIVATION", LAYOUT]
    for sym, name, code, _ in ELEMENTS:
        lines.append(f"{sym} {name:<8}{code:2d}")
    return "\n".join(lines) + "\n"


def field(v):
    return " " * 12 if v is None else f"{v:12.3f}"


def group_file(name, count, shift, scatter, prefix):
    # each group moves every element by its own signed shift, fixed per group
    signs = [random.choice((-1.0, 1.0)) * random.uniform(0.5, 1.5) for _ in ELEMENTS]
    lines = []
    for k in range(1, count + 1):
        dilution = random.gauss(0.0, 0.03)
        values = []
        for j, (_, _, _, mean) in enumerate(ELEMENTS):
            lg = math.log10(mean) + shift * signs[j] + dilution + random.gauss(0.0, scatter)
            values.append(round(10.0 ** lg, 3))
        # a few missing measurements: written as zero, or left blank
        if random.random() < 0.12:
            values[random.randrange(len(values))] = 0.0
        if random.random() < 0.06:
            values[random.randrange(len(values))] = None
        ident = f"{prefix}{k:03d}"[:8]
        lines.append(f"{ident:<8}" + "".join(field(v) for v in values[:6]))
        lines.append(" " * 8 + "".join(field(v) for v in values[6:12]))
        lines.append(" " * 8 + "".join(field(v) for v in values[12:]))
    return "\n".join(lines) + "\n"


def main():
    with open(os.path.join(HERE, "example.par"), "w") as f:
        f.write(parameter_file())
    for name, g in GROUPS.items():
        with open(os.path.join(HERE, f"{name}.dat"), "w") as f:
            f.write(group_file(name, **g))


if __name__ == "__main__":
    main()
