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

python3 "$top/bench/make_inputs.py" peldor "$work" 500

cd "$work"
start=$(date +%s%N)
"$exe" < answers.txt > console.txt
end=$(date +%s%N)
echo "peldor, 500 specimens x 36 components, FIT 3, PLOT 5: $(( (end - start) / 1000000 )) ms wall" \
     "($(wc -c < bench.out) bytes of report)"
