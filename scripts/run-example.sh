#!/usr/bin/env bash
# The main command on the example table: installs what the build needs,
# builds only the program (with all that installs with it: its libraries,
# the user's guide and the icons, so that `cmake --install` of the build
# folder follows) and the project summary tool (Release), makes a
# project of Fisher's iris flowers with a fitted PCA model from the example
# template, writes the model's HTML report from the same template, and
# prints the report's path and a summary of the first model read back from
# the project file.
#   BUILD_DIR  build folder (default: build-example)
#   JOBS       parallel jobs (default: number of cores)
#   OUT_DIR    where the project goes (default: out)
# A build folder that is already configured (CI passes the one the tests
# were built in) keeps its settings, so nothing is built twice.
#   OZ_DEPS_INSTALLED=1  skips the package installation (done already).
set -euo pipefail
cd "$(dirname "$0")/.."

[ "${OZ_DEPS_INSTALLED:-0}" = 1 ] || bash scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build-example}
JOBS=${JOBS:-$(nproc)}
OUT_DIR=${OUT_DIR:-out}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR"
else
  cmake -S . -B "$BUILD_DIR" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target ozmira ozprojectsummary

mkdir -p "$OUT_DIR"
"$BUILD_DIR/bin/ozmira" /i examples/iris.csv /o "$OUT_DIR/iris.otp" /a examples/iris_overview.oztemplate \
  /r "$OUT_DIR/iris_report.html" /Y /hide
"$BUILD_DIR/bin/ozprojectsummary" "$OUT_DIR/iris.otp"
echo "report: $OUT_DIR/iris_report.html"
