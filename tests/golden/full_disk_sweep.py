#!/usr/bin/env python3
"""Runs one end-to-end case again and again with a file-size limit that grows step by step, as a
file system that fills up part way through the run: every write beyond the limit fails (the
size-limit signal ignored, so the write reports the error). Wherever the output is cut, the run
must either end normally with every file complete, byte for byte as in the run without a limit,
or stop with its failure status and an error line, without listing its files as created.

    full_disk_sweep.py PROGRAM CASE_DIR FAILURE_STATUS CREATED_TEXT [STEP]

CREATED_TEXT is the console text that lists the output files as created (it may not appear
after a failure). STEP (bytes, default 256) is the growth of the limit between runs; it is not
a divisor of the buffer size, so the limits fall at many places inside a file's last buffer.
"""
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile


def masked(data):
    # the date and time of the run, as the golden runner masks them
    data = re.sub(rb"[0-9]{2}/[0-9]{2}/[0-9]{2}", b"MM/DD/YY", data)
    return re.sub(rb"[0-9]{2}:[0-9]{2}:[0-9]{2}", b"HH:MM:SS", data)


def run(prog, case_dir, limit):
    work = tempfile.mkdtemp(prefix="full_disk_")
    src = os.path.join(case_dir, "input")
    if os.path.isdir(src):
        for name in os.listdir(src):
            shutil.copy(os.path.join(src, name), work)
    inputs = set(os.listdir(work))

    def limited():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    with open(os.path.join(case_dir, "answers.txt"), "rb") as answers:
        p = subprocess.run([prog], stdin=answers, capture_output=True, cwd=work, preexec_fn=limited, timeout=60)
    files = {}
    for name in os.listdir(work):
        if name not in inputs:
            with open(os.path.join(work, name), "rb") as f:
                files[name] = masked(f.read())
    shutil.rmtree(work)
    return p.returncode, masked(p.stdout), p.stderr, files


def main():
    prog, case_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failure_status, created = int(sys.argv[3]), sys.argv[4].encode()
    step = int(sys.argv[5]) if len(sys.argv) > 5 else 256
    status, console, _, reference = run(prog, case_dir, None)
    if status != 0 or not reference:
        print(f"the case must end normally and write files without a limit (status {status})")
        return 1
    largest = max(len(v) for v in reference.values())
    bad = []
    stops = 0
    for limit in range(0, largest + step, step):
        status, out, err, files = run(prog, case_dir, limit)
        first = err.split(b"\n", 1)[0].decode(errors="replace")
        if status == 0:
            if files != reference or out != console:
                lost = [n for n in reference if files.get(n) != reference[n]]
                bad.append(f"limit {limit}: exit status 0 but incomplete: {', '.join(lost) or 'console'}")
        elif status == failure_status:
            stops += 1
            if not first or "internal failure" in first:
                bad.append(f"limit {limit}: failure stop without a clear error line: {first!r}")
            if created in out:
                bad.append(f"limit {limit}: files listed as created after the failure: {first}")
        else:
            bad.append(f"limit {limit}: exit status {status}: {first}")
    for line in bad:
        print(line)
    print(f"{stops} failure stops, {len(bad)} faults, limits 0 to {largest} by {step}")
    return 1 if bad or stops == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
