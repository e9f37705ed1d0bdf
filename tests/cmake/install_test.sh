#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed programs from there: both hosts
# find the packaged assets under <prefix>/share, the headless host runs a flow with a screenshot,
# the command-line importer installs an add-on, the launcher entry, the pack files' types and the
# icons are in their XDG places. Then the player's Debian package is made and its contents and
# dependencies read.
#   install_test.sh BUILD_DIR SOURCE_DIR PACKAGE_ID
set -euo pipefail
build=$1
source=$2
id=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >"$work/install.out"
for file in bin/addon_desktop bin/addon_headless bin/addon_import "share/applications/$id.desktop" \
            "share/icons/hicolor/256x256/apps/$id.png" "share/$id/assets/icon.png" \
            "share/mime/packages/$id.xml" "share/metainfo/$id.metainfo.xml" \
            "share/icons/hicolor/48x48/apps/$id.png" "share/icons/hicolor/512x512/apps/$id.png" \
            "share/$id/assets/fonts/DejaVuSans.ttf" "share/$id/assets/fonts/NotoSansArabic-Regular.ttf"; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
grep -qx "Exec=addon_desktop %f" "$prefix/share/applications/$id.desktop"
grep -qx "MimeType=application/x-mcpack;application/x-mcaddon;application/x-mcworld;application/x-mctemplate;" \
  "$prefix/share/applications/$id.desktop"

# The pack files get their own types from the installed MIME package, in a data home of their
# own (the system's database is not touched): by extension, over the ZIP their contents say.
mkdir -p "$work/xdg/mime/packages" "$work/files"
cp "$prefix/share/mime/packages/$id.xml" "$work/xdg/mime/packages/"
update-mime-database "$work/xdg/mime"
cp "$build/package/assets/pixel_heroes_skins.mcpack" "$work/files/"
cp "$build/package/assets/dragon_mounts.mcaddon" "$work/files/"
cp "$build/package/assets/dragon_mounts.mcaddon" "$work/files/a.mcworld"
cp "$build/package/assets/dragon_mounts.mcaddon" "$work/files/a.mctemplate"
for pair in pixel_heroes_skins.mcpack=application/x-mcpack dragon_mounts.mcaddon=application/x-mcaddon \
            a.mcworld=application/x-mcworld a.mctemplate=application/x-mctemplate; do
  file=${pair%%=*}
  want=${pair#*=}
  got=$(XDG_DATA_HOME="$work/xdg" XDG_DATA_DIRS=/usr/share gio info -a standard::content-type \
        "$work/files/$file" | sed -n 's/^ *standard::content-type: //p')
  [ "$got" = "$want" ] || { echo "$file is $got to the desktop, not $want"; exit 1; }
  got=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$work/xdg" XDG_DATA_DIRS=/usr/share \
        xdg-mime query filetype "$work/files/$file")
  [ "$got" = "$want" ] || { echo "xdg-mime takes $file for $got, not $want"; exit 1; }
done
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
grep -qx "Name=Add-ons for Minecraft" "$prefix/share/applications/$id.desktop"

assets="$prefix/share/$id/assets"
for program in addon_desktop addon_headless; do
  "$prefix/bin/$program" --version | grep -qx "$program [0-9][0-9.]*" ||
    { echo "$program --version does not give its version"; exit 1; }
  "$prefix/bin/$program" --help >"$work/$program.help"
  grep -qxF "The packaged assets folder here: $assets" "$work/$program.help" ||
    { echo "$program does not find the installed assets:"; cat "$work/$program.help"; exit 1; }
done

# The installed headless host runs a flow, drawing with the installed fonts and pictures.
mkdir -p "$work/shots"
(cd "$work" && "$prefix/bin/addon_headless" --scene 90 --screenshots "$work/shots" \
  "$source/tests/flows/smoke_shot.flow" >"$work/flow.out") ||
  { cat "$work/flow.out"; echo "the installed headless host failed its flow"; exit 1; }
ls "$work/shots"/*.png >/dev/null

# The installed command-line importer puts a packaged add-on into a game folder.
mkdir -p "$work/com.mojang"
"$prefix/bin/addon_import" "$assets/dragon_mounts.mcaddon" --game-dir "$work/com.mojang" \
  >"$work/import.out" || { cat "$work/import.out"; echo "the installed importer failed"; exit 1; }
grep -q "^installed behavior_packs/Dragon_Mounts " "$work/import.out" ||
  { cat "$work/import.out"; echo "the installed importer did not install"; exit 1; }

# With the embedded Java virtual machine built, its classes are installed and the installed
# headless host runs an install flow through them.
if [ -d "$prefix/share/$id/java" ]; then
  for jar in addon_android_stand_ins.jar addon_content_opener.jar; do
    [ -f "$prefix/share/$id/java/$jar" ] || { echo "not installed: share/$id/java/$jar"; exit 1; }
  done
  (cd "$work" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:allow_user_segv_handler=1" \
    "$prefix/bin/addon_headless" --scene 16 --java jvm "$source/tests/flows/install_copy.flow" \
    >"$work/jvm.out") ||
    { cat "$work/jvm.out"; echo "the installed headless host failed its flow in the JVM"; exit 1; }
fi

# The Debian package of the player (tests/cmake/package_test.sh checks it as a distribution
# would, from release builds): the app, its files in their XDG places, its dependencies.
deb=$("$source/scripts/package_deb.sh" "$build" "$work/deb")
dpkg-deb -c "$deb" >"$work/contents"
for file in ./usr/games/addon_desktop ./usr/games/addon_import "./usr/share/applications/$id.desktop" \
            "./usr/share/mime/packages/$id.xml" "./usr/share/metainfo/$id.metainfo.xml" \
            ./usr/share/man/man6/addon_desktop.6.gz ./usr/share/man/man6/addon_import.6.gz \
            ./usr/share/doc/addon-companion/copyright ./usr/share/doc/addon-companion/changelog.gz \
            "./usr/share/$id/assets/icon.png"; do
  grep -q " $file\$" "$work/contents" || { echo "the package lacks $file"; exit 1; }
done
for size in 48 64 128 256 512; do
  grep -q " ./usr/share/icons/hicolor/${size}x$size/apps/$id.png\$" "$work/contents" ||
    { echo "the package lacks the ${size}px icon"; exit 1; }
done
if grep -q "addon_headless\|/java/" "$work/contents"; then
  echo "the test runner is in the player's package"; exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfribidi0 fonts-dejavu-core fonts-noto-core xdg-utils; do
  case "$depends" in *"$lib"*) ;; *) echo "the package does not depend on $lib: $depends"; exit 1;; esac
done
case "$depends" in *curl*) echo "the package still depends on libcurl: $depends"; exit 1;; esac
echo "install: ok ($(basename "$deb"))"
