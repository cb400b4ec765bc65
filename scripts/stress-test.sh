#!/usr/bin/env bash
# Runs the whole test suite several times on a loaded machine and lists every
# test that failed in any run, with how often. It shows that the tests do not
# depend on timing; it is not part of CI.
#
#   scripts/stress-test.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is a configured and built build folder; RUNS defaults to 10.
# While the suite runs (ctest -j JOBS, by default twice the number of
# cores), one busy loop per core keeps every core busy and two loops write
# files and force them to the disk. The load stops when the script ends,
# however it ends. The ctest output of every run that had a failure is kept
# in BUILD_DIR/stress-logs/.
set -uo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUILD_DIR [RUNS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
runs=${2:-10}
cores=$(nproc)
jobs=${JOBS:-$((2 * cores))}
if [[ ! -f "$build/CTestTestfile.cmake" ]]; then
  echo "$build is not a configured build folder" >&2
  exit 2
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/oz-stress-XXXXXX")
logs="$build/stress-logs"
mkdir -p "$logs"
load_pids=()

# Each load loop runs in a session and process group of its own, so that
# stopping it stops the command it is in the middle of too.
start_load() {
  setsid bash -c "$1" </dev/null >/dev/null 2>&1 &
  load_pids+=($!)
}
stop_load() {
  for pid in "${load_pids[@]}"; do kill -- "-$pid" 2>/dev/null; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null; done
  load_pids=()
  rm -rf "$scratch"
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# CPU load: a busy loop on every core.
for ((i = 0; i < cores; i++)); do start_load 'while :; do :; done'; done
# Disk load: one loop writes 8 MB and syncs it, another writes 4 kB blocks
# that each reach the disk before the next (the files are rewritten in
# place, so the disk does not fill).
start_load "while :; do dd if=/dev/zero of='$scratch/bulk' bs=1M count=8 conv=fsync status=none; done"
start_load "while :; do dd if=/dev/zero of='$scratch/small' bs=4k count=64 oflag=dsync status=none; done"
# The load average, every few seconds, for the summary.
start_load "while :; do cut -d' ' -f1 /proc/loadavg >>'$scratch/loadavg'; sleep 5; done"

echo "stress: $runs runs of the whole suite in $build with ctest -j $jobs on $cores cores," \
  "$cores busy loops and 2 sync loops"

declare -A failures=()
failed_runs=0
for ((run = 1; run <= runs; run++)); do
  rm -f "$build/Testing/Temporary/LastTestsFailed.log"
  start=$(date +%s)
  ctest --test-dir "$build" -j "$jobs" --output-on-failure >"$scratch/run.log" 2>&1
  status=$?
  seconds=$(($(date +%s) - start))
  if ((status >= 128)); then
    echo "run $run/$runs: ctest was stopped by a signal" >&2
    exit "$status"
  fi
  summary=$(grep -E '^[0-9]+% tests passed' "$scratch/run.log" || echo "no summary (ctest exit $status)")
  failed=()
  if [[ -f "$build/Testing/Temporary/LastTestsFailed.log" ]]; then
    # Lines "number:name".
    while IFS= read -r line; do failed+=("${line#*:}"); done <"$build/Testing/Temporary/LastTestsFailed.log"
  fi
  if [[ $status -ne 0 || ${#failed[@]} -gt 0 ]]; then
    failed_runs=$((failed_runs + 1))
    cp "$scratch/run.log" "$logs/run-$run.log"
    [[ ${#failed[@]} -eq 0 ]] && failed+=("(ctest itself, exit $status)")
  fi
  for name in "${failed[@]}"; do failures["$name"]=$((${failures["$name"]:-0} + 1)); done
  echo "run $run/$runs: $summary, ${seconds}s, load average $(cut -d' ' -f1-3 /proc/loadavg)"
done

samples=$(sort -g "$scratch/loadavg" 2>/dev/null | awk '{v[NR]=$1} END {if (NR) printf "%s to %s (median %s, %d samples)", v[1], v[NR], v[int((NR+1)/2)], NR}')
echo "one-minute load average during the runs: ${samples:-not sampled}"
if [[ ${#failures[@]} -eq 0 ]]; then
  echo "stress: no test failed in $runs runs"
  exit 0
fi
echo "stress: $failed_runs of $runs runs had failures (logs in $logs):"
for name in "${!failures[@]}"; do echo "  ${failures[$name]}x $name"; done | sort -rn
exit 1
