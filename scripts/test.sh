#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with warnings as
# errors and runs every test: the plain build and its install as a package,
# then one clang build under AddressSanitizer and UndefinedBehaviorSanitizer
# that runs the same tests and a short run of every fuzz target. Each build
# finishes before its tests start.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${SKYLATCH_FUZZ_SECONDS:-10}
stage_name= stage_start=$SECONDS
stage_end() { [ -z "$stage_name" ] || echo "-- $stage_name: $((SECONDS - stage_start)) s"; }
stage() {
  stage_end
  stage_name=$1 stage_start=$SECONDS
  echo "== $1"
}
scratch=$(mktemp -d)
background=()
trap 'kill "${background[@]}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
summary=$scratch/summary

stage "format and layers"
find src tests -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror
./scripts/check-layers.sh

# Line tables only (-g1): backtraces keep functions and lines, and the
# compiler skips the costly variable locations of an optimised build.
stage "plain build and install check"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYLATCH_WERROR=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
cmake --build build -j "$jobs"
./scripts/check-install.sh build

# Tests never run beside a compile, and window-system and bus tests beside
# nothing but each other, one at a time: on two busy cores their waits on
# the X server and the bus come near their bounds. Steadiness first, speed
# second.
window_tests='x11|dbus'
stage "tests of the plain build without X or a bus"
ctest --test-dir build --output-on-failure -j "$jobs" -LE "$window_tests" | tee -a "$summary"
stage "tests of the plain build with X or a bus"
ctest --test-dir build --output-on-failure -L "$window_tests" | tee -a "$summary"

# Without unity batches here, so a missing include shows. clang parses Qt
# faster than GCC, and its fuzz targets share this build's instrumented
# libraries.
stage "sanitizers and fuzz targets: build"
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DSKYLATCH_WERROR=ON \
  -DSKYLATCH_SANITIZE=ON -DSKYLATCH_FUZZ=ON -DSKYLATCH_BENCH=OFF -DCMAKE_UNITY_BUILD=OFF >/dev/null
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan.supp

# The fuzz targets run one at a time beside the tests that need neither an X
# server nor a bus.
stage "sanitizers: tests without X or a bus, and fuzz targets for ${fuzz_seconds}s each"
fuzz() {
  for fuzzer in build-asan/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus=build-asan/corpus/$name
    mkdir -p "$corpus"
    seeds=fuzz/seeds/${name#fuzz_}
    [ -d "$seeds" ] || seeds=
    echo "-- $name"
    "$fuzzer" -max_total_time="$fuzz_seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 "$corpus" $seeds 2>&1 | tail -n 3
  done
  echo "fuzz: every target ran without a crash"
}
fuzz >"$scratch/fuzz" 2>&1 &
fuzzing=$!
background+=("$fuzzing")
sanitizer_status=0
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "$window_tests" |
  tee -a "$summary" || sanitizer_status=$?
fuzz_status=0
wait "$fuzzing" || fuzz_status=$?
cat "$scratch/fuzz"
background=()
[ "$sanitizer_status" -eq 0 ] && [ "$fuzz_status" -eq 0 ] || exit 1

stage "sanitizers: tests with X or a bus"
ctest --test-dir build-asan --output-on-failure -L "$window_tests" | tee -a "$summary"
stage_end
echo "-- all: $SECONDS s"

# One closing line for every test run above (each must have passed to get here).
total=0
for count in $(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$summary"); do
  total=$((total + count))
done
echo "tests: $total passed, 0 failed"
