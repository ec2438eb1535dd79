#!/usr/bin/env bash
# Plays the game in a real window on a private Xvfb screen, driven by commands on stdin, for
# looking and listening by hand (not a test: timing follows the wall clock).
#
#   tools/xplay.sh [--record FILE.wav] [--trace FILE] [--screen WxH] EXE OUTDIR WxH -- game args...
#
# The X screen is the window's size unless --screen makes it larger (room to resize into).
# Commands, one a line (# starts a comment):
#   click X Y          press and release the left button at window pixel X,Y (top left origin)
#   drag X1 Y1 X2 Y2   press at one point, move, release at the other
#   key NAME           an xdotool key name (Escape, Return, ...)
#   sleep S            wait S seconds
#   shot NAME          save the screen (the window fills it) as OUTDIR/NAME.png
#   resize W H         make the window W x H pixels, as a user dragging its corner would
#   hide, show         unmap the window and map it again (there is no window manager to
#                      minimise it), as a phone going to the background and coming back
#   unfocus, focus     give the keyboard focus to the screen's root window, and back
#   wait REGEX [S]     wait (up to S seconds, default 60) until a trace line matches REGEX;
#                      needs --trace, counts only lines written since the last wait
# --record makes OpenAL Soft write its mix to FILE.wav instead of a sound card.
set -u
record="" trace="" screen=""
while [ $# -gt 0 ]; do
  case "$1" in
    --record) record=$2; shift 2 ;;
    --trace) trace=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) break ;;
  esac
done
exe=$1 out=$2 size=$3
shift 3
[ "${1:-}" = "--" ] && shift
mkdir -p "$out"
disp=:$((90 + RANDOM % 60))
Xvfb "$disp" -screen 0 "${screen:-$size}x24" >/dev/null 2>&1 &
xv=$!
sleep 1
export DISPLAY=$disp SDL_VIDEODRIVER=x11
if [ -n "$record" ]; then
  conf=$(mktemp)
  printf 'drivers = wave\n[wave]\nfile = %s\n' "$record" >"$conf"
  export ALSOFT_CONF=$conf
fi
targs=()
if [ -n "$trace" ]; then
  : >"$trace"
  targs=(--trace "$trace")
  # A window run with a trace ends with its script (3 s without one): give it a long one.
  case " $* " in
    *" --script "*) ;;
    *)
      long=$(mktemp)
      echo '[{"wait": 86400}]' >"$long"
      targs+=(--script "$long")
      ;;
  esac
fi
"$exe" --size "$size" "${targs[@]}" "$@" >"$out/stdout.txt" 2>"$out/stderr.txt" &
game=$!
wid=""
for _ in $(seq 50); do
  wid=$(xdotool search --pid "$game" 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
seen=0
while read -r cmd rest; do
  read -r a b c d <<<"$rest"
  case "$cmd" in
    "" | \#*) ;;
    click) xdotool mousemove --window "$wid" "$a" "$b" click 1 ;;
    drag)
      xdotool mousemove --window "$wid" "$a" "$b" mousedown 1
      sleep 0.1
      xdotool mousemove --window "$wid" "$c" "$d"
      sleep 0.1
      xdotool mouseup 1
      ;;
    key) xdotool key --window "$wid" "$a" ;;
    sleep) sleep "$a" ;;
    shot)
      # The window alone when the screen is larger than it.
      if [ -n "$screen" ]; then
        timeout 10 import -window "$wid" "$out/$a.png"
      else
        timeout 10 import -window root "$out/$a.png"
      fi
      ;;
    resize) xdotool windowsize "$wid" "$a" "$b" ;;
    hide) xdotool windowunmap "$wid" ;;
    show) xdotool windowmap "$wid" ;;
    unfocus) xdotool windowfocus "$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1)" ;;
    focus) xdotool windowfocus "$wid" ;;
    wait)
      # The pattern is the rest of the line; a last word that is a number is the time limit.
      pattern=$rest limit=60
      if [[ "$rest" =~ ^(.*[^ ])\ +([0-9]+)$ ]]; then
        pattern=${BASH_REMATCH[1]} limit=${BASH_REMATCH[2]}
      fi
      found=0
      for _ in $(seq $((limit * 10))); do
        line=$(tail -n +"$((seen + 1))" "$trace" | grep -n -E -m1 -- "$pattern")
        if [ -n "$line" ]; then
          seen=$((seen + ${line%%:*}))
          found=1
          break
        fi
        sleep 0.1
      done
      [ "$found" = 1 ] || echo "xplay: no trace line matched '$pattern'" >&2
      ;;
    *) echo "xplay: unknown command '$cmd'" >&2 ;;
  esac
done
if kill -0 "$game" 2>/dev/null; then
  kill "$game"
  wait "$game"
else
  wait "$game"
  echo "xplay: the game ended by itself, status $?" >&2
fi
kill "$xv" 2>/dev/null
rm -f "${conf:-}" "${long:-}"
echo "done: $out"
