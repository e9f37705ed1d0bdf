#!/usr/bin/env bash
# Two launches of the desktop app with one preference folder under a virtual display: in the
# first the person answers the consent form ("Accept all", clicked with xdotool) and the answer
# is stored; the second gets the stored answer from the consent manager and shows no form.
#   consent_remembered_under_xvfb.sh ADDON_DESKTOP LSAN_SUPPRESSIONS
set -euo pipefail
source "$(dirname "$0")/under_xvfb.sh" "$@"
mkdir -p "$work/data"

# The first launch, driven from inside the virtual display: wait for the form, click its
# "Accept all" (canvas 755,670 on a 540x960 window), then close the app.
cat >"$work/first.sh" <<SCRIPT
set -u
start_app "$work/first.out" --scene 0 --language en --data "$work/data" --size 540x960
wait_for onConsentFormOpened "$work/first.out"
window=\$(app_window)
xdotool mousemove --window "\$window" 377 625 click 1
for _ in \$(seq 1 40); do
  grep -q 'onConsentFormClosed' "$work/first.out" && break
  sleep 0.5
done
close_app
SCRIPT
in_display "$work/first.sh" ||
  { cat "$work/first.out"; echo "the first launch failed"; exit 1; }
cat "$work/first.out"
grep -q 'ConsentFormListener - onConsentFormClosed, consentStatus - PERSONALIZED' "$work/first.out" ||
  { echo "the person's answer did not reach the app"; exit 1; }
grep -qx 'status=PERSONALIZED' "$work/data/shared_prefs/consent_manager.txt" ||
  { echo "the answer was not stored in the preference folder"; exit 1; }

# The second launch: the stored answer, no form (a form loads half a second after the answer;
# the app is given two more seconds to show one before its window is closed).
cat >"$work/second.sh" <<SCRIPT
set -u
start_app "$work/second.out" --scene 0 --language en --data "$work/data" --size 540x960
wait_for onConsentInfoUpdated "$work/second.out"
sleep 2
app_window >/dev/null
close_app
SCRIPT
set +e
in_display "$work/second.sh"
code=$?
set -e
cat "$work/second.out"
[ "$code" -eq 0 ] || { echo "the second launch exited with $code"; exit 1; }
grep -q 'onConsentInfoUpdated{"zone":"GDPR","status":"PERSONALIZED"' "$work/second.out" ||
  { echo "the second launch did not get the stored answer"; exit 1; }
if grep -q 'onConsentFormLoaded\|onConsentFormOpened' "$work/second.out"; then
  echo "the second launch asked again"; exit 1
fi
echo "consent remembered: ok"
