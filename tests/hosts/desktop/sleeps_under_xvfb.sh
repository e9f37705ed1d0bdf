#!/usr/bin/env bash
# The desktop app under a virtual display sleeps while nothing happens and draws only while its
# window can be seen. First, on the smoke scene, whose filling bar is done after a second, its
# main thread must not wake at all for three seconds. Then, on the start-up screen, whose
# "Loading..." changes every half second, the window is unmapped (as a minimised or hidden window
# is) for three seconds and mapped again: nothing may be drawn while it is hidden, and drawing
# must go on once it is shown.
#   sleeps_under_xvfb.sh ADDON_DESKTOP LSAN_SUPPRESSIONS
set -euo pipefail
source "$(dirname "$0")/under_xvfb.sh" "$@"
mkdir -p "$work/data"

mkdir -p "$work/smoke_assets" "$work/smoke_data"
cat >"$work/idle.sh" <<SCRIPT
set -u
start_app "$work/idle.out" --scene 90 --assets "$work/smoke_assets" --data "$work/smoke_data"
sleep 3
before=\$(awk '/^voluntary_ctxt_switches/ {print \$2}' /proc/\$app/task/\$app/status)
sleep 3
after=\$(awk '/^voluntary_ctxt_switches/ {print \$2}' /proc/\$app/task/\$app/status)
echo "\$((after - before))" >"$work/idle.wakeups"
close_app
SCRIPT
set +e
in_display "$work/idle.sh"
code=$?
set -e
if [ "$code" -ne 0 ]; then
  cat "$work/idle.out"; echo "the idle run failed with $code"; exit 1
fi
wakeups=$(cat "$work/idle.wakeups")
if [ "$wakeups" -gt 1 ]; then
  echo "the main thread woke $wakeups times in 3 s with nothing to do"; exit 1
fi
echo "desktop sleeps while idle: ok ($wakeups wake-ups in 3 s)"

cat >"$work/run.sh" <<SCRIPT
set -u
start_app "$work/run.out" --scene 0 --language en --data "$work/data" --consent-zone none
# "Loading..." starts counting once the consent information arrived, ten seconds in.
wait_for onConsentInfoUpdated "$work/run.out"
sleep 1.5
window=\$(app_window)
xdotool windowunmap --sync "\$window"
sleep 3
xdotool windowmap --sync "\$window"
sleep 2
close_app
SCRIPT
run_in_display "$work/run.sh" "$work/run.out"
hidden=$(sed -n 's/.*INFO desktop: window hidden after \([0-9]*\) pictures.*/\1/p' "$work/run.out")
shown=$(sed -n 's/.*INFO desktop: window shown after \([0-9]*\) pictures.*/\1/p' "$work/run.out")
closing=$(sed -n 's/.*INFO desktop: closing after [0-9]* frames, \([0-9]*\) pictures.*/\1/p' "$work/run.out")
if [ -z "$hidden" ] || [ -z "$shown" ] || [ -z "$closing" ]; then
  echo "the window's hiding, showing or closing was not seen"; exit 1
fi
if [ "$hidden" -lt 2 ]; then
  echo "only $hidden pictures before the window was hidden: the start-up screen did not animate"
  exit 1
fi
if [ "$shown" -ne "$hidden" ]; then
  echo "$((shown - hidden)) pictures were drawn while the window was hidden"; exit 1
fi
if [ "$closing" -le "$shown" ]; then
  echo "nothing was drawn once the window was shown again"; exit 1
fi
echo "desktop sleeps while hidden: ok ($hidden pictures before, none hidden, $((closing - shown)) after)"
