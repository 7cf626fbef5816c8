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

# A display number nobody uses: no lock file and no socket.
xsession_free_display() {
  local n
  for n in $(seq 90 250); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      echo "$n"
      return 0
    fi
  done
  return 1
}

# Starts Xvfb and openbox; exports DISPLAY. The programs get a private runtime
# folder (and a home, where CI gives none).
xsession_start() {
  local n tries
  XSESSION_TMP=$(mktemp -d)
  export XDG_RUNTIME_DIR="$XSESSION_TMP"
  [ -n "${HOME:-}" ] || export HOME="$XSESSION_TMP"
  for tries in 1 2 3; do
    n=$(xsession_free_display) || { echo "no free X display" >&2; return 1; }
    Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp -noreset </dev/null >"${XSESSION_LOG:-/dev/null}" 2>&1 &
    XSESSION_PIDS+=($!)
    export DISPLAY=":$n"
    if xsession_wait_for "xdotool getdisplaygeometry" 10; then
      openbox </dev/null >/dev/null 2>&1 &
      XSESSION_PIDS+=($!)
      sleep 1
      return 0
    fi
    xsession_cleanup  # another server took the number first: try the next one
  done
  echo "Xvfb did not start" >&2
  return 1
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
xsession_run_app() {
  "$1" </dev/null >"${XSESSION_APP_LOG:-/dev/null}" 2>&1 &
  XSESSION_APP_PID=$!
  XSESSION_PIDS+=($!)
  XSESSION_WID=""
  local deadline=$((SECONDS + 20))
  while [ -z "$XSESSION_WID" ]; do
    [ "$SECONDS" -ge "$deadline" ] && { echo "no window titled $2" >&2; return 1; }
    XSESSION_WID=$(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | head -n 1) || true
    sleep 0.2
  done
}
