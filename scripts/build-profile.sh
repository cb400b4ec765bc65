#!/usr/bin/env bash
# Where compile time goes: builds the tree from clean, without the compiler cache,
# and prints the CPU time (user + sys) of every library and test program and the
# most expensive translation units.
#   BUILD_DIR  build folder (default: build-profile; emptied first)
#   JOBS       parallel jobs (default: number of cores)
#   TOP        how many translation units to list (default: 20)
#   OZ_CI_SETTINGS=1  profile with the settings CI builds with (see scripts/test.sh)
# Extra arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build-settings.sh

BUILD_DIR=${BUILD_DIR:-build-profile}
JOBS=${JOBS:-$(nproc)}
TOP=${TOP:-20}
log=$(realpath -m "$BUILD_DIR")/cpu-times.log

rm -rf "$BUILD_DIR"
mkdir -p "$BUILD_DIR"
: > "$log"
settings=()
oz_cmake_settings settings "${OZ_CI_SETTINGS:-0}"
# The launcher times each compile and link; the cache stays out so every unit is compiled.
CCACHE_DISABLE=1 cmake -S . -B "$BUILD_DIR" "${settings[@]}" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/cpu-time-launcher.sh" \
  -DCMAKE_C_COMPILER_LAUNCHER="$PWD/scripts/cpu-time-launcher.sh" \
  -DCMAKE_CXX_LINKER_LAUNCHER="$PWD/scripts/cpu-time-launcher.sh" "$@" >/dev/null
start=$(date +%s)
if ! OZ_CPU_TIME_LOG="$log" cmake --build "$BUILD_DIR" -j "$JOBS" > "$BUILD_DIR/build.log" 2>&1; then
  grep -E -B2 -A8 "error|FAILED" "$BUILD_DIR/build.log" | head -n 60
  echo "The build failed; its log is $BUILD_DIR/build.log" >&2
  exit 1
fi
echo "wall time: $(( $(date +%s) - start )) s on $JOBS jobs"

# The budget in the README is CPU time per 10,000 lines of C++ (libraries and tests).
lines=$(git ls-files '*.cpp' '*.h' ':!bench/' ':!fuzz/' | xargs cat | wc -l)

# Each log line: seconds, output file. Objects sit in <target>.dir/, links are named by their output.
awk -v top="$TOP" -v lines="$lines" '
  { secs = $1; out = $2; total += secs
    if (match(out, /[^\/]+\.dir\//)) target = substr(out, RSTART, RLENGTH - 5)
    else { n = split(out, p, "/"); target = p[n]; sub(/^lib/, "", target); sub(/\.so.*$/, "", target) }
    bytarget[target] += secs
    if (out ~ /\.o$/) units[out] = secs }
  END {
    printf "\nCPU time by target (user + sys), total %.0f s = %.1f min\n", total, total / 60
    printf "%d lines of C++: %.2f CPU-minutes per 10,000 lines\n", lines, total / 60 / (lines / 10000)
    for (t in bytarget) printf "%9.1f s  %s\n", bytarget[t], t | "sort -rn"
    close("sort -rn")
    printf "\nThe %d most expensive translation units\n", top
    for (u in units) printf "%9.1f s  %s\n", units[u], u | "sort -rn | head -n " top
  }' "$log"
