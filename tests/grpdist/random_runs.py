#!/usr/bin/env python3
"""Seeded random runs of GRPDIST or GRPDIST1: answers drawn from valid and invalid lines, and
group and sample files with random bytes changed, must end with exit status 0 or 1 (the failure
stop), never a crash, a hang or an internal failure.

    random_runs.py PROGRAM CASE_INPUT_DIR [RUNS]
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

POOL = ["", " ", "groups.dat", "samples.dat", "report.txt", "0", "1", "2", "3", "4", "5", "-1",
        "51", "1001", "9999999999", "x", "n=3", "(A10,5F10.3)", "(2F10.3)", "(A10,5F10.3",
        "(A10,99(F10.3))", "(2F10.3,/)", "(A10)", "()", "(I3)", "(2X,A8,:,F5.1)", "((((((((((A1))))))))))",
        "(1P,2E10.3)", "(BZ,2F10.0)", "(T200,2F10.3)", "(A10,5G10.3)", "'(A10)'", "nofile.dat"]
CHARS = " 0123456789.-+EDed,/()AXFIx\t"


def mutate(rng, text):
    chars = list(text)
    for _ in range(rng.randint(1, 6)):
        if not chars:
            break
        i = rng.randrange(len(chars))
        op = rng.random()
        if op < 0.6:
            chars[i] = rng.choice(CHARS)
        elif op < 0.8:
            del chars[i]
        else:
            chars.insert(i, rng.choice(CHARS + "\n"))
    return "".join(chars)


def main():
    prog, inputs = os.path.abspath(sys.argv[1]), sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 150
    rng = random.Random(1406)
    bad = 0
    for run in range(runs):
        if run % 3 == 0:
            lines = [rng.choice(POOL) for _ in range(rng.randint(0, 14))]
        else:
            lines = ["groups.dat", "samples.dat", "report.txt", "4", "3", "5", "(A10,5F10.3)", "(2F10.3)"]
            for _ in range(rng.randint(0, 3)):
                lines[rng.randrange(len(lines))] = rng.choice(POOL)
        args = [rng.choice(POOL) for _ in range(rng.randint(0, 3))]
        work = tempfile.mkdtemp()
        try:
            for f in os.listdir(inputs):
                shutil.copy(os.path.join(inputs, f), work)
            if run % 2 == 1:
                name = rng.choice(["groups.dat", "samples.dat"])
                path = os.path.join(work, name)
                with open(path) as f:
                    text = f.read()
                with open(path, "w") as f:
                    f.write(mutate(rng, text))
            try:
                p = subprocess.run([prog] + args, input="\n".join(lines) + "\n", text=True, cwd=work,
                                   capture_output=True, timeout=20)
                status = p.returncode
                if "internal failure" in p.stderr:
                    status = "internal failure"
            except subprocess.TimeoutExpired:
                status = "timeout"
            if status not in (0, 1):
                bad += 1
                print("run %d: exit %s with answers %r, arguments %r" % (run, status, lines, args))
                if not isinstance(status, str) or status == "internal failure":
                    print(p.stderr[:2000])
        finally:
            shutil.rmtree(work)
    print("%d runs, %d bad" % (runs, bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
