#!/usr/bin/env bash
# Times one GRPDIST1 run at its full tables: 1,000 samples x 10 groups x 30 elements. The pair
# listing of every sample and group makes a report of about 100,000 records (5 MB). The data are
# generated with a fixed seed in a temporary folder; the figure is the middle of three runs.
#
#   bench/grpdist_bench.sh [path/to/grpdist1]    (default: the build that scripts/test.sh makes)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$top/build/normal/grpdist/grpdist1}
[ -x "$exe" ] || { echo "grpdist1 not built: $exe" >&2; exit 1; }
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")  # the run happens in a temporary folder
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import random, sys
random.seed(20261231)
work = sys.argv[1]
NG, NS, NE = 10, 1000, 30
centres = [[10 ** random.uniform(0, 4) for _ in range(NE)] for _ in range(NG)]
with open(f"{work}/groups.dat", "w") as f:
    for g in range(NG):
        f.write("GROUP-%02d\n" % (g + 1))
        for e in range(NE):
            c = centres[g][e]
            f.write("%14.4f%14.4f\n" % (c, c * random.uniform(0.05, 0.2)))
with open(f"{work}/samples.dat", "w") as f:
    for s in range(NS):
        g = random.randrange(NG)
        vals = [centres[g][e] * random.gauss(1.0, 0.1) for e in range(NE)]
        f.write("S%05d    " % (s + 1) + "".join("%12.4f" % v for v in vals) + "\n")
with open(f"{work}/answers.txt", "w") as f:
    f.write("groups.dat\nsamples.dat\nbench.out\n%d\n%d\n%d\n(A10,30F12.4)\n(2F14.4)\n" % (NG, NS, NE))
PY

cd "$work"
times=()
for run in 1 2 3; do
  rm -f bench.out
  start=$(date +%s%N)
  "$exe" < answers.txt > console.txt
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
done
middle=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
echo "grpdist1, 1000 samples x 10 groups x 30 elements: ${middle} ms wall (runs: ${times[*]} ms;" \
     "$(wc -l < bench.out) records, $(wc -c < bench.out) bytes of report)"
