#!/bin/bash
# On-screen open/close rounds of one plot or list window in the real program
# (no timing): run on an X server of its own (scripts/xvfb-exec.sh) with
# openbox, the project opened, the window opened through the program's test
# channel as the ribbon's button sends it and closed again (the View tab's
# Close), ROUNDS times. After each close it prints VmRSS; with gdb at hand
# also the heap in use before and after (malloc_stats) and the RSS once the
# allocator has handed its free pages back (malloc_trim), which tells memory
# still held from memory freed but kept by the allocator. With TURNS=N the
# open window is turned N times as a user turns a 3D plot, by a drag of the
# left button over its middle and a rest of the pointer long enough for the
# point tip, with the RSS after every fifth turn.
# COMMAND_ID may be a comma-separated list: each round then opens and closes
# each window in turn, as a user going through plots and lists does. With
# MINUTES=M the rounds go on until M minutes have passed, whatever ROUNDS.
#   screen_rounds.sh OZMIRA PROJECT [ROUNDS] [COMMAND_ID[,COMMAND_ID...]]   (32889: scores 3D)
set -u
oz=$1 project=$2 rounds=${3:-6} command=${4:-32889}
work=$(mktemp -d "${TMPDIR:-/tmp}/screen-rounds.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/screen_session.sh"
rss() { awk '/VmRSS/{print $2}' "/proc/$pid/status"; }
heap() {
  command -v gdb >/dev/null || return 0
  : >"$work/err"
  gdb -p "$pid" -batch -ex "call (void)malloc_stats()" >/dev/null 2>&1
  awk '/Total/{t=1} t&&/in use bytes/{print $5; exit}' "$work/err"
}
until [ -n "$(ask pages)" ]; do sleep 0.5; done
# The program settles (its first page drawn) before the first weighing.
sleep "${SETTLE:-3}"
echo "start: RSS $(rss) kB, heap in use $(heap) B"
deadline=$(( $(date +%s) + ${MINUTES:-0} * 60 ))
r=0
while :; do
  r=$((r + 1))
  if [ -n "${MINUTES:-}" ]; then [ "$(date +%s)" -ge "$deadline" ] && break
  else [ "$r" -gt "$rounds" ] && break; fi
  for id in ${command//,/ }; do
    ask "command $id" >/dev/null
    # The window draws itself once shown: the wait is for the picture, not a synchronisation.
    sleep "${DRAW:-5}"
    turn=0
    while [ "$turn" -lt "${TURNS:-0}" ]; do
      turn=$((turn + 1))
      # The middle of the screen is inside the maximised plot window.
      xdotool mousemove 640 560 mousedown 1
      for step in 1 2 3 4 5 6 7 8; do xdotool mousemove_relative -- $((step % 2 * 12 + 4)) 3; sleep 0.05; done
      xdotool mouseup 1
      # The pointer rests: the view asks for the tip of the points under it.
      sleep "${REST:-1.5}"
      [ $((turn % 5)) -eq 0 ] && echo "  turn $turn: RSS $(rss) kB"
    done
    shown=$(rss)
    ask "command 33045" >/dev/null
    sleep 2
    echo "round $r, window $id: RSS open $shown kB, closed $(rss) kB"
  done
done
echo "end: heap in use $(heap) B"
if command -v gdb >/dev/null; then
  gdb -p "$pid" -batch -ex "call (int)malloc_trim(0)" >/dev/null 2>&1
  echo "after malloc_trim: RSS $(rss) kB"
fi
kill "$pid"; wait "$pid" 2>/dev/null
kill "$wm"; wait "$wm" 2>/dev/null
