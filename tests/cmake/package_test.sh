#!/usr/bin/env bash
# The player's Debian package as a distribution would take it: two release builds of the app
# from folders of different names give the same program and the same package byte for byte;
# lintian, desktop-file-validate and appstreamcli validate find nothing to report in it; the
# programs answer --version; and it installs into a throwaway root and is removed from it
# leaving nothing behind.
#   package_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${ADDON_PACKAGE_TEST_JOBS:-3}
# One date for both builds, as the packaging takes it from the last commit.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 0)}

build_and_package() {  # FOLDER
  cmake -S "$source_dir" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DADDON_BUILD_TESTS=OFF \
    -DADDON_BUILD_BENCH=OFF -DADDON_JAVA=OFF >"$1.configure" 2>&1 ||
    { cat "$1.configure"; exit 1; }
  cmake --build "$1" -j "$jobs" --target addon_desktop addon_import packaged_assets package_docs \
    >"$1.build" 2>&1 || { tail -50 "$1.build"; exit 1; }
  "$source_dir/scripts/package_deb.sh" "$1" "$1.deb"
}
first=$(build_and_package "$work/a")
second=$(build_and_package "$work/a-second-folder-with-a-longer-name")
for program in hosts/desktop/addon_desktop hosts/cli/addon_import; do
  cmp "$work/a/$program" "$work/a-second-folder-with-a-longer-name/$program" ||
    { echo "two builds of one commit gave different programs ($program)"; exit 1; }
done
cmp "$first" "$second" || { echo "two builds of one commit gave different packages"; exit 1; }

# The checkers, each with nothing to say: lintian at every level down to pedantic (its word on
# being run as root, as CI runs, is about the run, not the package). One tag is passed over,
# info-level spelling-error-in-binary: the optimiser stores short texts as immediate values cut
# at eight bytes ("Installe" + "d", "c" + "onnot"), and lintian's reading of the program's
# strings finds misspelt halves that no text of the program holds; which halves, changes from
# build to build, so no override can name them, and an override of the whole tag would itself
# be reported unused on a build with none.
lintian --info --pedantic --display-level ">=pedantic" "$first" 2>&1 |
  grep -vx 'running with root privileges is not recommended!' |
  grep -v '^I: [a-z0-9.+-]*: spelling-error-in-binary ' |
  grep -v '^N:' >"$work/lintian.out" || true
if [ -s "$work/lintian.out" ]; then
  cat "$work/lintian.out"
  echo "lintian has something to say about the package"
  exit 1
fi
mkdir -p "$work/contents"
dpkg-deb -x "$first" "$work/contents"
id=$(ls "$work/contents/usr/share/applications" | sed 's/\.desktop$//')
desktop-file-validate "$work/contents/usr/share/applications/$id.desktop" >"$work/desktop.out" 2>&1 || true
[ ! -s "$work/desktop.out" ] || { cat "$work/desktop.out"; echo "desktop-file-validate complains"; exit 1; }
appstreamcli validate --no-net --pedantic --no-color \
  "$work/contents/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.out" 2>&1 ||
  { cat "$work/appstream.out"; echo "appstreamcli validate complains"; exit 1; }
grep -qx '✔ Validation was successful.' "$work/appstream.out" ||
  { cat "$work/appstream.out"; echo "appstreamcli validate has remarks"; exit 1; }
if [ -e "$work/contents/usr/games/addon_headless" ] || [ -e "$work/contents/usr/bin/addon_headless" ]; then
  echo "the test runner is in the player's package"
  exit 1
fi
for size in 48 64 128 256 512; do
  icon="$work/contents/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
  [ "$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$icon")" = "$size $size" ] ||
    { echo "no $size x $size icon"; exit 1; }
done
for program in addon_desktop addon_import; do
  "$work/contents/usr/games/$program" --version | grep -qx "$program [0-9.]*" ||
    { echo "$program --version does not say its version"; exit 1; }
done

# Installed into a root of its own with an empty package database, then purged from it.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
find "$root" -mindepth 1 | sort >"$work/before"
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$first" >"$work/dpkg.out" 2>&1 ||
  { cat "$work/dpkg.out"; echo "the package does not install"; exit 1; }
[ -x "$root/usr/games/addon_desktop" ] || { echo "the package installed no program"; exit 1; }
dpkg --root="$root" --log=/dev/null --force-not-root --purge addon-companion >>"$work/dpkg.out" 2>&1 ||
  { cat "$work/dpkg.out"; echo "the package does not remove"; exit 1; }
find "$root" -mindepth 1 -not -path "$root/var/lib/dpkg/*" | sort >"$work/after"
find "$root" -mindepth 1 -path "$root/var/lib/dpkg/info/*" >>"$work/after"
grep -v "^$root/var/lib/dpkg/" "$work/before" | sort >"$work/before.sorted"
if ! diff "$work/before.sorted" <(grep -v "^$root/var/lib/dpkg/" "$work/after" | sort) >"$work/left"; then
  cat "$work/left"
  echo "removing the package left files behind"
  exit 1
fi
if grep -q "^$root/var/lib/dpkg/info/addon-companion\." "$work/after"; then
  grep "^$root/var/lib/dpkg/info/addon-companion\." "$work/after"
  echo "removing the package left its records behind"
  exit 1
fi
echo "package: ok ($(basename "$first"), $(stat -c %s "$first") bytes, the same from two folders)"
