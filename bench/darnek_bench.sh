#!/usr/bin/env bash
# Times whole DARNEK runs on a 307-sample similarity matrix file (the largest the work area
# holds), labelled, scale by value: one run per clustering method. Not a test: it prints the
# wall time of each run.
#   bench/darnek_bench.sh [path to darnek]   (default: the build that scripts/test.sh makes)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prog=${1:-$top/build/normal/darnek/darnek}
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$top/tests/darnek/make_matrix.py" "$work/bench.mat" --n 307 --coef 4 --seed 11
names=("" "single link" "complete link" "average link" "off-diagonal mean within" "mean within"
       "weighted mean within" "natures groups")
for method in 1 2 3 4 5 6 7; do
  best=""
  for attempt in 1 2 3; do
    den=bench-$method-$attempt.den
    printf 'bench.mat\n%s\n%s\n1\ny\n3\n1\n2\n' "$den" "$method" > answers.txt
    # The clock is read by the shell itself, so that no process start is counted but darnek's.
    start=$EPOCHREALTIME
    "$prog" < answers.txt > console.txt
    end=$EPOCHREALTIME
    ms=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
    best=$(awk -v a="$ms" -v b="${best:-$ms}" 'BEGIN { print (a < b ? a : b) }')
  done
  printf 'darnek, 307 samples, method %d (%s): %s ms wall time (best of 3), %d dendrogram records\n' \
    "$method" "${names[$method]}" "$best" "$(wc -l < "$den")"
done
