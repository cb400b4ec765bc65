#!/usr/bin/env bash
# Builds every fuzz target (clang, with AddressSanitizer and UBSan stopping
# at its first report) and runs each once over its seed folder in
# fuzz/corpus/: a seed that brings a report fails the run, naming the target
# and the seed. The seeds are the inputs that once found faults too, so this
# is the fuzz targets' regression run; a longer fuzzing session is started
# by hand (fuzz/CMakeLists.txt).
#   FUZZ_BUILD_DIR  configure folder (default: build-fuzz)
#   JOBS            parallel compilers (default: number of cores)
#   FUZZ_TARGETS    the targets to run (default: all of fuzz/*_fuzz.cpp)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
JOBS=${JOBS:-$(nproc)}
command -v clang++ >/dev/null || { echo "clang++ is not installed (scripts/install-deps.sh)" >&2; exit 1; }

mkdir -p "$BUILD_DIR"
# Optimised at -O1, as sanitizer builds usually are: the seeds run in seconds
# either way, and the build, which every CI run makes from clean, costs less
# than at -O2; the shared precompiled headers, made with the sanitizer flags
# the libraries carry, spare each unit the standard headers.
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOZ_BUILD_FUZZ=ON \
  -DOZ_BUILD_TESTS=OFF -DOZ_UNITY_BUILD=ON -DOZ_PRECOMPILED_HEADERS=ON -DOZ_DEBUG_INFO=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" \
  >"$BUILD_DIR/configure.log" 2>&1 || {
  cat "$BUILD_DIR/configure.log" >&2
  exit 1
}

targets=${FUZZ_TARGETS:-$(for source in fuzz/*_fuzz.cpp; do basename "$source" .cpp; done)}
# shellcheck disable=SC2086
cmake --build "$BUILD_DIR" -j "$JOBS" --target $targets

# halt_on_error also in the options: a library built without the compile
# flag would otherwise recover.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
# The suppressions name frames inside outside libraries built without frame
# pointers (libgsf, Xerces-C): only the full unwinder at each allocation
# records the stack down to them, the fast one stops at the library's edge
# and the known leak would be reported.
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan_libraries.supp:fast_unwind_on_malloc=0
logs="$BUILD_DIR/seed-runs"
mkdir -p "$logs"
failed=0
count=0
for target in $targets; do
  count=$((count + 1))
  seeds="fuzz/corpus/$target"
  if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
    echo "$target: no seed folder $seeds" >&2
    failed=1
    continue
  fi
  # -runs=0: every seed once, nothing new.
  # A failing seed's copy goes beside the logs, not into the source tree.
  if "$BUILD_DIR/bin/$target" -runs=0 -timeout=60 -rss_limit_mb=4096 -artifact_prefix="$logs/$target-" "$seeds" \
    >"$logs/$target.log" 2>&1 &&
    ! grep -q "runtime error:" "$logs/$target.log"; then
    echo "$target: $(ls "$seeds" | wc -l) seeds, clean"
  else
    echo "$target: FAILED (see $logs/$target.log)" >&2
    grep -m 3 -E "runtime error:|ERROR: |Test unit written|SUMMARY" "$logs/$target.log" >&2 || true
    failed=1
  fi
done
echo "$count targets run"
exit $failed
