#!/usr/bin/env bash
# clang++, Debian's second compiler, over the sources of every library and
# program (no tests): the front end only (-fsyntax-only), in the unity batches
# CI builds with, so that what one compiler accepts and the other refuses is
# found before a packager or the fuzz build meets it. GCC's build stays the
# one that is run; this costs a small part of it.
#   CLANG_BUILD_DIR  configure folder (default: build-clang)
#   JOBS             parallel compilers (default: number of cores)
#   OZ_CLANG_BATCH_SIZE  source files per unity batch (default: 32)
# Prints the translation units checked and the CPU seconds they took, and the
# compiler's errors; exits 1 when a unit fails, naming it.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${CLANG_BUILD_DIR:-build-clang}
JOBS=${JOBS:-$(nproc)}
command -v clang++ >/dev/null || { echo "clang++ is not installed (scripts/install-deps.sh)" >&2; exit 1; }

# Configuring is enough: the compile commands name every flag, and the unity
# batches are written when the build files are. Batches of 32 files, as GCC
# builds the libraries (they read each header a quarter as often as batches
# of 8: the check costs half as much), so that both compilers see the same
# file-local names side by side.
mkdir -p "$BUILD_DIR"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOZ_BUILD_TESTS=OFF -DOZ_UNITY_BUILD=ON -DOZ_UNITY_BATCH_SIZE=${OZ_CLANG_BATCH_SIZE:-32} -DOZ_PRECOMPILED_HEADERS=ON -DOZ_DEBUG_INFO=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$BUILD_DIR/configure.log" 2>&1 || {
  cat "$BUILD_DIR/configure.log" >&2
  exit 1
}

# The sources the build generates (the formula grammar, the embedded
# pictures) and the headers that come with them, by their own commands only:
# ninja would build every library a generating target depends on first.
generated=$(ninja -C "$BUILD_DIR" -t targets all | awk -F': ' '$2 == "CUSTOM_COMMAND" && $1 !~ /CMakeFiles\// && $1 !~ /^\// { print $1 }')
for output in $generated; do ninja -C "$BUILD_DIR" -t commands -s "$output"; done | awk '!seen[$0]++' | bash -e
# The shared precompiled headers, as the build uses them: each unit then
# reads the standard headers once made, not as text (a third of the check).
pch=$(ninja -C "$BUILD_DIR" -t targets all | awk -F': ' '$1 ~ /\.pch$/ { print $1 }')
[ -z "$pch" ] || ninja -C "$BUILD_DIR" -j "$JOBS" $pch >"$BUILD_DIR/pch.log" 2>&1 || { cat "$BUILD_DIR/pch.log" >&2; exit 1; }

/usr/bin/python3 - "$BUILD_DIR/compile_commands.json" "$JOBS" <<'PY'
import json, resource, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

database, jobs = sys.argv[1], int(sys.argv[2])
units = []
for entry in json.load(open(database)):
    source = entry["file"]
    if "-emit-pch" in entry["command"]:
        continue  # the precompiled headers, made above
    words = shlex.split(entry["command"])
    command, skip = [], False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-MF", "-MT"):
            skip = True
            continue
        if word in ("-c", "-MD"):
            continue
        command.append(word)
    units.append((source, command + ["-fsyntax-only", "-w"], entry["directory"]))

def check(unit):
    source, command, folder = unit
    result = subprocess.run(command, cwd=folder, capture_output=True, text=True)
    return source, result.returncode, result.stderr

failed = []
with ThreadPoolExecutor(max_workers=jobs) as pool:
    for source, code, errors in pool.map(check, units):
        if code != 0:
            failed.append(source)
            sys.stderr.write(errors)
used = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"clang -fsyntax-only: {len(units)} translation units, {used.ru_utime + used.ru_stime:.0f} CPU seconds, "
      f"{len(failed)} failed")
for source in failed:
    print("  failed:", source)
sys.exit(1 if failed else 0)
PY
