#!/usr/bin/env bash
# A pack saved in a "Downloads" folder is opened the way a file manager or a browser opens it:
# xdg-open, under a virtual display, with a data home of its own that holds nothing but the
# app's MIME package, its .desktop file and a launcher's game folder. The desktop takes the file
# for application/x-mcpack, starts the app with it, the pack lands in the game folder, the sheet
# says so, and the window closes on its Close button. A second run with the game installed twice
# asks which one, remembers the pick, and a run with no game at all says to start the launcher.
#   opens_a_pack_under_xvfb.sh ADDON_DESKTOP LSAN_SUPPRESSIONS SOURCE_DIR PACKAGE_DIR PACKAGE_ID
set -euo pipefail
source "$(dirname "$0")/under_xvfb.sh" "$1" "$2"
source_dir=$3
package=$4
id=$5
umask 000  # what the app makes must be private all the same

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache" XDG_DATA_DIRS=/usr/share
export XDG_CURRENT_DESKTOP=GNOME  # the desktop's own way: gio finds the type and the program
mkdir -p "$HOME/Downloads" "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications"
cp "$source_dir/hosts/desktop/file_types.xml" "$XDG_DATA_HOME/mime/packages/$id.xml"
update-mime-database "$XDG_DATA_HOME/mime"
# The installed .desktop file, its program this build's, its output kept for the checks.
cat >"$work/app.sh" <<SCRIPT
#!/bin/sh
exec "$binary" --language en "\$@" >>"$work/app.out" 2>&1
SCRIPT
chmod +x "$work/app.sh"
sed -e "s|@ADDON_INSTALLED_PROGRAM@|$work/app.sh|" -e "s|@ADDON_PACKAGE_ID@|$id|" \
  "$source_dir/hosts/desktop/app.desktop.in" >"$XDG_DATA_HOME/applications/$id.desktop"
# What the package's triggers do on a real system: the types' program index.
update-desktop-database "$XDG_DATA_HOME/applications"
pack="$HOME/Downloads/pixel_heroes_skins.mcpack"
cp "$package/assets/pixel_heroes_skins.mcpack" "$pack"
game="$XDG_DATA_HOME/mcpelauncher/games/com.mojang"
mkdir -p "$game"

[ "$(xdg-mime query filetype "$pack")" = application/x-mcpack ] ||
  { echo "the desktop does not take the pack for application/x-mcpack"; exit 1; }

# Opens the pack with xdg-open, then for each X Y pair waits for the next sheet and taps it
# there (canvas units from the top left of the 1080x1920 canvas, on the 360x640 window), then
# waits for the app to end.
open_and_tap() {
  {
    echo 'set -u'
    echo ": >'$work/app.out'"
    echo "xdg-open '$pack'"
    local n=0
    while [ $# -gt 0 ]; do
      n=$((n + 1))
      cat <<SCRIPT
for _ in \$(seq 1 120); do
  [ "\$(grep -c 'the sheet says' '$work/app.out')" -ge $n ] && break
  sleep 0.25
done
window=\$(xdotool search --sync --name 'Add-ons for Minecraft' | head -n 1)
sleep 0.5
xdotool mousemove --window "\$window" $(($1 / 3)) $(($2 / 3)) click 1
SCRIPT
      shift 2
    done
    cat <<SCRIPT
for _ in \$(seq 1 120); do
  grep -q 'desktop: closing' '$work/app.out' && break
  sleep 0.25
done
sleep 0.5
SCRIPT
  } >"$work/open.sh"
  in_display "$work/open.sh" || { cat "$work/app.out"; echo "the display script failed"; exit 1; }
  cat "$work/app.out"
  grep -q 'desktop: closing' "$work/app.out" || { echo "the window did not close"; exit 1; }
}

# One game: installed there, the sheet says so, Close (540,1300) closes the window.
open_and_tap 540 1300
grep -q "desktop: installing $pack" "$work/app.out"
grep -q "CALL import installed skin_packs/Pixel_Heroes_Skin_Pack 1.0.0 into $game" "$work/app.out" ||
  { echo "the pack was not installed into the game folder"; exit 1; }
# The pack's name stands isolated (U+2068 ... U+2069) in the sentence.
grep -q $'the sheet says "Installed" "\u2068Pixel Heroes Skin Pack\u2069 is in Minecraft: a skin pack.' "$work/app.out" ||
  { echo "the sheet did not say the pack was installed"; exit 1; }
grep -q "Where: Launcher.\"" "$work/app.out" || { echo "the sheet did not name the install"; exit 1; }
[ -f "$game/skin_packs/Pixel_Heroes_Skin_Pack/manifest.json" ] ||
  { echo "the pack is not in the game folder"; ls -R "$game"; exit 1; }
grep -q 'ANSWER outcome.close' "$work/app.out"

# The app's own files are its owner's alone, whatever the umask.
[ "$(stat -c %a "$XDG_DATA_HOME/$id")" = 700 ] && [ "$(stat -c %a "$XDG_DATA_HOME/$id/shared_prefs")" = 700 ] &&
  [ "$(stat -c %a "$XDG_STATE_HOME/$id")" = 700 ] ||
  { echo "the app's folders are open to others"; stat -c '%a %n' "$XDG_DATA_HOME/$id" "$XDG_STATE_HOME/$id"; exit 1; }
# The log of the run is kept in the state folder too, for its owner only.
grep -q "desktop: installing $pack" "$XDG_STATE_HOME/$id/addon_desktop.log" &&
  [ "$(stat -c %a "$XDG_STATE_HOME/$id/addon_desktop.log")" = 600 ] ||
  { echo "no private log in the state folder"; exit 1; }

# Two installs (a launcher profile with a folder of its own): the chooser; the second row
# (canvas 540,1015) is picked, the pack goes there, the choice is remembered.
custom="$work/elsewhere"
mkdir -p "$custom/games/com.mojang" "$XDG_DATA_HOME/mcpelauncher/profiles"
printf '[General]\nselected=Modded\n\n[Modded]\ndataDir=%s\ndataDirCustom=true\n' "$custom" \
  >"$XDG_DATA_HOME/mcpelauncher/profiles/profiles.ini"
open_and_tap 540 1015 540 1300
grep -q 'the sheet says "Which Minecraft?"' "$work/app.out" || { echo "no chooser"; exit 1; }
grep -q "ANSWER outcome.choose $custom/games/com.mojang" "$work/app.out" ||
  { echo "the second install was not picked"; exit 1; }
[ -f "$custom/games/com.mojang/skin_packs/Pixel_Heroes_Skin_Pack/manifest.json" ] ||
  { echo "the pack is not in the chosen install"; exit 1; }
grep -qx "$custom/games/com.mojang" "$XDG_DATA_HOME/$id/shared_prefs/game_folder.txt" ||
  { echo "the choice was not remembered"; exit 1; }
[ "$(stat -c %a "$XDG_DATA_HOME/$id/shared_prefs/game_folder.txt")" = 600 ]

# No game at all: the sheet says to start the launcher once; the pack stays where it is.
rm -rf "$XDG_DATA_HOME/mcpelauncher"
open_and_tap 870 1300  # Close, the third of three buttons
grep -q 'the sheet says "Minecraft not found"' "$work/app.out" || { echo "no no-game sheet"; exit 1; }
grep -q 'Start Minecraft once with the Linux launcher' "$work/app.out"
[ -f "$pack" ]
echo "opened through the MIME association: ok"
