#!/usr/bin/env bash
# Times WENTROP on the largest matrix it holds: 500 specimens x 36 variates, once for every
# coefficient (raw data; coefficient 7 standardizes), each with the sorted matrix file of 20
# neighbours. The data are generated with a fixed seed in a temporary folder; each figure is the
# median of five runs of the whole process.
#
#   bench/wentrop_bench.sh [path/to/wentrop]    (default: the build that scripts/test.sh makes)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$top/build/normal/wentrop/wentrop}
[ -x "$exe" ] || { echo "wentrop not built: $exe" >&2; exit 1; }
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")  # the run happens in a temporary folder
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import random, sys
random.seed(20261231)
work = sys.argv[1]
with open(f"{work}/bench.par", "w") as f:
    f.write("BENCHMARK: 36 COMPONENTS\n(A8,6F12.3,5(/8X,6F12.3))\n")
    for j in range(36):
        f.write(f"{chr(65 + j // 6)}{j % 6} NAME{j:04d} 2\n")
with open(f"{work}/bench.dat", "w") as f:
    for k in range(500):
        vals = [0.0 if random.random() < 0.02 else round(10 ** random.uniform(0.5, 3.5), 3) for _ in range(36)]
        rec = f"{'B%05d' % k:<8}" + "".join(f"{v:12.3f}" for v in vals[:6])
        for i in range(1, 6):
            rec += "\n" + " " * 8 + "".join(f"{v:12.3f}" for v in vals[6 * i:6 * i + 6])
        f.write(rec + "\n")
syms = [f"{chr(65 + j // 6)}{j % 6}" for j in range(36)]
for c in range(1, 8):
    with open(f"{work}/answers{c}.txt", "w") as f:
        f.write(f"m{c}.sim\n1\nbench.par\nBENCHMARK\n{c}\n1\nY\ns{c}.txt\n20\nN\n")
        f.write("".join(s + "\n" for s in syms) + "bench.dat\n")
PY

cd "$work"
# Wall time and processor time (user + system) of the whole process; on a shared machine the
# processor time is the steadier of the two.
python3 - "$exe" <<'PY'
import os, resource, statistics, subprocess, sys, time
exe = sys.argv[1]
for c in range(1, 8):
    walls, cpus = [], []
    for run in range(5):
        for f in (f"m{c}.sim", f"s{c}.txt"):
            if os.path.exists(f): os.remove(f)
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        with open(f"answers{c}.txt") as answers, open("console.txt", "w") as console:
            subprocess.run([exe], stdin=answers, stdout=console, check=True)
        walls.append((time.perf_counter() - start) * 1000)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpus.append((after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000)
    print(f"wentrop, 500 specimens x 36 variates, coefficient {c}, sorted file of 20: "
          f"{statistics.median(walls):.1f} ms wall, {statistics.median(cpus):.1f} ms processor "
          f"({os.path.getsize(f'm{c}.sim')} bytes of matrix, {os.path.getsize(f's{c}.txt')} of sorted file)")
PY
