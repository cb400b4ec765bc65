#!/usr/bin/env bash
# The program's road from a CSV table to a project and a report, beside the
# same job in Python (pandas, scikit-learn, matplotlib), one after the other
# on the same cores. Generates the 20 MB (120,000 rows) and 200 MB
# (1,020,000 rows) tables from a fixed seed (and the tall tables of 200
# columns, 100,000 and 120,000 rows, when SIZES names them as 100000x200 and
# 120000x200), then for each table:
#   road    ozmira /i TABLE /o P.otp /a TEMPLATE /r R.html /Y /hide  (the whole job in one run,
#           as Python does it: read, check, dataset, fit, save, open, report)
#   road-observations  the same with pca_observations.oztemplate (the overview
#           with a DModX plot and a loadings list besides)
#   road-example  the same with example_overview.oztemplate (the page of the
#           shipped example, examples/iris_overview.oztemplate, on this table)
#   road-text  the same page on the table with a qualitative column of words
#           after the numbers (example_text_overview.oztemplate), whose
#           peak must not exceed the numbers' own
#   create  ozmira /i TABLE /o P.otp /a TEMPLATE /Y /hide  (read, check, dataset, fit, save)
#   report  ozmira /u P.otp /a TEMPLATE /r R.html /hide    (open, apply the template, report)
#   plots   ozmira /u P.otp /a pca_plots.oztemplate /r ... (the scores and DModX plots alone)
#   python  bench/program/python_job.py TABLE OUT          (its own stages)
# each under /usr/bin/time -v (wall time and peak RSS), the program's runs
# also stage by stage as its progress line names them, each stage with the
# bytes it read and wrote (rchar and wchar of /proc/PID/io). With the 20 MB table
# the scores the program lists are also compared with numpy's PCA.
#
# Usage: bench/program_bench.sh [BUILD_DIR] [SIZES] [CORES]
#   BUILD_DIR defaults to build, SIZES to "20 200" (a size is MB of the
#   20-column table, or ROWSxCOLUMNS), CORES (for taskset) to 0-2.
# OZMIRA may name another program to measure (e.g. an earlier build).
# ROUNDS=N (N > 1) then runs each table's road and the Python job N more
# times by turns (road, Python, road, Python, ...), each with the load
# average beside it, for figures that saw the same load.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
sizes=${2:-"20 200"}
cores=${3:-0-2}
ozmira=${OZMIRA:-$build/bin/ozmira}
python=${PYTHON:-/usr/bin/python3}
work=${BENCH_WORK:-${TMPDIR:-/tmp}/ozmira-program-bench}
mkdir -p "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

rows_for() { case $1 in *x*) echo "${1%x*}" ;; 20) echo 120000 ;; 200) echo 1020000 ;; *) echo $(($1 * 5100)) ;; esac; }
columns_for() { case $1 in *x*) echo "${1#*x}" ;; *) echo 20 ;; esac; }

measure() {  # name, command...: prints wall time and peak RSS of the command
  local name=$1 log="$work/$1.time"
  shift
  if ! /usr/bin/time -v -o "$log" taskset -c "$cores" "$@" > "$work/$name.out" 2> "$work/$name.err"; then
    echo "$name failed; see $work/$name.err" >&2
    return 1
  fi
  print_time "$name"
}

# The same for the program, on a terminal of its own (program/stages.py), so
# that its progress line names the stages: each with its wall time and the
# peak RSS so far.
measure_stages() {
  local name=$1 log="$work/$1.time"
  shift
  if ! "$python" "$here/program/stages.py" /usr/bin/time -v -o "$log" taskset -c "$cores" "$@" \
      > "$work/$name.stages" 2> "$work/$name.err"; then
    echo "$name failed; see $work/$name.err" >&2
    return 1
  fi
  print_time "$name"
  sed 's/^/  /' "$work/$name.stages"
}

print_time() {
  local name=$1 log="$work/$1.time"
  local wall rss
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
  printf '%-22s wall %9s  peak RSS %7.1f MB\n' "$name" "$wall" "$(echo "$rss / 1024" | bc -l)"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), cores $cores"
for size in $sizes; do
  table="$work/table$size.csv"
  [ -s "$table" ] || "$python" "$here/program/make_table.py" "$(rows_for "$size")" "$table" "$(columns_for "$size")"
  echo "== $size table: $(du -mL "$table" | cut -f1) MB, $(rows_for "$size") rows x (ID + $(columns_for "$size") numbers)"
  rm -f "$work/road$size.otp"
  measure_stages "ozmira-road-$size" "$ozmira" /i "$table" /o "$work/road$size.otp" \
    /a "$here/program/pca_overview.oztemplate" /r "$work/road$size.html" /Y /hide
  # The same road with a template that also plots and lists per observation
  # and per variable (a DModX plot and a loadings list): its peak is the one
  # the memory goal is about.
  rm -f "$work/road$size.otp"
  measure_stages "ozmira-road-observations-$size" "$ozmira" /i "$table" /o "$work/road$size.otp" \
    /a "$here/program/pca_observations.oztemplate" /r "$work/roadobs$size.html" /Y /hide
  # The same road with the shipped example's page on this table
  # (program/example_overview.oztemplate): its summary counts the
  # qualitative variables, which must not read the table's values again.
  rm -f "$work/road$size.otp"
  measure_stages "ozmira-road-example-$size" "$ozmira" /i "$table" /o "$work/road$size.otp" \
    /a "$here/program/example_overview.oztemplate" /r "$work/roadexample$size.html" /Y /hide
  # The same page on the same table with a qualitative column of words
  # ("Group", five categories) after the numbers: the text column's cells
  # must not keep the sheet or the dataset's table alive beside the model's.
  text_table="$work/table$size-text.csv"
  [ -s "$text_table" ] || "$python" "$here/program/make_table.py" "$(rows_for "$size")" "$text_table" "$(columns_for "$size")" text
  rm -f "$work/road$size.otp"
  measure_stages "ozmira-road-text-$size" "$ozmira" /i "$text_table" /o "$work/road$size.otp" \
    /a "$here/program/example_text_overview.oztemplate" /r "$work/roadtext$size.html" /Y /hide
  rm -f "$work/road$size.otp" "$work/p$size.otp"
  measure_stages "ozmira-create-$size" "$ozmira" /i "$table" /o "$work/p$size.otp" /a "$here/program/pca_overview.oztemplate" /Y /hide
  measure_stages "ozmira-report-$size" "$ozmira" /u "$work/p$size.otp" /a "$here/program/pca_overview.oztemplate" \
    /r "$work/r$size.html" /hide
  # The scores and DModX plots of every observation, on the saved project
  # without refitting it: the drawing shows as "plots" under the report.
  measure_stages "ozmira-plots-$size" "$ozmira" /u "$work/p$size.otp" /a "$here/program/pca_plots.oztemplate" \
    /r "$work/plots$size.html" /hide
  measure "python-$size" "$python" "$here/program/python_job.py" "$table" "$work/py$size"
  sed 's/^/    /' "$work/python-$size.out"
  if [ "$size" = 20 ]; then
    measure "ozmira-scores-$size" "$ozmira" /u "$work/p$size.otp" /a "$here/program/pca_scores.oztemplate" \
      /r "$work/s$size.html" /hide
    "$python" "$here/program/check_scores.py" "$table" "$work/s$size.html" || echo "    scores beyond the bound"
  fi
done
rounds=${ROUNDS:-0}
if [ "$rounds" -gt 1 ]; then
  for round in $(seq "$rounds"); do
    for size in $sizes; do
      table="$work/table$size.csv"
      rm -f "$work/road$size.otp"
      echo "== round $round, $size table, load $(cut -d' ' -f1 /proc/loadavg)"
      measure_stages "ozmira-road-$size-round$round" "$ozmira" /i "$table" /o "$work/road$size.otp" \
        /a "$here/program/pca_overview.oztemplate" /r "$work/road$size.html" /Y /hide
      echo "   load $(cut -d' ' -f1 /proc/loadavg)"
      measure "python-$size-round$round" "$python" "$here/program/python_job.py" "$table" "$work/py$size"
    done
  done
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
