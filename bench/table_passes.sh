#!/usr/bin/env bash
# The reads of a table counted instead of timed: model_bench's one-thread
# fit under callgrind's cache simulation, its parts collected apart
# ("workset": from a new project to the saved workset; "model layer": five
# components with cross-validation through the project's model; "bare": the
# fitter alone on the same scaled table). The last-level cache is made
# 8 MB, a fifth of the 40 MB table, so that each pass over the table misses
# on all of its lines while the vectors and sums a pass works with stay in
# the cache: a part's passes are its last-level read misses (DLmr) times
# the 64-byte line over the table's bytes, "written" the same of its write
# misses (DLmw). The same figures from one build to the next whatever the
# machine's load; one run takes a few minutes.
#
# Usage: bench/table_passes.sh [BUILD_DIR] [CORE]
#   BUILD_DIR defaults to build (with -DOZ_BUILD_BENCH=ON), CORE to 12.
# PASSES_WORK=DIR keeps the callgrind dumps there (callgrind_annotate
# --inclusive=yes --show=Ir,DLmr,DLmw shows which calls made the passes);
# TOP=N prints each part's N functions with the most read misses besides.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
core=${2:-12}
if [ -n "${PASSES_WORK:-}" ]; then
  work=$PASSES_WORK
  mkdir -p "$work"
  rm -f "$work"/callgrind.out.*
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/table-passes.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
table_bytes=$((10000 * 1001 * 4))

(cd "$work" && taskset -c "$core" valgrind --tool=callgrind --collect-atstart=no \
  --cache-sim=yes --D1=32768,8,64 --LL=8388608,16,64 "$build/bin/model_bench" \
  --benchmark_filter='ModelLayer/fit/10000x1000/threads:1' --benchmark_min_time=0.001 > run.out 2> run.err) || {
  echo "model_bench under callgrind failed; see $work/run.err" >&2
  trap - EXIT
  exit 1
}
grep -h 'saved model digest' "$work/run.err" || true
for dump in "$work"/callgrind.out.*; do
  awk -v table="$table_bytes" '
    /^desc: Trigger: Client Request: / { sub(/^desc: Trigger: Client Request: /, ""); part = $0 }
    /^events:/ { for (i = 2; i <= NF; ++i) column[$i] = i - 1 }
    /^summary:/ {
      if (part == "") exit
      printf "%-12s %6.0f M instructions  read %6.1f MB = %5.2f table passes  written %6.1f MB = %5.2f\n",
        part, $(column["Ir"] + 1) / 1e6, $(column["DLmr"] + 1) * 64 / 1e6, $(column["DLmr"] + 1) * 64 / table,
        $(column["DLmw"] + 1) * 64 / 1e6, $(column["DLmw"] + 1) * 64 / table
    }' "$dump"
done | sort
if [ "${TOP:-0}" -gt 0 ]; then
  for dump in "$work"/callgrind.out.*.*; do
    sed -n 's/^desc: Trigger: Client Request: /== /p' "$dump"
    callgrind_annotate --inclusive=no --sort=DLmr --show=DLmr,Ir "$dump" 2>/dev/null |
      grep -E '^ *[0-9,]+ ' | grep -v 'PROGRAM TOTALS' | head -n "$TOP" | cut -c1-160
  done
fi
