#!/usr/bin/env bash
# Makes the player's Debian package from a built release tree: the player component installed
# under /usr, its program in /usr/games (Debian's place for games) and stripped as Debian strips
# programs, the fonts linked to the system's font packages rather than copied, the control file
# with the libraries dpkg-shlibdeps finds, every file owned by root and dated SOURCE_DATE_EPOCH
# (the last commit's time when it is unset), so two builds of one commit give the same package
# byte for byte.
#   scripts/package_deb.sh BUILD_DIR OUT_DIR    prints the package's path
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || echo 0)
fi
export SOURCE_DATE_EPOCH

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(sed -n 's/^Package: //p' "$build/deb/control.in")
root="$work/debian/$name"  # where dpkg-shlibdeps expects a package's files
DESTDIR="$root" cmake --install "$build" --prefix /usr --component player >"$work/install.out"
mkdir -p "$root/usr/games"
for program in "$root"/usr/bin/*; do
  strip --remove-section=.comment --remove-section=.note --strip-unneeded "$program"
  mv "$program" "$root/usr/games/"
done
rmdir "$root/usr/bin"
# The fonts the assets name, from the font packages the package depends on.
font_packages=""
for font in "$root"/usr/share/*/assets/fonts/*.ttf; do
  name=$(basename "$font")
  system=$(find /usr/share/fonts/truetype -name "$name" -print -quit)
  if [ -n "$system" ] && cmp -s "$font" "$system"; then
    ln -sf "$(realpath -m --relative-to="$(dirname "${font#"$root"}")" "$system")" "$font"
    owner=$(dpkg -S "$system" | cut -d: -f1)
    case ",$font_packages," in *",$owner,"*) ;; *) font_packages="${font_packages:+$font_packages,}$owner";; esac
  fi
done

# The control file, with the libraries the programs link and the programs they start.
mkdir -p "$root/DEBIAN"
: >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "$root"/usr/games/* 2>"$work/shlibdeps.err" |
          sed -n 's/^shlibs:Depends=//p') ||
  { cat "$work/shlibdeps.err"; exit 1; }
{
  sed '/^Description:/,$d' "$build/deb/control.in"
  echo "Architecture: $(dpkg --print-architecture)"
  echo "Installed-Size: $(du -sk --apparent-size "$root/usr" | cut -f1)"
  echo "Depends: $depends, ${font_packages:+${font_packages//,/, }, }xdg-utils"
  sed -n '/^Description:/,$p' "$build/deb/control.in"
} >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"

# Modes as a distribution ships them, whatever the umask, and one date on everything.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root"/usr/games/*
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

version=$(sed -n 's/^Version: //p' "$root/DEBIAN/control")
deb="$out/${name}_${version}_$(dpkg --print-architecture).deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
