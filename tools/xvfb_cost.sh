#!/usr/bin/env bash
# What playing costs in a real window: the four scenes of the PlayCost benchmark
# (bench/play_cost_bench.cpp, the same START scripts) played by the sample game in real time, each
# under an X server of its own (with_xvfb.sh). Once a scene has settled, the game's CPU time
# (utime + stime of /proc/<pid>/stat) is read over a span of real seconds, its presentations over
# the same span from its stats file (ZOR_STATS, written when the game gets SIGUSR1) and its
# resident memory (VmRSS) at the end; one line per scene, and screenshots of each scene at the
# start and the end of its span in the output folder (<scene>-start.png, <scene>-end.png).
# usage: xvfb_cost.sh <build folder> <output folder> [span seconds, default 8]
#        (needs Xvfb, xdotool, ImageMagick's import and iconv; exit 0 when every scene was
#        measured, 90 when one could not be)
set -u
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != "--scene" ]; then
  [ $# -ge 2 ] || { echo "usage: $0 <build folder> <output folder> [span seconds]" >&2; exit 2; }
  build=$(cd "$1" && pwd) out=$2 span=${3:-8}
  mkdir -p "$out" && out=$(cd "$out" && pwd)
  status=0
  for scene in waiting_page snow fog transition; do
    said=$(bash "$here/with_xvfb.sh" 1920x1080x24 -- bash "$here/xvfb_cost.sh" --scene "$scene" "$build" "$out" "$span" 2>&1)
    line=$(echo "$said" | grep "^$scene cpu " | tail -1)
    if [ -n "$line" ]; then echo "$line"; else echo "$scene not measured: $said"; status=90; fi
  done
  exit $status
fi

# --- one scene, inside its X server ---------------------------------------------------------
scene=$2 build=$3 out=$4 span=$5
export SDL_NO_SIGNAL_HANDLERS=1 SDL_AUDIODRIVER=dummy
. "$here/xvfb_game.sh"

# The scene tables every part of the game shares, then the scene (as the benchmark's).
start_script() {
  printf '%s\n' '::START' 'mode(1)' '^gsb(SETUP)' 'mode(1)'
  case "$scene" in
    waiting_page) printf '%s\n' 'bgon("BG_ROOM",0,0)' 'ud(0)' 'filter(1,"FOG",0,0)' \
      '[アンナ]扉の奥は、ひどく冷えている。\f' 'filter(0)' 'cgon("CG_END1",0,0)' 'ud(20,1000)' \
      '[トマス]ここが物語の終わりだ。\f' ;;
    snow) printf '%s\n' 'bgon("BG_MOOR",0,0)' 'ud(0)' 'fall(1)' 'chon(1,"CH_ANNA",CENTER,100,0,0)' 'ud(0)' \
      '[アンナ]霧の向こうに、古い屋敷が見える。\f' ;;
    fog) printf '%s\n' 'bgon("BG_ROOM",0,0)' 'ud(0)' 'filter(1,"FOG",0,0)' '[アンナ]扉の奥は、ひどく冷えている。\f' ;;
    transition) printf '%s\n' 'bgon("BG_MOOR",0,0)' 'ud(0)' 'bgon("BG_ROOM",0,0)' 'ud(1,25000)' ;;
  esac
  printf '%s\n' '::END'
}

dir=$out/$scene
rm -rf "$dir"
mkdir -p "$dir/game/txt" "$dir/run"
chmod 700 "$dir/run"
for f in "$build/sample"/*; do [ "$(basename "$f")" = zor ] || ln -s "$f" "$dir/game/"; done
ln -s "$build/zor" "$dir/game/zor"
start_script | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$dir/game/txt/START.TXT" || { echo "iconv failed"; exit 90; }
stats=$dir/stats.txt
export XDG_RUNTIME_DIR=$dir/run ZOR_STATS=$stats

game_start 180 "$dir/game/zor"
fail() { echo "$*"; [ -n "$game" ] && kill "$game" 2>/dev/null; wait "$pid" 2>/dev/null; exit 90; }
game_window 300 || fail "no window"

# Client coordinates to the screen: the window mode's menu strip lies above the picture.
cx= cy=
place() {
  local geo
  geo=$(game_geometry)
  cx=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1/p')
  cy=$(echo "$geo" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\2/p')
  [ -n "$cy" ] && cy=$((cy + 19))
}
# rgb <x> <y>: sets r, g, b to the colour shown at that client point.
rgb() {
  local hex
  r= g= b=
  place
  [ -z "$cx" ] && return 1
  hex=$(import -window root -crop "1x1+$((cx + $1))+$((cy + $2))" -depth 8 txt:- 2>/dev/null | tail -1 |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p')
  [ -z "$hex" ] && return 1
  r=$((16#${hex:0:2})) g=$((16#${hex:2:2})) b=$((16#${hex:4:2}))
}
# until_shown <tries of 0.25 s> <x> <y> <condition on r, g and b>
until_shown() {
  for _ in $(seq "$1"); do
    rgb "$2" "$3" && (($4)) && return 0
    kill -0 "$game" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
# The message window's frame line (the logos are orange or blue there, the start black); the
# moor's sky; the ring of the ending picture.
frame='r >= 0x90 && b >= 0x70'
sky='r >= 0x60 && b >= 0xA0 && b > r + 0x20'
ring='r >= 0xD0 && g >= 0xA0 && b < 0xA0'

click() {
  place
  xdotool windowfocus "$wid" 2>/dev/null
  xdotool mousemove $((cx + 640)) $((cy + 300)) mousedown 1 sleep 0.2 mouseup 1
}

case "$scene" in
  waiting_page)
    until_shown 240 640 441 "$frame" || fail "the first page never showed"
    sleep 1.5  # its text is typed out
    # A click that came too early only finishes the text: click again until the ending shows,
    # waiting long enough for its transition that no click lands on the last page.
    shown=
    for _ in 1 2 3 4 5; do
      click
      until_shown 20 640 150 "$ring" && { shown=1; break; }
    done
    [ -n "$shown" ] || fail "the last page never showed"
    sleep 3  # its transition, its text
    ;;
  snow)
    until_shown 240 640 441 "$frame" || fail "the page never showed"
    sleep 10  # the snow falls until it covers the screen
    ;;
  fog)
    until_shown 240 640 441 "$frame" || fail "the page never showed"
    sleep 2
    ;;
  transition)
    until_shown 240 100 100 "$sky" || fail "the moor never showed"
    sleep 1  # the cross-fade has begun; it lasts 25 seconds
    ;;
esac

# stats_now: asks for the stats file and prints its presentations and milliseconds once it changed.
stats_now() {
  local before now=
  before=$(cat "$stats" 2>/dev/null)
  kill -USR1 "$game" 2>/dev/null
  for _ in $(seq 250); do
    now=$(cat "$stats" 2>/dev/null)
    [ -n "$now" ] && [ "$now" != "$before" ] && break
    sleep 0.02
  done
  echo "$now" | awk '$1 == "presents" { p = $2 } $1 == "ms" { m = $2 } END { print p, m }'
}
# The process's CPU time in clock ticks, all its threads: the fields after the command's name.
ticks() { sed 's/^.*) //' "/proc/$game/stat" | awk '{ print $12 + $13 }'; }

import -window root "$out/$scene-start.png"
read -r p0 m0 < <(stats_now)
c0=$(ticks) t0=$(date +%s%N)
sleep "$span"
c1=$(ticks) t1=$(date +%s%N)
read -r p1 m1 < <(stats_now)
rss=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$game/status")
import -window root "$out/$scene-end.png"
kill "$game" 2>/dev/null
wait "$pid" 2>/dev/null

[ -n "$c0" ] && [ -n "$c1" ] && [ -n "$p1" ] && [ -n "$m1" ] || { echo "no figures"; exit 90; }
case "$scene" in waiting_page) target='target <= 3 %' ;; transition) target='reported only' ;; *) target='target <= 10 %' ;; esac
awk -v s="$scene" -v c=$((c1 - c0)) -v hz="$(getconf CLK_TCK)" -v t=$((t1 - t0)) -v p=$((p1 - p0)) \
  -v m=$((m1 - m0)) -v rss="$rss" -v target="$target" 'BEGIN {
  rate = m > 0 ? p * 1000 / m : 0
  printf "%s cpu %.1f %% of one core (%s), %.1f presents/s, VmRSS %.0f MiB\n", s, 100 * c / hz / (t / 1e9),
    target, rate, rss / 1024 }'
