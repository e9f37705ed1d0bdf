#!/usr/bin/env bash
# Sets everything up, builds the release preset and runs the app: the desktop app in a phone-
# shaped window where there is a display, otherwise (a server, CI) the tour of every screen on
# the headless host, whose screenshots show what the app looks like.
#   ./scripts/run.sh [DESKTOP OPTION]...   options go to the desktop app (see its --help)
#   ./scripts/run.sh --tour                the headless tour even where there is a display
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
# The app only: both hosts and the packaged assets, not the unit tests and benchmarks
# (./scripts/test.sh builds everything).
cmake --build --preset release -j "$(nproc)" --target addon_desktop addon_headless addon_import packaged_assets

build=build/release
desktop=$build/hosts/desktop/addon_desktop
headless=$build/hosts/headless/addon_headless

tour=false
if [ "${1:-}" = "--tour" ]; then
  tour=true
  shift
fi

if [ "$tour" = false ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$desktop" ]; then
  echo "run: starting the desktop app; close its window to quit"
  # Only the display the session names: without this SDL may fall back to another video
  # driver that draws nowhere a person can see.
  if [ -z "${SDL_VIDEODRIVER:-}" ]; then
    drivers=""
    [ -n "${DISPLAY:-}" ] && drivers="x11"
    [ -n "${WAYLAND_DISPLAY:-}" ] && drivers="${drivers:+$drivers,}wayland"
    export SDL_VIDEODRIVER=$drivers
  fi
  errors=$(mktemp)
  trap 'rm -f "$errors"' EXIT
  set +e
  "$desktop" --scene 0 "$@" 2> >(tee "$errors" >&2)
  code=$?
  set -e
  wait  # for tee
  # A display that cannot be reached is no display: show the tour instead. Any other outcome
  # is the app's own.
  if ! grep -q -e 'cannot start SDL video' -e 'cannot open the window' \
       -e 'cannot make a renderer' "$errors"; then
    exit "$code"
  fi
  echo "run: no window could be opened on this display; running the headless tour instead"
fi

shots=$build/tour
log=$build/tour.log
rm -rf "$shots"
echo "run: touring every screen on the headless host (English, then Arabic)"
set +e
"$headless" --scene 2 --screenshots "$shots" tests/flows/tour.flow >"$log" 2>&1
code=$?
set -e
grep -E '^flow: [0-9]+ FAIL' -A1 "$log" || true
echo "run: tour: $(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" || echo "did not finish") (full output in $log)"
if [ "$code" -ne 0 ]; then
  exit "$code"
fi
echo "run: screenshots are in $(pwd)/$shots ($(find "$shots" -name '*.png' | wc -l) pictures)"
echo "run: to use the app yourself, run it where there is a display: ./scripts/run.sh"
