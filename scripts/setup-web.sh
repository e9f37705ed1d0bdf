#!/usr/bin/env bash
# The browser build's toolchain: installs Debian's emscripten and chromium, enables Debian's
# source packages for apt, fetches the sources of the libraries the app links (SDL2, SDL2_ttf,
# SDL2_image, FreeType, HarfBuzz, FriBidi, libzip, zlib, libpng, libuuid, nlohmann-json) and
# builds them for WebAssembly into a cache outside the checkout. Each library is keyed by its
# source package's version and the emscripten version: a second run builds nothing.
#
#   scripts/setup-web.sh            prints nothing but what it builds; ends with the prefix
#   ADDON_WEB_CACHE=DIR             the cache (default: ~/.cache/addon-web)
#   ADDON_WEB_JOBS=N                parallel compile jobs (default: the machine's cores)
#
# The preset `web` finds the toolchain through $HOME/.cache/addon-web/current, which points at
# the cache of the installed emscripten; `source "$(scripts/setup-web.sh --env)"` gives the same
# EM_CACHE, NODE_PATH and ADDON_WEB_PREFIX to a shell.
# Line breaking has no WebAssembly build here (libunibreak's source package is not served):
# the browser build breaks lines with hosts/web/line_breaks.cpp.
set -euo pipefail

cache=${ADDON_WEB_CACHE:-$HOME/.cache/addon-web}
jobs=${ADDON_WEB_JOBS:-$(nproc)}
want_env=0
[ "${1:-}" = "--env" ] && want_env=1

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

log() { [ "$want_env" -eq 1 ] || echo "setup-web: $*"; }

# --- Debian packages -------------------------------------------------------------------------
packages=(emscripten chromium dpkg-dev nodejs xz-utils bzip2 make cmake python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

em_version=$(dpkg-query -W -f='${Version}' emscripten)
prefix=$cache/emscripten-$em_version/prefix
stamps=$cache/emscripten-$em_version/stamps
export EM_CACHE=$cache/emscripten-$em_version/em-cache
export NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs
mkdir -p "$prefix" "$stamps"

env_file=$cache/emscripten-$em_version/env.sh
write_env() {
  cat >"$env_file.tmp" <<EOF
export EM_CACHE=$EM_CACHE
export NODE_PATH=$NODE_PATH
export ADDON_WEB_PREFIX=$prefix
EOF
  mv "$env_file.tmp" "$env_file"
}

# Debian's emscripten ships its cache read-only; a writable copy lets it add the libraries it
# builds on first use (libc++ with exceptions, for one).
if [ ! -f "$EM_CACHE/.copied" ]; then
  log "copying emscripten's cache to $EM_CACHE"
  rm -rf "$EM_CACHE"
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
  rm -f "$EM_CACHE/cache.lock"
  touch "$EM_CACHE/.copied"
fi

# --- Debian source packages --------------------------------------------------------------------
# A source package whose newest version is not served (security updates, at times) is fetched
# at the newest version that is.
enable_sources() {
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    log "enabling Debian source packages"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    updated=0
  fi
  if [ "$updated" -eq 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    updated=1
  fi
}

source_versions() {  # newest first
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -Vru
}

# Prints the version already built (from its stamp), or nothing.
built_version() {
  local name=$1 v
  for v in $(source_versions "$name"); do
    if [ -f "$stamps/$name-$v" ]; then
      echo "$v"
      return
    fi
  done
}

# Fetches and unpacks a source package into $work; prints the unpacked folder.
fetch_source() {
  local name=$1 v dir
  for v in $(source_versions "$name"); do
    rm -rf "$work/$name" && mkdir -p "$work/$name"
    if (cd "$work/$name" && apt-get source -qq "$name=$v" >/dev/null 2>&1); then
      dir=$(find "$work/$name" -mindepth 1 -maxdepth 1 -type d | head -n 1)
      echo "$v $dir"
      return 0
    fi
  done
  echo "setup-web: no version of the source package $name could be fetched" >&2
  return 1
}

cflags="-O2"
cmake_common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)

cmake_build() {  # source folder, then options
  local src=$1
  shift
  emcmake cmake -S "$src" -B "$src/web-build" "${cmake_common[@]}" "$@" >"$src/web-configure.log" 2>&1 ||
    { tail -n 40 "$src/web-configure.log" >&2; return 1; }
  cmake --build "$src/web-build" -j "$jobs" >"$src/web-build.log" 2>&1 ||
    { tail -n 40 "$src/web-build.log" >&2; return 1; }
  cmake --install "$src/web-build" >/dev/null
}

# A pkg-config file for a library whose build writes none here: name, version, library, include
# folder below the prefix's include/, and the packages it needs (public, then private).
write_pc() {
  local name=$1 version=$2 lib=$3 include=$4 requires=${5:-} private=${6:-}
  mkdir -p "$prefix/lib/pkgconfig"
  {
    echo "prefix=$prefix"
    echo "libdir=\${prefix}/lib"
    echo "includedir=\${prefix}/include"
    echo "Name: $name"
    echo "Description: $name for WebAssembly"
    echo "Version: $version"
    [ -z "$requires" ] || echo "Requires: $requires"
    [ -z "$private" ] || echo "Requires.private: $private"
    echo "Libs: -L\${libdir} -l$lib"
    echo "Cflags: -I\${includedir}/$include"
  } >"$prefix/lib/pkgconfig/$name.pc"
}

build_zlib() {
  # Debian's trimmed source has no usable CMake build; its configure script cross-compiles.
  (cd "$1" && emconfigure ./configure --static --prefix="$prefix" >web-configure.log 2>&1 &&
    emmake make -j "$jobs" libz.a >web-build.log 2>&1 && emmake make install >>web-build.log 2>&1) ||
    { tail -n 40 "$1/web-configure.log" "$1/web-build.log" >&2; return 1; }
}

build_libpng1_6() {
  cmake_build "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_freetype() {
  cmake_build "$1" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_harfbuzz() {
  cmake_build "$1" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
  # HarfBuzz's CMake build writes no pkg-config file; SDL2_ttf and the app look for one.
  local version=${2%%+*}
  write_pc harfbuzz "$version" harfbuzz harfbuzz "" freetype2
}

build_fribidi() {
  # Autotools cannot cross-compile FriBidi here, but its tables ship generated: the library's
  # sources compile as they are, with the two configuration headers written by hand.
  local src=$1 version=${2%%-*}
  local major=${version%%.*} rest=${version#*.}
  local minor=${rest%%.*} micro=${rest#*.}
  mkdir -p "$src/web-build"
  cat >"$src/web-build/fribidi-config.h" <<EOF
#ifndef FRIBIDI_CONFIG_H
#define FRIBIDI_CONFIG_H
#define FRIBIDI "fribidi"
#define FRIBIDI_NAME "GNU FriBidi"
#define FRIBIDI_BUGREPORT ""
#define FRIBIDI_VERSION "$version"
#define FRIBIDI_MAJOR_VERSION $major
#define FRIBIDI_MINOR_VERSION $minor
#define FRIBIDI_MICRO_VERSION $micro
#define FRIBIDI_INTERFACE_VERSION 4
#define FRIBIDI_INTERFACE_VERSION_STRING "4"
#define FRIBIDI_SIZEOF_INT 4
#endif
EOF
  cat >"$src/web-build/config.h" <<EOF
#define HAVE_MEMMOVE 1
#define HAVE_MEMSET 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define HAVE_STRINGS_H 1
#define HAVE_STRINGIZE 1
#define HAVE_INTTYPES_H 1
#define HAVE_STDINT_H 1
#define HAVE_STRDUP 1
#define HAVE_WCHAR_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_UNISTD_H 1
EOF
  local objects=()
  for c in "$src"/lib/*.c; do
    local o
    o="$src/web-build/$(basename "${c%.c}").o"
    emcc $cflags -w -DHAVE_CONFIG_H -DFRIBIDI_BUILD -I"$src/web-build" -I"$src/lib" -c "$c" -o "$o"
    objects+=("$o")
  done
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/fribidi"
  emar rcs "$prefix/lib/libfribidi.a" "${objects[@]}"
  local h
  for h in $(sed -n "/^fribidi_headers = files(/,/)/s/^ *'\([^']*\.h\)'.*/\1/p" "$src/lib/meson.build"); do
    cp "$src/lib/$h" "$prefix/include/fribidi/"
  done
  cp "$src/web-build/fribidi-config.h" "$src/lib/fribidi-unicode-version.h" "$prefix/include/fribidi/"
  write_pc fribidi "$version" fribidi fribidi
}

build_libzip() {
  # CMake's size check answers 9 for off_t under emscripten; it is 8.
  cmake_build "$1" -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_libsdl2() {
  cmake_build "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}


build_libsdl2_ttf() {
  write_pc SDL2_ttf "${2%%+*}" SDL2_ttf SDL2 sdl2 "freetype2 harfbuzz"
  cmake_build "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DBUILD_SHARED_LIBS=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -Dharfbuzz_LIBRARY="$prefix/lib/libharfbuzz.a" -Dharfbuzz_INCLUDE_PATH="$prefix/include/harfbuzz" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
}

build_libsdl2_image() {
  write_pc SDL2_image "${2%%+*}" SDL2_image SDL2 sdl2 libpng16
  cmake_build "$1" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_nlohmann_json3() {
  cmake_build "$1" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_util_linux() {
  # Only libuuid, whose sources are plain C: compiled directly.
  local src=$1
  mkdir -p "$src/web-build"
  cat >"$src/web-build/config.h" <<'EOF'
#define HAVE_UNISTD_H 1
#define HAVE_STDLIB_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_SYS_FILE_H 1
#define HAVE_SYS_IOCTL_H 1
#define HAVE_SYS_SOCKET_H 1
#define HAVE_NETINET_IN_H 1
#define HAVE_ERR_H 1
#define HAVE_NANOSLEEP 1
#define HAVE_JRAND48 1
#define HAVE_SRANDOM 1
#define HAVE_USLEEP 1
#define HAVE_GETRANDOM 0
#define PACKAGE_STRING "util-linux"
#define _PATH_LOCALSTATEDIR "/var"
EOF
  local objects=() c o
  for c in clear compare copy gen_uuid isnull pack parse predefined unpack unparse uuid_time; do
    o="$src/web-build/uuid-$c.o"
    emcc $cflags -include "$src/web-build/config.h" -I"$src/include" -I"$src/libuuid/src" \
      -c "$src/libuuid/src/$c.c" -o "$o"
    objects+=("$o")
  done
  for c in randutils md5 sha1; do
    o="$src/web-build/lib-$c.o"
    emcc $cflags -include "$src/web-build/config.h" -I"$src/include" -c "$src/lib/$c.c" -o "$o"
    objects+=("$o")
  done
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/uuid"
  emar rcs "$prefix/lib/libuuid.a" "${objects[@]}"
  cp "$src/libuuid/src/uuid.h" "$prefix/include/uuid/"
  write_pc uuid "${2%%-*}" uuid uuid
}

# In link order's reverse: each needs only those before it (SDL2 needs none of them).
libraries=(zlib libpng1.6 freetype harfbuzz fribidi libzip libsdl2 libsdl2-ttf libsdl2-image
  nlohmann-json3 util-linux)

todo=()
sources_ready=0
for name in "${libraries[@]}"; do
  if [ "$sources_ready" -eq 0 ] && [ -z "$(source_versions "$name")" ]; then
    enable_sources
    sources_ready=1
  fi
  [ -n "$(built_version "$name")" ] || todo+=("$name")
done

build_one() {
  local name=$1 version dir start
  read -r version dir < <(fetch_source "$name")
  [ -n "${dir:-}" ] || return 1
  log "building $name $version"
  start=$(date +%s)
  "build_${name//[-.]/_}" "$dir" "$version" || { echo "setup-web: building $name $version failed" >&2; return 1; }
  rm -f "$stamps/$name"-*
  touch "$stamps/$name-$version"
  log "built $name in $(($(date +%s) - start)) s"
}

wanted() { [[ " ${todo[*]} " == *" $1 "* ]]; }

if [ ${#todo[@]} -gt 0 ]; then
  [ "$sources_ready" -eq 1 ] || enable_sources
  work=$(mktemp -d "${TMPDIR:-/tmp}/addon-web-src.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  # SDL2 needs none of the others, and its configuration (most of its time) runs one check after
  # another on one core: it builds beside them, and what needs SDL2 after both.
  sdl=""
  if wanted libsdl2; then
    build_one libsdl2 &
    sdl=$!
  fi
  for name in "${todo[@]}"; do
    case $name in libsdl2 | libsdl2-ttf | libsdl2-image) continue ;; esac
    build_one "$name" || exit 1
  done
  if [ -n "$sdl" ]; then
    wait "$sdl" || exit 1
  fi
  for name in libsdl2-ttf libsdl2-image; do
    if wanted "$name"; then
      build_one "$name" || exit 1
    fi
  done
fi

write_env
ln -sfn "emscripten-$em_version" "$cache/current"
if [ "$want_env" -eq 1 ]; then
  echo "$env_file"
else
  log "ready: $prefix"
fi
