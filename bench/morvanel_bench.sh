#!/usr/bin/env bash
# Times one MORVANEL run: a core group of 400 specimens x 36 variates with MISS 3 (estimation
# passes) and elimination, then ten comparison files of 1,000 specimens each with missing values
# (one and several unknowns per record), the selected specimen data file and the PELDOR listing.
# Not a test: it prints the wall time.
#   bench/morvanel_bench.sh [path to morvanel]   (default: the build that scripts/test.sh makes)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prog=${1:-$top/build/normal/morvanel/morvanel}
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import math, random
rng = random.Random(20261231)
with open("bench.par", "w") as f:
    f.write("BENCHMARK\n(A8,9F8.3/8X,9F8.3/8X,9F8.3/8X,9F8.3)\n")
    for j in range(36):
        f.write("%2s ELEMENT  1\n" % ("%02d" % j))
def write(name, count, prefix, missing_every):
    with open(name, "w") as f:
        for i in range(count):
            # In the comparison files one specimen in ten is of the core's kind; the others differ
            # element by element.
            near = prefix == "B" or i % 10 == 0
            common = rng.gauss(0.0, 0.08)
            shift = [0.0 if near else rng.gauss(0.0, 0.25) for j in range(36)]
            vals = [(10.0 + 7.0 * j) * math.exp(shift[j] + common + rng.gauss(0.0, 0.06)) for j in range(36)]
            if i % missing_every == 4:
                for j in rng.sample(range(36), 1 + i % 4):
                    vals[j] = 0.0
            for r in range(4):
                head = ("%s%05d " % (prefix, i + 1)).ljust(8) if r == 0 else " " * 8
                f.write(head + "".join("%8.3f" % v for v in vals[9 * r:9 * r + 9]) + "\n")
write("core.dat", 400, "B", 9)
for n in range(10):
    write("comp%d.dat" % n, 1000, "C%d" % n, 5)
with open("answers.txt", "w") as f:
    f.write("Y\nY\nbench.par\nresume.txt\n")
    for j in range(36):
        f.write("%02d\n" % j)
    f.write("3\nN\nN\nN\nY\nY\nselected.dat\nBENCHMARK CORE\ncore.dat\n")
    f.write("".join("comp%d.dat\n%s\n" % (n, "Y" if n < 9 else "N") for n in range(10)))
    f.write("Y\nN\nN\n")
PY
# The clock is read by the shell itself, so that no process start is counted but morvanel's.
start=$EPOCHREALTIME
"$prog" < answers.txt > console.txt
end=$EPOCHREALTIME
echo "morvanel, core 400 x 36 and 10 x 1,000 comparison specimens: $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f ms", (b - a) * 1000 }') wall time"
echo "resume file: $(wc -l < resume.txt) records; selected specimens: $(( $(wc -l < selected.dat) / 4 ))"
