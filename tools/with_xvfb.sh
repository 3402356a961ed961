#!/usr/bin/env bash
# Runs a command inside an X server of its own: Xvfb picks a free display number itself and tells
# it (-displayfd), so tests started side by side never share or race for a display.
# usage: with_xvfb.sh <WxHxDEPTH> [Xvfb options...] -- <command> [args...]
# Exit: the command's status; 97 with "with_xvfb: error" on the output when no server started.
set -u
screen=$1
shift
server=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do server+=("$1"); shift; done
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then echo "with_xvfb: error: no command" >&2; exit 97; fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zor-xvfb-XXXXXX")
Xvfb -displayfd 3 -nolisten tcp -screen 0 "$screen" "${server[@]}" 3>"$work/display" >/dev/null 2>"$work/log" &
xpid=$!
# The server goes with the script, however it ends (a timeout's signal included).
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 143' TERM INT HUP
for _ in $(seq 400); do
  [ -s "$work/display" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.05
done
number=$(head -n 1 "$work/display" 2>/dev/null)
if [ -z "$number" ]; then
  echo "with_xvfb: error: no X server started: $(cat "$work/log")" >&2
  exit 97
fi
DISPLAY=":$number" "$@"
