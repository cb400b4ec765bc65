# Sourced by the on-screen scripts (screen_rounds.sh, rest_cpu.sh), with oz,
# project and work set: a fresh HOME and test channel under work, openbox,
# and the program on the project (pid, its window manager wm), and ask, which
# sends a request through the program's test channel and prints the answer.
export HOME=$work/home XDG_CONFIG_HOME=$work/config OZMIRA_TEST_CHANNEL=$work/channel
export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1}
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$OZMIRA_TEST_CHANNEL"
openbox --sm-disable 2>/dev/null &
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.2; done
"$oz" "$project" 2>>"$work/err" &
pid=$!
channel=$OZMIRA_TEST_CHANNEL
ask() {
  rm -f "$channel/answer"
  echo "$1" >"$channel/request.part" && mv "$channel/request.part" "$channel/request"
  for _ in $(seq 3000); do [ -f "$channel/answer" ] && break; sleep 0.05; done
  cat "$channel/answer" 2>/dev/null
  rm -f "$channel/answer"
}
