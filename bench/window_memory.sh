#!/bin/sh
# The heap that windows and the automation server keep, weighed between
# rounds (no timing): each plot and list kind opened, drawn and closed
# ROUNDS times on a ROWS-row project without a screen (the 3D plots drawn
# off screen), then the automation server's CreateProject and OpenProject
# loops (CREATES and OPENS calls, one project file made and opened again),
# each after a warm-up. Every line gives the growth over the loop and per
# round or call; a growth that does not rise with the count is the bound.
# With SCREEN_ROUNDS=N (and Xvfb, openbox, xprop at hand) the real program
# then opens and closes the 3D scores plot N times on screen on a ROWS-row
# project made from the iris example's shape (bench/program/screen_rounds.sh),
# Mesa's software renderer drawing it, with the RSS after each close.
#
#   bench/window_memory.sh [BUILD_DIR]    (ROWS=100000 ROUNDS=20 CREATES=600 OPENS=2000 SCREEN_ROUNDS=0)
set -eu
build=${1:-build}
tests="$build/bin/app_tests"
[ -x "$tests" ] || { echo "no $tests: build app_tests first" >&2; exit 1; }
rows=${ROWS:-100000}
rounds=${ROUNDS:-20}
echo "== windows: $rows rows, $rounds rounds each"
OZ_WINDOW_MEMORY_ROWS=$rows OZ_WINDOW_MEMORY_ROUNDS=$rounds "$tests" \
  --gtest_filter='WindowMemoryTest.*' 2>&1 | grep -E 'rounds,|OK|FAILED' || true
echo "== automation server: CreateProject x ${CREATES:-600}, OpenProject x ${OPENS:-2000}"
OZ_SERVER_MEMORY_CREATES=${CREATES:-600} OZ_SERVER_MEMORY_OPENS=${OPENS:-2000} "$tests" \
  --gtest_filter='AutomationProjectMemoryTest.*' 2>&1 | grep -E 'calls:|OK|FAILED' || true
screen_rounds=${SCREEN_ROUNDS:-0}
if [ "$screen_rounds" -gt 0 ]; then
  here=$(cd "$(dirname "$0")" && pwd)
  ozmira="$build/bin/ozmira"
  [ -x "$ozmira" ] || { echo "no $ozmira: build ozmira first" >&2; exit 1; }
  table=$(mktemp -d "${TMPDIR:-/tmp}/window-memory.XXXXXX")
  trap 'rm -rf "$table"' EXIT
  python3 - "$table/big.csv" "$rows" <<'PY'
import random, sys
random.seed(7)
species = ["setosa", "versicolor", "virginica"]
with open(sys.argv[1], "w") as out:
    out.write("Flower,Sepal.Length,Sepal.Width,Petal.Length,Petal.Width,Species\n")
    for i in range(int(sys.argv[2])):
        s = i % 3
        out.write(f"{i + 1},{5 + s * 0.8 + random.gauss(0, 0.4):.2f},{3 + random.gauss(0, 0.3):.2f},"
                  f"{1.5 + s * 2 + random.gauss(0, 0.4):.2f},{0.2 + s * 0.9 + random.gauss(0, 0.2):.2f},{species[s]}\n")
PY
  "$ozmira" /i "$table/big.csv" /o "$table/big.otp" /a "$here/../examples/iris_overview.oztemplate" /Y /hide
  echo "== on screen: scores 3D, $rows rows, $screen_rounds rounds"
  "$here/../scripts/xvfb-exec.sh" "-screen 0 1280x1024x24" "$here/program/screen_rounds.sh" "$ozmira" \
    "$table/big.otp" "$screen_rounds" 32889 2>&1 | grep -v '^Openbox'
fi
