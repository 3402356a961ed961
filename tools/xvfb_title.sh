#!/usr/bin/env bash
# Under a running X server (with_xvfb.sh): starts the game as the README's first command does,
# waits for its own window and then for one point of the client area to show a colour (the
# title screen comes after the start-up and the brand logos, seconds of real time), takes a
# screenshot of the whole screen and ends the game.
# usage: xvfb_title.sh <zor binary> <screenshot.png> <dx> <dy> <#RRGGBB>   (needs python3)
#        (dx, dy from the window's top-left corner as xdotool reports it; prints the geometry and
#        "shown" once the colour was seen; exit 0 when the screenshot was taken, 90 without a window)
set -u
zor=$1 shot=$2 dx=$3 dy=$4 colour=$5
here=$(cd "$(dirname "$0")" && pwd)
export SDL_NO_SIGNAL_HANDLERS=1
. "$here/xvfb_game.sh"
game_start 90 "$zor"
game_window 300 || { kill "$pid" 2>/dev/null; echo "no window" >&2; exit 90; }
geo=
for _ in $(seq 120); do
  sleep 0.5
  geo=$(game_geometry)
  x=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p')
  y=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p')
  [ -z "$x" ] && continue
  seen=$(import -window root -crop "1x1+$((x + dx))+$((y + dy))" -depth 8 txt:- 2>/dev/null | tail -1 |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p')
  # Within 8 of the colour in each channel: the presented picture may round a step differently.
  if [ -n "$seen" ] && python3 -c "import sys; a, b = sys.argv[1], sys.argv[2].lstrip('#')
sys.exit(0 if all(abs(int(a[i:i+2], 16) - int(b[i:i+2], 16)) <= 8 for i in (0, 2, 4)) else 1)" "$seen" "$colour"; then
    echo "shown"
    sleep 1  # the buttons follow the picture's fade
    break
  fi
done
echo "$geo"
import -window root "$shot"
[ -n "$game" ] && kill "$game" 2>/dev/null
wait "$pid"
exit 0
