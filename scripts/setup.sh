#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev uuid-dev
  zlib1g-dev libpng-dev libzip-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfribidi-dev libunibreak-dev
  fonts-dejavu-core fonts-noto-core
  xvfb xauth xdotool xdg-utils dpkg-dev
  shared-mime-info libglib2.0-bin desktop-file-utils appstream lintian
  openjdk-17-jdk-headless
  unzip
  nodejs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# npm comes with some builds of nodejs; Debian's own nodejs needs the npm package beside it.
command -v npm >/dev/null || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The IAB's consent-string decoder the consent test reads the stand-in's strings with, at the
# version the lock file pins.
tcf_check="$(cd "$(dirname "$0")/.." && pwd)/tests/sdk/tcf"
if [ ! -d "$tcf_check/node_modules/@iabtcf/core" ]; then
  echo "setup: installing the npm packages of $tcf_check"
  npm ci --prefix "$tcf_check" --no-audit --no-fund --silent
fi
