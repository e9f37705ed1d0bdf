# The browser build (preset web, emscripten): its libraries come from the WebAssembly prefix that
# scripts/setup-web.sh builds, never from emscripten's ports (which download). What its standard
# library (libc++ 13) lacks is supplied here; libcurl and libunibreak have no WebAssembly build:
# http(s) goes through engine/io/http_fetch_web.cpp and line breaking through
# hosts/web/line_breaks. The packaged assets come from a native build (asset_gen runs on the
# build machine): ADDON_NATIVE_PACKAGE_DIR.
set(ADDON_WEB_PREFIX "$ENV{ADDON_WEB_PREFIX}" CACHE PATH
    "The WebAssembly libraries built by scripts/setup-web.sh")
if(NOT EXISTS "${ADDON_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no WebAssembly libraries in ADDON_WEB_PREFIX=\"${ADDON_WEB_PREFIX}\": run "
                      "scripts/setup-web.sh and source the file that `scripts/setup-web.sh --env` "
                      "names")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${ADDON_WEB_PREFIX}/lib/pkgconfig:${ADDON_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${ADDON_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ADDON_WEB_PREFIX}")

set(ADDON_NATIVE_PACKAGE_DIR "${CMAKE_SOURCE_DIR}/build/release/package" CACHE PATH
    "A native build's package folder, whose assets/ the page preloads")
set(ADDON_PACKAGE_DIR ${ADDON_NATIVE_PACKAGE_DIR} CACHE INTERNAL
    "Folder holding the packaged assets folder (its assets/ subfolder)")

# Emscripten leaves exception catching off unless asked; the app's code relies on it. WebAssembly's
# own exceptions, not emscripten's JavaScript ones, whose wrappers cost the first picture 90 ms
# (bench/README.md).
add_compile_options(-fwasm-exceptions)
# The coroutine types come from <experimental/coroutine> (hosts/web/compat/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# memset and memcpy as WebAssembly's own memory.fill and memory.copy (every current browser has
# them): a picture's surface is cleared and copied at the machine's speed, not a byte loop's.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/hosts/web/compat)

add_library(web_line_breaks STATIC ${CMAKE_SOURCE_DIR}/hosts/web/line_breaks/line_breaks.cpp)
target_include_directories(web_line_breaks PUBLIC ${CMAKE_SOURCE_DIR}/hosts/web/line_breaks)
target_link_libraries(web_line_breaks PRIVATE project_options)
add_library(PkgConfig::LIBUNIBREAK ALIAS web_line_breaks)
