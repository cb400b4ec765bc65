#!/usr/bin/env bash
# Install what the build needs, configure, build and run the whole test suite.
#   BUILD_DIR  build folder (default: build)
#   JOBS       parallel jobs (default: number of cores)
#   OZ_CI_SETTINGS=1  build as CI does (unity batches, precompiled headers, no
#              debug information, fast linker); on by default when CI is set.
#              OZ_CI_SETTINGS=0 under CI gives the plain build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
source scripts/build-settings.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
fast=${OZ_CI_SETTINGS:-$([ -n "${CI:-}" ] && echo 1 || echo 0)}
settings=()
oz_cmake_settings settings "$fast"

cmake -S . -B "$BUILD_DIR" "${settings[@]}"
cmake --build "$BUILD_DIR" -j "$JOBS"
# Two runs more than cores: the screen tours, started first, spend most of
# their time waiting for the program to draw, and the rest fill the cores.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$((JOBS + 2))"
