# Sourced by the xvfb_*.sh scripts: starts the game and finds its own window.
#
# The back end creates its window hidden, and the renderer may replace that X window with one of
# its own before the first show; a search that takes any window of the process can catch the
# first one just before it goes. So only a mapped (viewable) window of the game's process counts,
# and callers that find their window gone (a command on it fails) look for it again.

# game_start <seconds> <zor binary>: the game under a timeout; sets pid (the timeout's).
game_start() {
  timeout -k 5 "$1" "$2" & pid=$!
  game=
}

# game_window <tries of 0.1 s> [title regex]: sets wid to the game's mapped window with that
# title (default the game's title); returns 1 when none showed in time or the game ended.
game_window() {
  local tries=$1 name=${2:-'^Halvenmoor$'} found
  wid=
  for _ in $(seq "$tries"); do
    # The game is timeout's child; its window carries the game's process id.
    [ -z "$game" ] && game=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null | awk '{print $1}')
    if [ -n "$game" ]; then
      found=$(xdotool search --onlyvisible --pid "$game" --name "$name" 2>/dev/null | head -1)
      [ -n "$found" ] && { wid=$found; return 0; }
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# game_geometry: prints the window's geometry; looks for the window again when it has gone.
game_geometry() {
  local geo
  geo=$(xdotool getwindowgeometry "$wid" 2>/dev/null)
  if [ -z "$geo" ] && game_window 20 "${1:-}"; then geo=$(xdotool getwindowgeometry "$wid" 2>/dev/null); fi
  echo "$geo"
}

# game_close: asks the window to close as its close box does and answers the quit question, shown
# in the window, with Enter (OK); asks again while the game runs on (a close request while the
# question is up is ignored), then waits for the end. Returns the game's status.
game_close() {
  for _ in 1 2 3; do
    python3 "$here/x11_close.py" "$wid" 2>/dev/null
    sleep 0.5
    xdotool key --window "$wid" Return 2>/dev/null
    for _ in $(seq 40); do
      kill -0 "$pid" 2>/dev/null || break 2
      sleep 0.25
    done
  done
  wait "$pid"
}
