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
python3 "$top/bench/make_inputs.py" telmar "$work"
# The clock is read by the shell itself, so that no process start is counted but telmar's.
start=$EPOCHREALTIME
"$prog" < answers.txt > console.txt
end=$EPOCHREALTIME
echo "telmar, 450 specimens x 36 variates: $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f ms", (b - a) * 1000 }') wall time"
echo "resume file: $(wc -l < resume.txt) records"
