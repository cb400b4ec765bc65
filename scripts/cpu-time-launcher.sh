#!/usr/bin/env bash
# Compiler and linker launcher for scripts/build-profile.sh: runs the command and
# appends "<user+sys seconds> <output file>" to $OZ_CPU_TIME_LOG.
out=unknown
prev=""
for a in "$@"; do
  [ "$prev" = "-o" ] && out=$a
  prev=$a
done
[ -n "${OZ_CPU_TIME_LOG:-}" ] || exec "$@"
t=$(mktemp)
/usr/bin/time -f "%U %S" -o "$t" "$@"
rc=$?
awk -v out="$out" 'NF == 2 { printf "%.2f %s\n", $1 + $2, out }' "$t" >> "$OZ_CPU_TIME_LOG"
rm -f "$t"
exit $rc
