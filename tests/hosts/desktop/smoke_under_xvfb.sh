#!/usr/bin/env bash
# Runs the desktop app under a virtual display on the smoke scene: it must start, run its
# frames, close on the window-close event with exit code 0, and refuse a bad option or an
# unknown scene with 2.
#   smoke_under_xvfb.sh ADDON_DESKTOP LSAN_SUPPRESSIONS
set -euo pipefail
source "$(dirname "$0")/under_xvfb.sh" "$@"
mkdir -p "$work/assets" "$work/data"

set +e
"$binary" --bogus >"$work/bad.out" 2>&1
bad=$?
set -e
if [ "$bad" -ne 2 ] || ! grep -q 'unknown option --bogus' "$work/bad.out"; then
  echo "a bad option gave exit code $bad:"; cat "$work/bad.out"; exit 1
fi

set +e
"$binary" --scene 7 --assets "$work/assets" --data "$work/data" >"$work/scene.out" 2>&1
unknown=$?
set -e
if [ "$unknown" -ne 2 ] || ! grep -q 'scene 7 is not registered (known: .*90' "$work/scene.out"; then
  echo "an unknown scene gave exit code $unknown:"; cat "$work/scene.out"; exit 1
fi

cat >"$work/run.sh" <<SCRIPT
"$binary" --scene 90 --assets "$work/assets" --data "$work/data" --quit-after-frames 20
SCRIPT
set +e
in_display "$work/run.sh" >"$work/run.out" 2>&1
code=$?
set -e
cat "$work/run.out"
if [ "$code" -ne 0 ]; then
  echo "addon_desktop exited with $code"; exit 1
fi
grep -q 'INFO smoke created' "$work/run.out" || { echo "the smoke scene did not start"; exit 1; }
grep -q 'INFO desktop: closing after 20 frames' "$work/run.out" ||
  { echo "the window did not close after its frames"; exit 1; }
echo "desktop smoke: ok"
