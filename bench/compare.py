#!/usr/bin/env python3
"""Times PELDOR and TELMAR as built from an earlier commit and from the current tree, side by
side in one run: the same inputs, the runs of both builds interleaved, the whole process timed
(start to exit, standard input from the answers file). Before timing, the outputs of both builds
are compared byte for byte (date and time masked): a difference is reported and fails the script.

  bench/compare.py [--before REV] [--runs N] [--only NAME]

The builds (Release) are kept under build/compare/ and brought up to date on every call.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORK = os.path.join(TOP, "build", "compare")
CASES = [  # name, program, arguments of make_inputs.py after the folder
    ("peldor-450", "peldor", ["450"]),
    ("peldor-5000", "peldor", ["5000"]),
    ("telmar-450", "telmar", []),
]
STAMP = re.compile(rb"[0-9]{2}/[0-9]{2}/[0-9]{2}|[0-9]{2}:[0-9]{2}:[0-9]{2}")


def run(cmd, **kw):
    subprocess.run(cmd, check=True, **kw)


def build(src, dest):
    run(["cmake", "-S", src, "-B", dest, "-DCMAKE_BUILD_TYPE=Release", "-DSUITE_SANITIZE=OFF"],
        stdout=subprocess.DEVNULL)
    run(["cmake", "--build", dest, "-j", "6", "--target", "telmar", "peldor"], stdout=subprocess.DEVNULL)
    return {p: os.path.join(dest, p, p) for p in ("telmar", "peldor")}


def before_tree(rev):
    src = os.path.join(WORK, "before-" + rev)
    if not os.path.isdir(src):
        os.makedirs(src)
        archive = subprocess.run(["git", "-C", TOP, "archive", rev], check=True, stdout=subprocess.PIPE).stdout
        run(["tar", "-x", "-C", src], input=archive)
    return src


def one_run(exe, inputs, scratch):
    """Runs exe in a fresh copy of the inputs; returns (seconds, folder)."""
    folder = tempfile.mkdtemp(dir=scratch)
    for f in os.listdir(inputs):
        shutil.copy(os.path.join(inputs, f), folder)
    with open(os.path.join(folder, "answers.txt"), "rb") as answers, \
            open(os.path.join(folder, "console.txt"), "wb") as console:
        start = time.perf_counter()
        rc = subprocess.run([exe], stdin=answers, stdout=console, cwd=folder).returncode
        end = time.perf_counter()
    if rc != 0:
        sys.exit(f"{exe} ended with status {rc} in {folder}")
    return end - start, folder


def outputs(folder):
    out = {}
    for f in sorted(os.listdir(folder)):
        with open(os.path.join(folder, f), "rb") as h:
            out[f] = STAMP.sub(b"#", h.read())
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--before", default="5a19360", help="the commit to compare with (default 5a19360)")
    ap.add_argument("--runs", type=int, default=7, help="timed runs of each build per case (default 7)")
    ap.add_argument("--only", help="run only the cases whose name starts with this")
    args = ap.parse_args()

    os.makedirs(WORK, exist_ok=True)
    builds = {
        "before": build(before_tree(args.before), os.path.join(WORK, "build-before-" + args.before)),
        "after": build(TOP, os.path.join(WORK, "build-after")),
    }
    scratch = tempfile.mkdtemp(prefix="compare-")
    try:
        print(f"{'case':<12} {'before ms':>22} {'after ms':>22} {'ratio':>6}")
        for name, prog, extra in CASES:
            if args.only and not name.startswith(args.only):
                continue
            inputs = os.path.join(scratch, name)
            os.makedirs(inputs)
            run([sys.executable, os.path.join(TOP, "bench", "make_inputs.py"), prog, inputs] + extra)
            # The same bytes from both builds, or no figures at all.
            _, fb = one_run(builds["before"][prog], inputs, scratch)
            _, fa = one_run(builds["after"][prog], inputs, scratch)
            ob, oa = outputs(fb), outputs(fa)
            if ob != oa:
                diff = sorted(f for f in set(ob) | set(oa) if ob.get(f) != oa.get(f))
                sys.exit(f"{name}: the outputs differ ({', '.join(diff)}): {fb} {fa}")
            shutil.rmtree(fb)
            shutil.rmtree(fa)
            times = {"before": [], "after": []}
            for r in range(args.runs):
                order = ("before", "after") if r % 2 == 0 else ("after", "before")
                for which in order:
                    t, folder = one_run(builds[which][prog], inputs, scratch)
                    times[which].append(t * 1000)
                    shutil.rmtree(folder)
            med = {k: statistics.median(v) for k, v in times.items()}
            cell = {k: f"{med[k]:.1f} ({min(v):.1f}-{max(v):.1f})" for k, v in times.items()}
            print(f"{name:<12} {cell['before']:>22} {cell['after']:>22} {med['before'] / med['after']:>6.2f}",
                  flush=True)
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
