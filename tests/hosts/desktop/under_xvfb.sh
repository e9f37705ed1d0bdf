# Sourced by the tests that run the desktop app under a virtual display, with their arguments
# (ADDON_DESKTOP LSAN_SUPPRESSIONS): sets `binary`, a scratch folder `work` removed at exit (the
# app's state folder too), and SDL's software renderer, which keeps Mesa out of the process (its
# driver is unloaded before the leak check runs, and its allocations would read as leaks with no
# module to suppress them by).
# `in_display SCRIPT` runs a script inside a fresh Xvfb display.
binary=$1
suppressions=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
# The app's log and analytics record go into the state folder: this run's own.
export XDG_STATE_HOME="$work/state"

in_display() {
  timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" bash "$1"
}
