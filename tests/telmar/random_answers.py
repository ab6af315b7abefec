#!/usr/bin/env python3
"""Seeded random dialogues: a core-group program (TELMAR, MORVANEL) fed answers drawn from valid
and invalid lines must end with exit status 0 or 4 (the failure stop), never crash or hang.

    random_answers.py PROGRAM CASE_INPUT_DIR [RUNS [EXTRA ANSWER ...]]

The extra answers join the pool (file names of the case, answers of the program's own questions).
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden"))
from random_dialogues import run_dialogues  # noqa: E402

POOL = ["Y", "N", "y", "n", "X", "", " ", "study.par", "resume.txt", "core.dat", "comp.dat",
        "std.vec", "FE", "NA", " K", "MN", "fe", "0", "1", "2", "3", "4", "5", "6", "9",
        "0.100", "0.000", "1.5E+02", "-3.0", "ABC", "**", "1,2", "TITLE OF A GROUP", "E+", ".",
        "9999999999", "nofile.dat"]
pool = POOL + sys.argv[4:]


def draw(rng, run):
    # Mostly the expected order of a dialogue with random slips, sometimes pure noise.
    if run % 3 == 0:
        return [rng.choice(pool) for _ in range(rng.randint(0, 60))]
    lines = ["N", "N", "study.par", "resume.txt", "FE", "NA", "", str(rng.randint(0, 6))]
    lines += [rng.choice(pool) for _ in range(rng.randint(0, 40))]
    for _ in range(rng.randint(0, 4)):
        i = rng.randrange(len(lines))
        lines[i] = rng.choice(pool)
    return lines


if __name__ == "__main__":
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 150
    sys.exit(run_dialogues(sys.argv[1], sys.argv[2], runs, draw, random.Random(2026)))
