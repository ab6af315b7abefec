#!/usr/bin/env bash
# Builds the suite twice (normal, and with AddressSanitizer + UBSan) and runs every test in both.
# On a fresh Debian machine, run as root, it first installs whatever the build needs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v gfortran >/dev/null 2>&1 || need+=(gfortran)
command -v make >/dev/null 2>&1 || need+=(make)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -d /usr/include/gmock ] || need+=(libgmock-dev)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing: ${need[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  else
    echo "missing: ${need[*]} (run as root to install)" >&2
    exit 1
  fi
fi

jobs=$(nproc 2>/dev/null || echo 4)
status=0
for kind in normal sanitize; do
  dir=build/$kind
  san=OFF; [ $kind = sanitize ] && san=ON
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSUITE_SANITIZE=$san >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null || { echo "build $kind failed"; cmake --build "$dir" 2>&1 | tail -40; exit 1; }
  echo "== tests ($kind build)"
  if ! (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest -j "$jobs" --output-on-failure) > "$dir/ctest.log" 2>&1; then
    status=1
  fi
  # failures in full, then ctest's closing lines
  grep -v -E '(^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^ +Start +[0-9]+:)' "$dir/ctest.log" | tail -n 80
done
# the closing line is ctest's summary of the last build
exit $status
