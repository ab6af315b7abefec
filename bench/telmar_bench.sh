#!/usr/bin/env bash
# Times one TELMAR run on 450 specimens x 36 variates: MISS 3 (four estimation passes),
# elimination, every page, histograms and a vector file. Not a test: it prints the wall time.
#   bench/telmar_bench.sh [path to telmar]   (default: the build that scripts/test.sh makes)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prog=${1:-$top/build/normal/telmar/telmar}
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import math, random
rng = random.Random(20261231)
syms = ["S%02d" % j for j in range(36)]
with open("bench.par", "w") as f:
    f.write("BENCHMARK\n(A8,9F8.3/8X,9F8.3/8X,9F8.3/8X,9F8.3)\n")
    for j in range(36):
        f.write("%2s ELEMENT  1\n" % ("%02d" % j))
def write(name, count, shift, start):
    with open(name, "w") as f:
        for i in range(count):
            common = rng.gauss(0.0, 0.08)
            vals = [(10.0 + 7.0 * j) * math.exp(shift + common + rng.gauss(0.0, 0.06)) for j in range(36)]
            if i % 9 == 4:
                for j in rng.sample(range(36), 1 + i % 3):
                    vals[j] = 0.0
            for r in range(4):
                head = ("B%05d  " % (start + i)) if r == 0 else " " * 8
                f.write(head + "".join("%8.3f" % v for v in vals[9 * r:9 * r + 9]) + "\n")
write("core.dat", 400, 0.0, 1)
write("comp.dat", 50, 0.2, 401)
with open("answers.txt", "w") as f:
    f.write("Y\nN\nbench.par\nresume.txt\n")
    for j in range(36):
        f.write("%02d\n" % j)
    f.write("3\nY\nY\nY\nY\nN\nY\nbench.vec\nBENCHMARK CORE\ncore.dat\nBENCHMARK COMPARISON\n2\ncomp.dat\n\n")
PY
# The clock is read by the shell itself, so that no process start is counted but telmar's.
start=$EPOCHREALTIME
"$prog" < answers.txt > console.txt
end=$EPOCHREALTIME
echo "telmar, 450 specimens x 36 variates: $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f ms", (b - a) * 1000 }') wall time"
echo "resume file: $(wc -l < resume.txt) records"
