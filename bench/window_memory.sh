#!/bin/sh
# The heap that windows and the automation server keep, weighed between
# rounds (no timing): each plot and list kind opened, drawn and closed
# ROUNDS times on a ROWS-row project without a screen (the 3D plots drawn
# off screen), then the automation server's CreateProject and OpenProject
# loops (CREATES and OPENS calls, one project file made and opened again),
# each after a warm-up. Every line gives the growth over the loop and per
# round or call; a growth that does not rise with the count is the bound.
#
#   bench/window_memory.sh [BUILD_DIR]    (ROWS=100000 ROUNDS=20 CREATES=600 OPENS=2000)
set -eu
build=${1:-build}
tests="$build/bin/app_tests"
[ -x "$tests" ] || { echo "no $tests: build app_tests first" >&2; exit 1; }
rows=${ROWS:-100000}
rounds=${ROUNDS:-20}
echo "== windows: $rows rows, $rounds rounds each"
OZ_WINDOW_MEMORY_ROWS=$rows OZ_WINDOW_MEMORY_ROUNDS=$rounds "$tests" --gtest_also_run_disabled_tests \
  --gtest_filter='WindowMemoryTest.*' 2>&1 | grep -E 'rounds,|OK|FAILED' || true
echo "== automation server: CreateProject x ${CREATES:-600}, OpenProject x ${OPENS:-2000}"
OZ_SERVER_MEMORY_CREATES=${CREATES:-600} OZ_SERVER_MEMORY_OPENS=${OPENS:-2000} "$tests" \
  --gtest_filter='AutomationProjectMemoryTest.*' 2>&1 | grep -E 'calls:|OK|FAILED' || true
