#!/usr/bin/env python3
"""Seeded random dialogues: DARNEK fed answers drawn from valid and invalid lines must end with
exit status 0 or 4 (the failure stop), never crash or hang, and never write into a file that
was there before the run.

    random_answers.py DARNEK CASE_INPUT_DIR [RUNS]
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden"))
from random_dialogues import run_dialogues  # noqa: E402

POOL = ["Y", "N", "y", "n", "X", "", " ", "trench.mat", "trench.den", "old.den", "nosuch.mat",
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "12", "-", "-1", "+", "x", "**", ".", "E",
        "1,2", "999", "ST", "RM"]


def draw(rng, run):
    # Mostly the expected order of a dialogue with random slips, sometimes pure noise.
    if run % 3 == 0:
        return [rng.choice(POOL) for _ in range(rng.randint(0, 40))]
    lines = ["trench.mat", "trench.den"] + [rng.choice(POOL) for _ in range(rng.randint(0, 30))]
    for _ in range(rng.randint(0, 3)):
        lines[rng.randrange(len(lines))] = rng.choice(POOL)
    return lines


if __name__ == "__main__":
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 120
    sys.exit(run_dialogues(sys.argv[1], sys.argv[2], runs, draw, random.Random(1231), inputs_unchanged=True))
