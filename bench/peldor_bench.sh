#!/usr/bin/env bash
# Times one PELDOR run on a large group: 500 specimens x 36 components, logarithms, best relative
# fit to the group means (FIT 3) and individual + group plots (PLOT 5): 500 individual plot pages
# and two cycles of pages. The data are generated with a fixed seed in a temporary folder.
#
#   bench/peldor_bench.sh [path/to/peldor]    (default: the build that scripts/test.sh makes)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$top/build/normal/peldor/peldor}
[ -x "$exe" ] || { echo "peldor not built: $exe" >&2; exit 1; }
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")  # the run happens in a temporary folder
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import math, random, sys
random.seed(20261231)
work = sys.argv[1]
codes = [(-1 + (j % 7)) for j in range(36)]
with open(f"{work}/bench.par", "w") as f:
    f.write("BENCHMARK: 36 COMPONENTS\n(A8,6F12.3,5(/8X,6F12.3))\n")
    for j, c in enumerate(codes):
        f.write(f"{chr(65 + j // 6)}{j % 6} NAME{j:04d}{c:2d}\n")
with open(f"{work}/bench.dat", "w") as f:
    for k in range(500):
        vals = []
        for j, c in enumerate(codes):
            v = 10 ** (c + 0.5 + random.gauss(0.0, 0.08))
            vals.append(0.0 if random.random() < 0.02 else round(v, 3))
        rec = f"{'B%05d' % k:<8}" + "".join(f"{v:12.3f}" for v in vals[:6])
        for i in range(1, 6):
            rec += "\n" + " " * 8 + "".join(f"{v:12.3f}" for v in vals[6 * i:6 * i + 6])
        f.write(rec + "\n")
with open(f"{work}/answers.txt", "w") as f:
    f.write("bench.dat\nbench.par\nbench.out\nBENCHMARK GROUP\nY\nN\n3\nN\n")
    f.write("I\n" * 36 + "*\n" * 36 + "5\nY\n")
PY

cd "$work"
start=$(date +%s%N)
"$exe" < answers.txt > console.txt
end=$(date +%s%N)
echo "peldor, 500 specimens x 36 components, FIT 3, PLOT 5: $(( (end - start) / 1000000 )) ms wall" \
     "($(wc -c < bench.out) bytes of report)"
