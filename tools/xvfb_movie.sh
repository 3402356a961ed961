#!/usr/bin/env bash
# Under a running X server (with_xvfb.sh): starts the game, whose story plays a movie of one
# colour at a point of the window, waits until the window shows that colour there, takes a
# screenshot of the whole screen, cancels the movie with the right button, waits for the story to
# go on (it sets the window title "after"), then closes the window and answers the quit question.
# usage: xvfb_movie.sh <zor binary> <screenshot.png> <client x> <client y> <RRGGBB>
#        (prints the window geometry; exit = zor's, 91 when the colour never showed,
#        92 when the story did not go on)
set -u
zor=$1 shot=$2 px=$3 py=$4 want=$5
here=$(cd "$(dirname "$0")" && pwd)
menu=19  # the window mode's menu strip above the client area
export SDL_NO_SIGNAL_HANDLERS=1
. "$here/xvfb_game.sh"
game_start 90 "$zor"
game_window 300 || { kill "$pid" 2>/dev/null; echo "no window" >&2; exit 90; }
geo=
for _ in $(seq 50); do
  geo=$(game_geometry)
  case "$geo" in *"Geometry: 1280x$((720 + menu))"*) break ;; esac
  sleep 0.5
done
echo "$geo"
x=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p')
y=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p')
sx=$((x + px)) sy=$((y + menu + py))
# The colour within a few levels (the movie passes through YUV).
near() {
  local got
  got=$(import -window root -crop "1x1+$sx+$sy" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -1)
  [ -n "$got" ] || return 1
  local i a b
  for i in 1 3 5; do
    a=$((16#${got:$i:2})) b=$((16#${want:$((i - 1)):2}))
    [ $((a > b ? a - b : b - a)) -le 8 ] || return 1
  done
}
shown=
for _ in $(seq 60); do
  near && { shown=1; break; }
  sleep 0.5
done
if [ -z "$shown" ]; then kill "$pid" 2>/dev/null; wait "$pid"; echo "the movie never showed" >&2; exit 91; fi
import -window root "$shot"
# The cancel input ends the movie; a close request would be refused while it plays. The game
# polls its input, so the button is held as a player holds it; the window is given the input
# focus first (there is no window manager to give it), and the click repeated until the story
# goes on.
went=
for _ in 1 2 3 4; do
  xdotool windowfocus "$wid" 2>/dev/null
  sleep 0.3
  xdotool mousemove "$sx" "$sy" mousedown 3 sleep 0.2 mouseup 3
  for _ in $(seq 12); do
    [ "$(xdotool getwindowname "$wid" 2>/dev/null)" = "after" ] && { went=1; break; }
    sleep 0.25
  done
  [ -n "$went" ] && break
done
game_close
status=$?
[ -z "$went" ] && { echo "the story did not go on" >&2; exit 92; }
exit $status
