# The headless X server of the test scripts that need a display (sourced, not run; POSIX sh).
# They set `scratch` to a folder of their own first, and stop the server when they end:
#   require PROGRAM...         fails, naming the first program missing (a name or a path)
#   start_xvfb WIDTHxHEIGHT    starts Xvfb on a free display: sets `xvfb` (its process) and
#                              `display` (":N"), once it accepts clients
#   wait_until FILE PID NAME   waits, at most 10 s, until FILE holds something while PID runs;
#                              fails with NAME's log (scratch/NAME.log) when it does not

require() {
  for program in "$@"; do
    if ! command -v "$program" >/dev/null 2>&1; then
      echo "$program is missing: install it (scripts/install-deps.sh)" >&2
      exit 1
    fi
  done
}

wait_until() {
  tries=0
  until [ -s "$1" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$2" 2>/dev/null; then
      echo "$3 did not start:" >&2
      cat "$scratch/$3.log" >&2
      exit 1
    fi
    sleep 0.1
  done
}

start_xvfb() {
  # Xvfb writes the display it took to the descriptor once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$scratch/display" >"$scratch/Xvfb.log" 2>&1 &
  xvfb=$!
  wait_until "$scratch/display" "$xvfb" Xvfb
  display=":$(head -n1 "$scratch/display")"
}
