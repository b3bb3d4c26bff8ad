#!/usr/bin/env bash
# The layer check refuses a logic source of `notes` that reaches `app` or
# QtWidgets, however the include is written, and passes one that does not.
# A small project is built so the compiler's own resolution is checked too.
#   check_layers_test.sh path/to/check-layers.sh
set -u
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/src/common" "$work/src/notes" "$work/src/app"
echo '#pragma once' >"$work/src/common/Common.h"
echo '#pragma once' >"$work/src/app/AppDelegate.h"
printf '#include "common/Common.h"\n#include <QString>\n' >"$work/src/notes/Good.cpp"

# file name | the line that includes
spellings=(
  'Angle.cpp|#include <app/AppDelegate.h>'
  'Relative.cpp|#include "../app/AppDelegate.h"'
  'Spaced.cpp|# include "app/AppDelegate.h"'
  'Indented.cpp|    #include "app/AppDelegate.h"'
  'QtModule.cpp|#include <QtWidgets/QWidget>'
  'Macro.cpp|#define WHERE "app/AppDelegate.h"
#include WHERE'
)
sources=Good.cpp
for s in "${spellings[@]}"; do
  printf '%s\n' "${s#*|}" >"$work/src/notes/${s%%|*}"
  sources="$sources ${s%%|*}"
done
cat >"$work/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layers CXX)
find_package(Qt6 REQUIRED COMPONENTS Core)
add_library(notes STATIC $(for f in $sources; do printf 'src/notes/%s ' "$f"; done))
target_include_directories(notes PUBLIC src)
target_link_libraries(notes PUBLIC Qt6::Core)
CMAKE
cmake -S "$work" -B "$work/build" -G Ninja -DCMAKE_UNITY_BUILD=OFF >"$work/cmake.log" 2>&1 \
  || { cat "$work/cmake.log"; fail "the fixture did not configure"; }
# Every spelling compiles: the compiler alone refuses none of them.
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the fixture did not build"; }

"$check" --source "$work" "$work/build" >"$work/out"
status=$?
cat "$work/out"
[ $status -eq 1 ] || fail "the check ended with $status, not 1"
for s in "${spellings[@]}"; do
  file=src/notes/${s%%|*}
  grep -qE "^$file (\(compiled\) )?includes .*: (not a layer below notes|a logic source includes a QtWidgets header)" "$work/out" \
    || fail "$file (${s#*|}) was not refused"
  # The compiler's resolution alone refuses it, however it was spelled.
  grep -qE "^$file \(compiled\) includes" "$work/out" || fail "$file: not refused from the build's dependencies"
done
grep -q Good.cpp "$work/out" && fail "a good include was refused"

# Without the planted files the same project passes.
for s in "${spellings[@]}"; do rm "$work/src/notes/${s%%|*}"; done
sed -i 's| src/notes/[A-Z][A-Za-z]*\.cpp||g; s|STATIC |STATIC src/notes/Good.cpp|' "$work/CMakeLists.txt"
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "the clean fixture did not build"; }
"$check" --source "$work" "$work/build" || fail "the check refused a clean tree"
echo "every spelling refused; the clean tree passes"
