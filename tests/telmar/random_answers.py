#!/usr/bin/env python3
"""Seeded random dialogues: TELMAR fed answers drawn from valid and invalid lines must end with
exit status 0 or 4 (the failure stop), never crash or hang.

    random_answers.py TELMAR CASE_INPUT_DIR [RUNS]
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

POOL = ["Y", "N", "y", "n", "X", "", " ", "study.par", "resume.txt", "core.dat", "comp.dat",
        "std.vec", "FE", "NA", " K", "MN", "fe", "0", "1", "2", "3", "4", "5", "6", "9",
        "0.100", "0.000", "1.5E+02", "-3.0", "ABC", "**", "1,2", "TITLE OF A GROUP", "E+", ".",
        "9999999999", "nofile.dat"]


def main():
    prog, inputs = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 150
    rng = random.Random(2026)
    bad = 0
    for run in range(runs):
        # Mostly the expected order of a dialogue with random slips, sometimes pure noise.
        if run % 3 == 0:
            lines = [rng.choice(POOL) for _ in range(rng.randint(0, 60))]
        else:
            lines = ["N", "N", "study.par", "resume.txt", "FE", "NA", "", str(rng.randint(0, 6))]
            lines += [rng.choice(POOL) for _ in range(rng.randint(0, 40))]
            for _ in range(rng.randint(0, 4)):
                i = rng.randrange(len(lines))
                lines[i] = rng.choice(POOL)
        work = tempfile.mkdtemp()
        try:
            for f in os.listdir(inputs):
                shutil.copy(os.path.join(inputs, f), work)
            try:
                p = subprocess.run([prog], input="\n".join(lines) + "\n", text=True, cwd=work,
                                   capture_output=True, timeout=20)
                status = p.returncode
            except subprocess.TimeoutExpired:
                status = "timeout"
            if status not in (0, 4):
                bad += 1
                print("run %d: exit %s with answers %r" % (run, status, lines))
                if not isinstance(status, str):
                    print(p.stderr[:2000])
        finally:
            shutil.rmtree(work)
    print("%d runs, %d bad" % (runs, bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
