#!/usr/bin/env bash
# The desktop app in Russian under a virtual display: once the home screen is up, a click on
# Share opens the share sheet, and the window is then resized again and again with the sheet
# open. Every size draws the scene's and the sheet's texts at sizes of their own, far more fonts
# than the renderer keeps; the app must go on drawing and close cleanly (a font closed while a
# line was laid out with it froze or crashed it by the seventh resize).
#   resize_storm_under_xvfb.sh ADDON_DESKTOP LSAN_SUPPRESSIONS
set -euo pipefail
source "$(dirname "$0")/under_xvfb.sh" "$@"
mkdir -p "$work/data"

cat >"$work/run.sh" <<SCRIPT
set -u
start_app "$work/run.out" --scene 2 --language ru --data "$work/data" --consent-zone none
wait_for onConsentInfoUpdated "$work/run.out"
# The home screen comes 13.5 s after the consent answer.
sleep 15
window=\$(app_window)
# Share sits at (735, 1445) of the 1080 x 1920 canvas, half that in the 540 x 960 window.
xdotool mousemove --window "\$window" 367 722 click 1
sleep 1
for size in 600x1000 700x1100 480x900 800x1280 520x700 640x1136 720x1280 400x800 900x1200 \
            560x960 610x1090 700x1000 450x820 760x1240 500x1000 680x1180 590x1010 820x1260 \
            430x760 540x960; do
  xdotool windowsize "\$window" \${size%x*} \${size#*x}
  sleep 0.25
done
sleep 1
close_app
SCRIPT
run_in_display "$work/run.sh" "$work/run.out"
grep -q 'CALL share' "$work/run.out" || { echo "the click on Share opened no share sheet"; exit 1; }
pictures=$(sed -n 's/.*INFO desktop: closing after [0-9]* frames, \([0-9]*\) pictures.*/\1/p' "$work/run.out")
if [ -z "$pictures" ] || [ "$pictures" -lt 20 ]; then
  echo "only ${pictures:-no} pictures drawn over twenty resizes"; exit 1
fi
echo "desktop resize storm in Russian: ok ($pictures pictures)"
