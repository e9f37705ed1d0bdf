# Sourced by the tests that run the desktop app under a virtual display, with their arguments
# (ADDON_DESKTOP LSAN_SUPPRESSIONS): sets `binary`, a scratch folder `work` removed at exit (the
# app's state folder too), and SDL's software renderer, which keeps Mesa out of the process (its
# driver is unloaded before the leak check runs, and its allocations would read as leaks with no
# module to suppress them by).
# `in_display SCRIPT` runs a script inside a fresh Xvfb display, where these are at hand:
#   start_app OUT ARGS...  starts the app with ARGS, its output in OUT, its process id in `app`;
#   wait_for TEXT OUT      waits up to a minute for TEXT (a grep pattern) in OUT;
#   app_window             prints the app's window, once it has one;
#   close_app              closes the app as its window's close button would, waits for its end.
# `run_in_display SCRIPT OUT` runs a script so, then shows the app's output OUT, and ends the test
# when the script failed.
binary=$1
suppressions=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0"
# The app's log and analytics record go into the state folder: this run's own.
export XDG_STATE_HOME="$work/state"

start_app() {
  local out=$1
  shift
  "$binary" "$@" >"$out" 2>&1 &
  app=$!
}
wait_for() {
  for _ in $(seq 1 120); do
    grep -q "$1" "$2" 2>/dev/null && break
    sleep 0.5
  done
}
app_window() {
  xdotool search --sync --pid "$app" | head -n 1
}
close_app() {
  kill -TERM "$app"  # SDL turns it into the window-close event
  wait "$app"
}

in_display() {
  timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" \
    bash -c "$(declare -p binary; declare -f start_app wait_for app_window close_app)
source \"\$0\"" "$1"
}
run_in_display() {
  local code=0
  in_display "$1" || code=$?
  cat "$2"
  if [ "$code" -ne 0 ]; then
    echo "the run failed with $code"
    exit 1
  fi
}
