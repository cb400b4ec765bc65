#!/usr/bin/env bash
# The report on a large table through the program: a project of ROWS
# observations (an identifier and 20 numbers, bench/program/make_table.py),
# then three reports from it with bench/program/pca_overview.oztemplate,
# whose conditional section repeats for every observation beyond the
# critical distance (about a tenth of them) and whose scores plot draws
# every observation into its PNG:
#   base   the template without the plot and the conditional section
#   cond   with the conditional section only
#   plot   with the plot only
# each `ozmira /u P.otp /a T /r R.html /hide` under /usr/bin/time (wall time,
# peak RSS), one after the other on the cores given to taskset. The cost of
# the section and of the plot is their run's time less the base run's; the
# copies of the section are counted in its report.
#
# Usage: bench/report_road.sh [BUILD_DIR] [ROWS] [CORES]
#   BUILD_DIR defaults to build-rel, ROWS to 1020000, CORES to 0-2.
# OZMIRA may name another program (an earlier build); BENCH_WORK keeps the
# table and the project between runs (the project is made once).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-rel}
rows=${2:-1020000}
cores=${3:-0-2}
ozmira=${OZMIRA:-$build/bin/ozmira}
python=${PYTHON:-/usr/bin/python3}
work=${BENCH_WORK:-${TMPDIR:-/tmp}/ozmira-report-road}
mkdir -p "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

full="$here/program/pca_overview.oztemplate"
grep -v "Plot PlotUniqueID" "$full" | grep -v 'type="Conditional"' > "$work/base.oztemplate"
grep -v 'type="Conditional"' "$full" > "$work/plot.oztemplate"
grep -v "Plot PlotUniqueID" "$full" > "$work/cond.oztemplate"

table="$work/table$rows.csv"
project="$work/p$rows.otp"
[ -s "$table" ] || "$python" "$here/program/make_table.py" "$rows" "$table"
if [ ! -s "$project" ]; then
  echo "making the project of $rows rows (not timed here)"
  taskset -c "$cores" "$ozmira" /i "$table" /o "$project" /a "$work/base.oztemplate" /Y /hide > "$work/create.out" 2>&1
fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), cores $cores, $rows rows"
for kind in base cond plot; do
  log="$work/$kind.time"
  # The run adds its model to a copy: the project stays as it was made.
  cp "$project" "$work/run.otp"
  /usr/bin/time -v -o "$log" taskset -c "$cores" "$ozmira" /u "$work/run.otp" /a "$work/$kind.oztemplate" \
    /r "$work/r-$kind.html" /hide > "$work/$kind.out" 2>&1 || { echo "$kind failed; see $work/$kind.out" >&2; exit 1; }
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
  extra=""
  [ "$kind" = cond ] && extra="  copies $(grep -o 'lies beyond the critical distance' "$work/r-$kind.html" | wc -l)"
  [ "$kind" = plot ] && extra="  picture $(du -k "$work"/r-plot_files/*.png | cut -f1 | head -1) kB"
  printf '%-5s wall %9s  peak RSS %7.1f MB%s\n' "$kind" "$wall" "$(echo "$rss / 1024" | bc -l)" "$extra"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
