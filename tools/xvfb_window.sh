#!/usr/bin/env bash
# Under a running X server (with_xvfb.sh): starts the game, waits for its own window (the one of
# the process started here), takes a screenshot of the whole screen, asks the window to close as
# its close box does, answers the quit question with Enter and waits for the game to end.
# usage: xvfb_window.sh <zor binary> <screenshot.png> [WxH the window is to reach]
#        (prints the window geometry; exit = zor's)
set -u
zor=$1 shot=$2 want=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
export SDL_NO_SIGNAL_HANDLERS=1
. "$here/xvfb_game.sh"
game_start 60 "$zor"
game_window 300 || { kill "$pid" 2>/dev/null; echo "no window" >&2; exit 90; }
# The window is laid out (centred, menu strip attached) some time after it appears, and start-up
# pumps no messages while the nineteen sound threads start 100 ms apart; under load all of that
# can take seconds. So wait for the size the caller expects (up to 25 s), else until the geometry
# stays the same for three seconds.
geo= last= same=0
for _ in $(seq 50); do
  sleep 0.5
  geo=$(game_geometry)
  if [ -n "$want" ]; then
    case "$geo" in *"Geometry: $want"*) break ;; esac
    continue
  fi
  if [ -n "$geo" ] && [ "$geo" = "$last" ]; then same=$((same + 1)); else same=0; fi
  [ "$same" -ge 6 ] && break
  last=$geo
done
echo "$geo"
# The first presentation follows the layout: until three points of the client area (below the
# menu strip) show it black, for up to ten seconds, look again; then take the screenshot.
x=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p')
y=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p')
black() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -q '#000000'; }
for _ in $(seq 20); do
  [ -z "$x" ] && break
  black $((x + 5)) $((y + 24)) && black $((x + 640)) $((y + 400)) && black $((x + 1274)) $((y + 733)) && break
  sleep 0.5
done
import -window root "$shot"
game_close
