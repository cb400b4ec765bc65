#!/usr/bin/env bash
# The program's road (ozmira /i TABLE /o P.otp /a pca_overview.oztemplate
# /r R.html /Y /hide) alone and beside busy loops of low priority
# (nice -n 19) on the same cores, and the Python job the same two ways:
# a desktop's indexer or a niced build must not take the thread team's
# processors, since the scheduler gives them almost wholly to the program.
# Each run prints its wall time, its processor time (user + system from
# /usr/bin/time -v) and their ratio, the cores it kept busy.
#
# Usage: bench/niced_neighbours.sh [BUILD_DIR] [SIZE] [CORES] [LOOPS]
#   BUILD_DIR defaults to build, SIZE to 100000x200 (ROWSxCOLUMNS, or MB of
#   the 20-column table as in program_bench.sh), CORES (for taskset) to
#   11-14, LOOPS (niced busy loops, one a core by default) to the number of
#   cores in CORES. ROUNDS=N repeats the four runs by turns. OZMIRA may name
#   another program; BENCH_WORK keeps the tables (shared with
#   program_bench.sh).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
size=${2:-100000x200}
cores=${3:-11-14}
ozmira=${OZMIRA:-$build/bin/ozmira}
python=${PYTHON:-/usr/bin/python3}
work=${BENCH_WORK:-${TMPDIR:-/tmp}/ozmira-program-bench}
rounds=${ROUNDS:-1}
mkdir -p "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

count_cores() {  # "11-14,3" -> 5
  local n=0 part
  for part in ${1//,/ }; do
    case $part in *-*) n=$((n + ${part#*-} - ${part%-*} + 1)) ;; *) n=$((n + 1)) ;; esac
  done
  echo "$n"
}
loops=${4:-$(count_cores "$cores")}

rows=$(case $size in *x*) echo "${size%x*}" ;; 20) echo 120000 ;; 200) echo 1020000 ;; *) echo $((size * 5100)) ;; esac)
columns=$(case $size in *x*) echo "${size#*x}" ;; *) echo 20 ;; esac)
table="$work/table$size.csv"
[ -s "$table" ] || "$python" "$here/program/make_table.py" "$rows" "$table" "$columns"

pids=()
stop_loops() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap stop_loops EXIT
start_loops() {
  local i
  for i in $(seq "$loops"); do
    taskset -c "$cores" nice -n 19 bash -c 'while :; do :; done' &
    pids+=($!)
  done
}

run() {  # name, command...
  local name=$1 log="$work/niced-$1.time"
  shift
  if ! /usr/bin/time -v -o "$log" taskset -c "$cores" "$@" > "$work/niced-$name.out" 2> "$work/niced-$name.err"; then
    echo "$name failed; see $work/niced-$name.err" >&2
    return 1
  fi
  local wall user system
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
  user=$(sed -n 's/.*User time (seconds): //p' "$log")
  system=$(sed -n 's/.*System time (seconds): //p' "$log")
  local seconds
  seconds=$(echo "$wall" | awk -F: '{ s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; print s }')
  printf '%-28s wall %6.2f s  CPU %6.2f s  cores %4.2f  load %s\n' "$name" "$seconds" \
    "$(echo "$user + $system" | bc -l)" "$(echo "($user + $system) / $seconds" | bc -l)" \
    "$(cut -d' ' -f1 /proc/loadavg)"
}

road() {
  rm -f "$work/niced$size.otp"
  run "$1" "$ozmira" /i "$table" /o "$work/niced$size.otp" /a "$here/program/pca_overview.oztemplate" \
    /r "$work/niced$size.html" /Y /hide
}

echo "$size table, cores $cores, $loops loops at nice 19, load $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  road "road-alone-$round"
  start_loops
  road "road-beside-loops-$round"
  stop_loops
  run "python-alone-$round" "$python" "$here/program/python_job.py" "$table" "$work/niced-py$size"
  start_loops
  run "python-beside-loops-$round" "$python" "$here/program/python_job.py" "$table" "$work/niced-py$size"
  stop_loops
done
