#!/usr/bin/env bash
# Under a running X server (xvfb-run): starts the game, waits for its window, takes a screenshot of
# the whole screen, asks the window to close as its close box does, answers the quit question with
# Enter and waits for the game to end.
# usage: xvfb_window.sh <zor binary> <screenshot.png>   (prints the window geometry; exit = zor's)
set -u
zor=$1 shot=$2
here=$(cd "$(dirname "$0")" && pwd)
export SDL_NO_SIGNAL_HANDLERS=1
timeout -k 5 30 "$zor" & pid=$!
wid=
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Halvenmoor$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -z "$wid" ]; then kill "$pid" 2>/dev/null; echo "no window" >&2; exit 90; fi
# The window is laid out (centred, menu strip attached) some time after it appears, and start-up
# pumps no messages while the nineteen sound threads start 100 ms apart; under load all of that
# takes longer, so wait until its geometry stays the same for three seconds.
geo= last= same=0
for _ in $(seq 60); do
  sleep 0.5
  geo=$(xdotool getwindowgeometry "$wid" 2>/dev/null)
  if [ -n "$geo" ] && [ "$geo" = "$last" ]; then same=$((same + 1)); else same=0; fi
  [ "$same" -ge 6 ] && break
  last=$geo
done
echo "$geo"
import -window root "$shot"
python3 "$here/x11_close.py" "$wid"
# The close box asks the quit question in the window: Enter answers OK.
sleep 0.5
xdotool key --window "$wid" Return 2>/dev/null
wait "$pid"
