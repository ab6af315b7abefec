"""Seeded random dialogues for the programs' end-to-end tests: each run copies the case's input
files into a fresh folder, feeds the program answer lines drawn by the caller, and counts a run
as bad when it ends with another status than the allowed ones, hangs, or (when asked) changes a
file that was there before the run.
"""
import os
import shutil
import subprocess
import tempfile


def run_dialogues(prog, inputs, runs, draw, rng, statuses=(0, 4), inputs_unchanged=False):
    """draw(rng, run) gives the answer lines of one run; returns the process exit status."""
    prog = os.path.abspath(prog)
    bad = 0
    for run in range(runs):
        lines = draw(rng, run)
        work = tempfile.mkdtemp()
        try:
            before = {}
            for f in os.listdir(inputs):
                shutil.copy(os.path.join(inputs, f), work)
                with open(os.path.join(work, f), "rb") as h:
                    before[f] = h.read()
            try:
                p = subprocess.run([prog], input="\n".join(lines) + "\n", text=True, cwd=work,
                                   capture_output=True, timeout=20)
                status = p.returncode
            except subprocess.TimeoutExpired:
                status = "timeout"
            changed = []
            if inputs_unchanged:
                for f, data in before.items():
                    with open(os.path.join(work, f), "rb") as h:
                        if h.read() != data:
                            changed.append(f)
            if status not in statuses or changed:
                bad += 1
                print("run %d: exit %s%s with answers %r" % (run, status, ", changed %s" % changed if changed else "", lines))
                if not isinstance(status, str):
                    print(p.stderr[:2000])
        finally:
            shutil.rmtree(work)
    print("%d runs, %d bad" % (runs, bad))
    return 1 if bad else 0
