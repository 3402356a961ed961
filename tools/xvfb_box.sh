#!/usr/bin/env bash
# Under a running X server (with_xvfb.sh): starts the game, waits for a message box shown in a
# window of its own before the game's window (found by its caption as window title), waits until
# the box is drawn (its caption bar's colour at the window's top-left), takes a screenshot of the
# whole screen, answers the box with Enter, then waits for the game's window and ends the game.
# usage: xvfb_box.sh <zor binary> <screenshot.png> <caption>
#        (prints the box's geometry, "drawn" once its colour was seen and "answered" once the
#        game's window showed after it; exit 0 when the screenshot was taken, 90 without a box)
set -u
zor=$1 shot=$2 caption=$3
here=$(cd "$(dirname "$0")" && pwd)
export SDL_NO_SIGNAL_HANDLERS=1
. "$here/xvfb_game.sh"
game_start 90 "$zor"
game_window 300 "^$caption\$" || { kill "$pid" 2>/dev/null; echo "no box" >&2; exit 90; }
geo=
for _ in $(seq 60); do
  geo=$(game_geometry "^$caption\$")
  x=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p')
  y=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p')
  if [ -n "$x" ] && import -window root -crop "1x1+$((x + 8))+$((y + 4))" -depth 8 txt:- 2>/dev/null |
    grep -qi '#103080'; then
    echo "drawn"
    break
  fi
  sleep 0.25
done
echo "$geo"
import -window root "$shot"
xdotool key --window "$wid" Return 2>/dev/null
if game_window 300; then
  echo "answered"
  game_close
else
  [ -n "$game" ] && kill "$game" 2>/dev/null
  wait "$pid"
fi
exit 0
