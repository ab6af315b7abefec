#!/usr/bin/env bash
# Builds the programs and runs a typical study on the bundled example data in a new folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

if ! command -v cmake >/dev/null 2>&1 || ! command -v g++ >/dev/null 2>&1 || [ ! -f /usr/include/gtest/gtest.h ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing the build tools (cmake, g++, make, GoogleTest)"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cmake g++ make libgtest-dev libgmock-dev >/dev/null
  fi
fi

build=$top/build/demo
log=$top/build/demo-build.log
mkdir -p "$top/build"
echo "building the programs in $build (a few minutes the first time; the compiler's output goes to $log)"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" -j "$(nproc 2>/dev/null || echo 4)"; } > "$log" 2>&1; then
  echo "the build failed; the end of $log:"
  tail -n 30 "$log"
  exit 1
fi
echo "built"

out=$top/demo-output/$(date +%Y%m%d-%H%M%S)
n=0
while [ -e "$out" ]; do n=$((n + 1)); out=$top/demo-output/$(date +%Y%m%d-%H%M%S)-$n; done
mkdir -p "$out"
cp examples/example.par examples/*.dat "$out/"
echo "running the example study in $out, one program after another"

run() {  # run PROGRAM ANSWERS [CONSOLE]: one program of the study, its console kept beside its reports
  local prog=$1 answers=$2 console=${3:-$1-console.txt} exe status=0
  exe=$(find "$build" -type f -name "$prog" -perm -u+x | head -n 1)
  if [ -z "$exe" ]; then echo "($prog is not built yet)"; return; fi
  echo "== $prog, answering from examples/$answers"
  (cd "$out" && "$exe" < "$top/examples/$answers" > "$console") || status=$?
  if [ "$status" != 0 ]; then echo "   $prog stopped with exit status $status"; fi
  echo "   console transcript: $out/$console"
}

# 1. TELMAR forms the core group of source A and measures the two other groups against it.
run telmar telmar-answers.txt
# 2. MORVANEL forms the core group again and searches the two other files for specimens that
#    belong to it, into a selected specimen data file with PELDOR's listing of them.
run morvanel morvanel-answers.txt
# 3. PELDOR lists the core group's statistics, plots and best relative fit.
[ -f examples/peldor-answers.txt ] && run peldor peldor-answers.txt
# 3. WENTROP: Euclidean distances of the logarithms between all specimens of the three sources
#    (one file of the three), with the sorted listing of every specimen's five nearest; its
#    similarity matrix file is what DARNEK clusters next.
cat "$out/core.dat" "$out/near.dat" "$out/far.dat" > "$out/study.dat"
[ -f examples/wentrop-answers.txt ] && run wentrop wentrop-answers.txt
# GRPDIST measures ten specimens of the three sources (a sub data file) against the sources'
# group centres and spreads; GRPDIST1, the earlier build, reads the same files and lists every
# specimen-group pair first.
run grpdist grpdist-answers.txt
run grpdist1 grpdist1-answers.txt
# RIDURUA draws the specimens named in a labels file, in its order, from the master data file of
# the whole study into a sub data file (one label has no match and is reported on the console).
cp examples/study-labels.txt "$out/"
run ridurua ridurua-answers.txt
# GRPDIST again, on the seven specimens of RIDURUA's sub data file.
[ -f "$out/study-sub.dat" ] && run grpdist grpdist-sub-answers.txt grpdist-sub-console.txt

# Last: DARNEK clusters WENTROP's similarity matrix (wentrop-matrix.sim): average link, labelled,
# scale by value, single spacing, labels attached to the tree.
if [ -f "$out/wentrop-matrix.sim" ]; then
  run darnek darnek-answers.txt
else
  echo "(darnek skipped: the similarity matrix file wentrop-matrix.sim was not written)"
fi

echo
echo "done: the study's files (inputs, reports, written data files, console transcripts) are in $out:"
ls -l "$out"
