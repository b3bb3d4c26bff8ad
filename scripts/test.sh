#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with warnings as
# errors and runs every test: the plain build and its install as a package,
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${SKYLATCH_FUZZ_SECONDS:-10}

echo "== format and layers"
find src tests -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror
./scripts/check-layers.sh

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYLATCH_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
ctest --test-dir build --output-on-failure -j "$jobs" | tee -a "$summary"
./scripts/check-install.sh build

# Without unity batches here, so a missing include shows.
echo "== sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKYLATCH_WERROR=ON \
  -DSKYLATCH_SANITIZE=ON -DSKYLATCH_BENCH=OFF -DCMAKE_UNITY_BUILD=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" | tee -a "$summary"

echo "== fuzz (${fuzz_seconds}s per target)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSKYLATCH_FUZZ=ON -DSKYLATCH_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target skylatch_fuzzers
for fuzzer in build-fuzz/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=fuzz/seeds/${name#fuzz_}
  [ -d "$seeds" ] || seeds=
  echo "-- $name"
  "$fuzzer" -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=0 "$corpus" $seeds 2>&1 | tail -n 3
done
echo "fuzz: every target ran without a crash"

# One closing line for both test runs (each ctest run above must have passed to get here).
total=0
for count in $(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$summary"); do
  total=$((total + count))
done
echo "tests: $total passed, 0 failed"
