#!/usr/bin/env bash
# Runs a command on an X server of its own: a new Xvfb that picks a free
# display number itself (-displayfd) and tells it once it takes connections,
# so that any number of screen tests can start at the same moment. xvfb-run -a
# looks for a free number before it starts the server, and two runs that look
# at once take the same one and one of them fails.
#   xvfb-exec.sh "SERVER ARGUMENTS" COMMAND [ARGUMENT...]
# Exits with the command's status; the server ends with it.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: xvfb-exec.sh \"SERVER ARGUMENTS\" COMMAND [ARGUMENT...]" >&2; exit 2; }
server_arguments=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps.sh)" >&2; exit 2; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-exec.XXXXXX") || exit 2
server=
stop_server() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  server=
  rm -rf "$folder"
}
trap stop_server EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkfifo "$folder/display"
# shellcheck disable=SC2086 # the server's arguments are words of their own
Xvfb -displayfd 3 -nolisten tcp $server_arguments 3>"$folder/display" 2>"$folder/server.log" &
server=$!
# The number comes once the server is ready; a server that fails closes the
# pipe without writing one.
read -r display <"$folder/display"
if [ -z "${display:-}" ]; then
  echo "Xvfb did not start:" >&2
  cat "$folder/server.log" >&2
  exit 2
fi
DISPLAY=":$display" "$@"
