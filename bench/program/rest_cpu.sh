#!/bin/bash
# The CPU a resting pointer costs the real program on screen: run on an X
# server of its own (scripts/xvfb-exec.sh) with openbox; the project opened,
# a plot window opened through the program's test channel as the ribbon's
# button sends it, and then, at each place of SPOTS ("x,y ..."), ROUNDS
# moves of the pointer by a few pixels, each followed by a rest of REST
# seconds. Prints the program's CPU (user + system, in clock ticks of
# 10 ms) over each move and each rest. With NOMOVE=1 the pointer stays
# where it is: what the program spends doing nothing.
#   rest_cpu.sh OZMIRA PROJECT [COMMAND_ID]   (32891: scores 2D; SPOTS="600,500" ROUNDS=4 REST=2)
set -u
oz=$1 project=$2 command=${3:-32891}
work=$(mktemp -d "${TMPDIR:-/tmp}/rest-cpu.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/screen_session.sh"
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
until [ -n "$(ask pages)" ]; do sleep 0.5; done
# The program settles (its first page drawn), and then the plot draws itself.
sleep "${SETTLE:-3}"
ask "command $command" >/dev/null
sleep "${DRAW:-6}"
for spot in ${SPOTS:-600,500}; do
  xdotool mousemove "${spot%,*}" "${spot#*,}"
  sleep 2
  for r in $(seq "${ROUNDS:-4}"); do
    a=$(cpu)
    [ -z "${NOMOVE:-}" ] && xdotool mousemove_relative -- 3 2
    sleep 0.02
    b=$(cpu)
    sleep "${REST:-2}"
    c=$(cpu)
    echo "$spot, rest $r: move $((b - a)) ticks, rest $((c - b)) ticks"
  done
done
kill "$pid"; wait "$pid" 2>/dev/null
kill "$wm"; wait "$wm" 2>/dev/null
