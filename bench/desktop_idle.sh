#!/usr/bin/env bash
# What the desktop app costs while a person only looks at it: starts it under a virtual display
# (Xvfb), lets it settle, and counts its main thread's context switches (each one a wake-up or a
# preemption) and CPU time over a window of seconds, on the start-up screen, on the home screen
# and on the skin preview (whose character turns), against a bare SDL program waiting on events
# (bench/idle_window_peer.cpp) in the same run; with --previous, the preview also with another
# build's program (the one before a change), for the figure to compare with. Exits non-zero when
# a goal is missed.
#   bench/desktop_idle.sh [--build DIR] [--seconds N] [--previous PROGRAM]
# Goals: on the home screen at most 0.2 wake-ups a second; on the start-up screen, whose
# "Loading..." changes every half second, at most 5% of a core; on the turning preview at most
# 20% of a core.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
seconds=10
previous=""
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --previous) previous=$2; shift 2 ;;
    *) echo "desktop_idle: unknown option $1 (known: --build DIR, --seconds N, --previous PROGRAM)" >&2
       exit 2 ;;
  esac
done
desktop=$build/hosts/desktop/addon_desktop
peer=$build/bench/idle_window_peer
for program in "$desktop" "$peer" ${previous:+"$previous"}; do
  if [ ! -x "$program" ]; then
    echo "desktop_idle: $program is not built; build it with:" >&2
    echo "  cmake --preset release && cmake --build --preset release --target addon_desktop idle_window_peer packaged_assets" >&2
    exit 2
  fi
done
command -v Xvfb >/dev/null || { echo "desktop_idle: Xvfb is not installed (scripts/setup.sh installs it)" >&2; exit 2; }
command -v xdotool >/dev/null ||
  { echo "desktop_idle: xdotool is not installed (scripts/setup.sh installs it)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the descriptor we give it.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display_number <"$work/display" ||
  { echo "desktop_idle: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display_number"
# The renderer a machine without a GPU uses; the same for the app and the peer.
export SDL_RENDER_DRIVER=software

clock_ticks=$(getconf CLK_TCK)

# Context switches and CPU ticks of a process's main thread, "switches ticks".
main_thread_counts() {
  local task=/proc/$1/task/$1
  local voluntary involuntary
  voluntary=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")
  involuntary=$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$task/status")
  # utime and stime are the 14th and 15th fields; the name in parentheses may hold spaces.
  local ticks
  ticks=$(sed 's/^.*) //' "$task/stat" | awk '{print $12 + $13}')
  echo "$((voluntary + involuntary)) $ticks"
}

# A tap at a point of the 1080x1920 canvas (y up from the centre, as the scenes place objects)
# on the app's window, which shows the canvas at its own size.
tap_canvas() {  # tap_canvas X Y
  local window width height
  window=$(xdotool search --sync --pid "$app_pid" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  width=$WIDTH
  height=$HEIGHT
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" \
    "$(awk -v x="$1" -v w="$width" 'BEGIN {printf "%d", (540 + x) * w / 1080}')" \
    "$(awk -v y="$2" -v h="$height" 'BEGIN {printf "%d", (960 - y) * h / 1920}')" click 1
}

# Shown, the preview logs the chosen add-on's number (none yet: 0).
on_preview() {
  grep -q " INFO 0$" "$work/$1.out"
}

# From the home screen to the first skin's preview: Skins, then Preview (docs/scenes.md places
# btnSkins at y -335 and btnPreviewSkin1 at (-195, -560)). Now and then a tap is lost under Xvfb,
# so the two are tapped again until the preview shows; neither point holds a control on the
# other screen.
to_preview() {
  local attempt
  for attempt in 1 2 3 4; do
    tap_canvas 0 -335
    sleep 1
    tap_canvas -195 -560
    sleep 1
    if on_preview "$current"; then
      return 0
    fi
  done
  echo "desktop_idle: $current did not reach the preview:" >&2
  cat "$work/$current.out" >&2
  exit 1
}

# measure NAME SETTLE_SECONDS [--then ACTION SECONDS] COMMAND...: prints "NAME switches/s cpu%"
# and keeps the figures; ACTION (a function) runs after the settling time, and the window
# starts SECONDS later.
declare -A rate cpu
measure() {
  local name=$1 settle=$2 action="" action_settle=0
  shift 2
  if [ "$1" = --then ]; then
    action=$2
    action_settle=$3
    shift 3
  fi
  current=$name
  "$@" >"$work/$name.out" 2>&1 &
  app_pid=$!
  sleep "$settle"
  if [ -n "$action" ]; then
    "$action"
    sleep "$action_settle"
  fi
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "desktop_idle: $name ended early:" >&2; cat "$work/$name.out" >&2; exit 1
  fi
  local before after
  before=$(main_thread_counts "$app_pid")
  sleep "$seconds"
  after=$(main_thread_counts "$app_pid")
  kill -TERM "$app_pid"
  wait "$app_pid" || true
  app_pid=""
  read -r s0 t0 <<<"$before"
  read -r s1 t1 <<<"$after"
  rate[$name]=$(awk -v d=$((s1 - s0)) -v s="$seconds" 'BEGIN {printf "%.2f", d / s}')
  cpu[$name]=$(awk -v t=$((t1 - t0)) -v hz="$clock_ticks" -v s="$seconds" \
    'BEGIN {printf "%.1f", 100 * t / hz / s}')
  printf '  %-22s %8s wake-ups/s %6s%% of a core\n' "$name" "${rate[$name]}" "${cpu[$name]}"
}

echo "desktop_idle: main thread over $seconds s, display $DISPLAY"
measure "bare SDL window" 2 "$peer"
# The start-up screen waits ten seconds before it asks for consent, then its "Loading..." counts
# through the phases of setting up the adverts until some 24 s after launch.
mkdir -p "$work/startup"
measure "start-up screen" 11 "$desktop" --data "$work/startup" --consent-zone none
# Start-up (consent, adverts, the banner) is over some 25 s after launch.
mkdir -p "$work/home"
measure "home screen" 30 "$desktop" --data "$work/home" --consent-zone none
# The preview turns its character by itself while it is shown.
mkdir -p "$work/preview"
measure "preview screen" 30 --then to_preview 3 "$desktop" --data "$work/preview" --consent-zone none
if [ -n "$previous" ]; then
  mkdir -p "$work/previous"
  measure "preview, previous" 30 --then to_preview 3 "$previous" --data "$work/previous" \
    --consent-zone none
fi

status=0
verdict() {  # verdict TEXT VALUE LIMIT
  if awk -v v="$2" -v l="$3" 'BEGIN {exit !(v <= l)}'; then
    echo "  goal met: $1 ($2 <= $3)"
  else
    echo "  goal missed: $1 ($2 > $3)"
    status=1
  fi
}
verdict "home screen wake-ups per second" "${rate[home screen]}" 0.2
verdict "start-up screen % of a core" "${cpu[start-up screen]}" 5
verdict "preview screen % of a core" "${cpu[preview screen]}" 20
exit "$status"
