# Sourced by the end-to-end scripts: a private X display with a window manager,
# torn down with every process it started, whatever happens.
# Needs: Xvfb, openbox, xdotool.

XSESSION_PIDS=()
XSESSION_TMP=""

xsession_cleanup() {
  local pid
  for pid in "${XSESSION_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${XSESSION_PIDS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  XSESSION_PIDS=()
  [ -n "$XSESSION_TMP" ] && rm -rf "$XSESSION_TMP"
  XSESSION_TMP=""
}

# Starts Xvfb and openbox; exports DISPLAY. The programs get a private runtime
# folder (and a home, where CI gives none). Xvfb picks a free display number
# itself and writes it to fd 3, so runs side by side never share a display.
xsession_start() {
  local xvfb
  XSESSION_TMP=$(mktemp -d)
  export XDG_RUNTIME_DIR="$XSESSION_TMP"
  [ -n "${HOME:-}" ] || export HOME="$XSESSION_TMP"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$XSESSION_TMP/display" </dev/null \
    >"${XSESSION_LOG:-/dev/null}" 2>&1 &
  xvfb=$!
  XSESSION_PIDS+=($xvfb)
  xsession_wait_for "[ -s '$XSESSION_TMP/display' ] || ! kill -0 $xvfb" 20
  [ -s "$XSESSION_TMP/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$XSESSION_TMP/display")"
  # The programs go to this display even when the caller runs Qt offscreen.
  export QT_QPA_PLATFORM=xcb
  xsession_wait_for "xdotool getdisplaygeometry" 10 || { echo "Xvfb does not answer on $DISPLAY" >&2; return 1; }
  openbox </dev/null >/dev/null 2>&1 &
  XSESSION_PIDS+=($!)
  # A window mapped before the manager runs is never managed, and a close by
  # alt+F4 then goes nowhere; on a loaded machine openbox takes its time.
  xsession_wait_for "xdotool get_desktop" 30 || { echo "openbox did not start on $DISPLAY" >&2; return 1; }
}

# xsession_wait_for COMMAND SECONDS: retries COMMAND until it succeeds.
xsession_wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1" >/dev/null 2>&1; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.2
  done
}

# xsession_run_app PROGRAM TITLE: starts PROGRAM and waits for its window,
# whose id it leaves in XSESSION_WID (and the process's in XSESSION_APP_PID).
# A program that ends first is reported with its status and its output.
xsession_run_app() {
  local log=${XSESSION_APP_LOG:-$XSESSION_TMP/app.log}
  "$1" </dev/null >"$log" 2>&1 &
  XSESSION_APP_PID=$!
  XSESSION_PIDS+=($!)
  XSESSION_WID=""
  # A loaded machine (a parallel ctest) can take many seconds to map a window.
  local deadline=$((SECONDS + 60)) status
  while [ -z "$XSESSION_WID" ]; do
    if ! kill -0 "$XSESSION_APP_PID" 2>/dev/null; then
      wait "$XSESSION_APP_PID" && status=0 || status=$?
      echo "$1 ended with status $status before its window showed; its output:" >&2
      cat "$log" >&2
      return 1
    fi
    [ "$SECONDS" -ge "$deadline" ] && { echo "no window titled $2 after 60 s" >&2; return 1; }
    XSESSION_WID=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n 1) || true
    sleep 0.2
  done
}
