#!/usr/bin/env bash
# Runs one end-to-end case of a program as a user would and compares what it wrote.
#
#   run_case.sh PROGRAM CASE_DIR
#
# CASE_DIR holds answers.txt (standard input), input/ (files copied into a fresh temporary
# folder, the program's working directory) and expected/: console.txt (standard output) and every
# file the run writes, byte for byte. Optional: CASE_DIR/status (the expected exit status,
# default 0), CASE_DIR/stderr.txt (the expected first line of the error output) and
# CASE_DIR/args (command-line arguments for the program, one to a line).
# Dates "mm/dd/yy" and times "hh:mm:ss" are masked as MM/DD/YY and HH:MM:SS in both console
# and files before comparing. UPDATE_GOLDEN=1 rewrites expected/ from the run.
set -u
prog=$1
# the program runs inside the temporary folder: resolve a relative path first
case "$prog" in */*) prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog") ;; esac
case_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -d "$case_dir/input" ]; then cp -R "$case_dir/input/." "$work/"; fi
( cd "$work" && ls -A ) | sort > "$work/.inputs"

answers=/dev/null
[ -f "$case_dir/answers.txt" ] && answers="$case_dir/answers.txt"
args=()
if [ -f "$case_dir/args" ]; then mapfile -t args < "$case_dir/args"; fi
( cd "$work" && "$prog" "${args[@]}" < "$answers" > "$work/.console" 2> "$work/.stderr" )
status=$?

want_status=0
[ -f "$case_dir/status" ] && want_status=$(tr -d '[:space:]' < "$case_dir/status")

mask() {
  sed -E 's#[0-9]{2}/[0-9]{2}/[0-9]{2}#MM/DD/YY#g; s#[0-9]{2}:[0-9]{2}:[0-9]{2}#HH:MM:SS#g' "$1"
}

out=$work/.out
mkdir -p "$out"
mask "$work/.console" > "$out/console.txt"
for f in $(cd "$work" && ls -A | sort); do
  case "$f" in .inputs|.console|.stderr|.out) continue ;; esac
  if grep -qx -- "$f" "$work/.inputs"; then
    # an input file is compared only when the case expects it changed
    [ -f "$case_dir/expected/$f" ] || continue
  fi
  mask "$work/$f" > "$out/$f"
done

if [ "${UPDATE_GOLDEN:-}" = 1 ]; then
  rm -rf "$case_dir/expected"
  mkdir -p "$case_dir/expected"
  cp -R "$out/." "$case_dir/expected/"
  echo "$status" > "$case_dir/status"
  head -n 1 "$work/.stderr" > "$case_dir/stderr.txt"
  [ -s "$case_dir/stderr.txt" ] || rm -f "$case_dir/stderr.txt"
  [ "$status" = 0 ] && rm -f "$case_dir/status"
  echo "updated $case_dir"
  exit 0
fi

fail=0
if [ "$status" != "$want_status" ]; then
  echo "exit status $status, expected $want_status"
  sed -n 1,20p "$work/.stderr"
  fail=1
fi
if [ -f "$case_dir/stderr.txt" ]; then
  if ! diff -u "$case_dir/stderr.txt" <(head -n 1 "$work/.stderr"); then
    echo "first line of the error output differs"; fail=1
  fi
fi

first_difference() {
  # prints the record (line) and column of the first difference between two files
  awk -v a="$1" -v b="$2" 'BEGIN {
    n = 0
    while (1) {
      ra = (getline la < a); rb = (getline lb < b); n++
      if (ra <= 0 && rb <= 0) break
      if (ra <= 0) la = "<end of file>"
      if (rb <= 0) lb = "<end of file>"
      if (la != lb) {
        c = 1; while (c <= length(la) && substr(la, c, 1) == substr(lb, c, 1)) c++
        printf "first difference: record %d, column %d\n", n, c; exit
      }
    }
    print "files differ in line ends only"
  }'
}

expected_files=$(cd "$case_dir/expected" && find . -type f | sed 's#^\./##' | sort)
produced_files=$(cd "$out" && find . -type f | sed 's#^\./##' | sort)
if [ "$expected_files" != "$produced_files" ]; then
  echo "files written differ from the expected set:"
  diff <(echo "$expected_files") <(echo "$produced_files")
  fail=1
fi
for f in $expected_files; do
  [ -f "$out/$f" ] || continue
  if ! cmp -s "$case_dir/expected/$f" "$out/$f"; then
    echo "== $f differs"
    diff -u "$case_dir/expected/$f" "$out/$f" | head -60
    first_difference "$case_dir/expected/$f" "$out/$f"
    fail=1
  fi
done
exit $fail
